/*
 * Stacks the program's icon, the version text, a description and an OK button in one vertical
 * layout, all built in the constructor; OK accepts the dialog.
 */
#include "app/CAboutDlg.h"

#include "app/ButtonPictures.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("100");
    setWindowTitle("About Vistrab.exe");
    setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(this);
    auto* picture = new QLabel(this);
    picture->setObjectName("128");
    picture->setPixmap(ProgramIcon().pixmap(32, 32));
    layout->addWidget(picture);
    auto* version = new QLabel(kVersionText, this);
    version->setObjectName("10377");
    layout->addWidget(version);
    layout->addWidget(new QLabel("Фотограмметрическое измерение и построение плана места происшествия", this));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The box was created with the Ok flag just above, so this button exists and the result is not
    // null.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
