/*
 * Lets the user set the text size for DXF export and start the export. The size is copied from the
 * project when the page is built and goes back when the export button is pressed or the page is
 * destroyed.
 */
#include "app/ObjPage3.h"

#include "app/CMainFrame.h"
#include "platform/ImageButton.h"
#include "platform/NumberField.h"
#include "platform/NumberText.h"

#include <QLabel>
#include <QVBoxLayout>

ObjPage3::ObjPage3(CMainFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame), project_(frame.projectData)
{
    setObjectName("156");
    size_ = new NumberField(this);
    size_->setObjectName("10139");
    auto* create = new ImageButton(QString::fromUtf8("Создать DXF файл"), QString(), this);
    create->setObjectName("1019");
    connect(create, &QPushButton::clicked, this, [this] { OnCreateDxf(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("Размер текста для экспорта в формат DXF:"), this));
    layout->addWidget(size_);
    layout->addWidget(create);
    layout->addStretch(1);

    // The member starts from the project's value, so a later refused text still leaves a valid
    // size to write back.
    dxfTextSize = project_.dxfText;
    size_->SetValue(dxfTextSize);
}

ObjPage3::~ObjPage3()
{
    // Leaving the dialog asks nothing: a text that is no number leaves the
    // project's size as it was.
    double value = 0.0;
    if (NumberText::ParseField(size_->text().toStdString(), value))
        dxfTextSize = value;
    project_.dxfText = dxfTextSize;
}

void ObjPage3::OnCreateDxf()
{
    // A refused text stops here, before the project is changed or the export started.
    if (!size_->TakeValue(dxfTextSize))
        return;
    // Stored before the command runs, because the command carries no size of its own.
    project_.dxfText = dxfTextSize;
    frame_.OnCommand(32788);
}
