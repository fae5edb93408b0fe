/*
 * Builds the print dialog and carries its four choices between the check boxes, the int members
 * and the frame's project record. The constructor ends in OnInitDialog, which loads the project's
 * flags into the members and lets ShowValues tick the boxes. OnOK goes the other way, from boxes
 * to members to project, and then has the frame print. Cancelling reads no box and only asks the
 * shell to close the tools.
 */
#include "app/MyPrintDlg.h"

#include "app/CMainFrame.h"
#include "app/CPraxaApp.h"
#include "app/DialogUnits.h"
#include "model/ShellService.h"
#include "platform/ImageButton.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace
{
QCheckBox* Box(const char* text, const char* id, QWidget* parent)
{
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(id);
    return box;
}

ImageButton* Button(const char* text, const char* id, QWidget* parent)
{
    auto* button = new ImageButton(QString::fromUtf8(text), QString(), parent);
    button->setObjectName(id);
    return button;
}
} // namespace

MyPrintDlg::MyPrintDlg(CMainFrame& frame) : ToolDialog(&frame), frame_(frame)
{
    setObjectName("152");
    setWindowTitle(QString::fromUtf8("Печать"));

    auto* photos = new QGroupBox(QString::fromUtf8("Распечатать снимки"), this);
    left_ = Box("Левый снимок", "10119", photos);
    right_ = Box("Правый снимок", "10120", photos);
    auto* photoLayout = new QVBoxLayout(photos);
    photoLayout->addWidget(left_);
    photoLayout->addWidget(right_);
    auto* planGroup = new QGroupBox(QString::fromUtf8("Распечатать План"), this);
    plan_ = Box("План", "10121", planGroup);
    color_ = Box("Печать в цвете", "10122", planGroup);
    auto* planLayout = new QVBoxLayout(planGroup);
    planLayout->addWidget(plan_);
    planLayout->addWidget(color_);

    ImageButton* setup = Button("Настройка печати", "1014", this);
    ImageButton* visibility = Button("Видимость объектов при печати", "10241", this);
    ImageButton* ok = Button("OK", "1", this);
    ImageButton* cancel = Button("Cancel", "2", this);
    connect(setup, &QPushButton::clicked, this, [this] { OnPrintSetup(); });
    connect(visibility, &QPushButton::clicked, this, [this] { OnPrintVisibility(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(photos);
    layout->addWidget(planGroup);
    layout->addWidget(setup);
    layout->addWidget(visibility);
    layout->addLayout(buttons);
    PlaceAsTemplate(*this, 100, 100, 150, 170, kShellDlg8);
    // Comes last because OnInitDialog ticks the four boxes through ShowValues, so they must exist
    // by then.
    OnInitDialog();
}

bool MyPrintDlg::OnInitDialog()
{
    const ProjectData& project = frame_.projectData;
    printLeft = project.bPrintLeft;
    printRight = project.bPrintRight;
    printPlan = project.bPrintPlan;
    printColor = project.bPrintColor;
    // Without an application instance the printer's orientation is left alone, and the dialog
    // still shows its values.
    if (CPraxaApp* app = CPraxaApp::Instance())
        app->SetLandscapeDefault();
    ShowValues();
    return true;
}

void MyPrintDlg::ShowValues()
{
    left_->setChecked(printLeft != 0);
    right_->setChecked(printRight != 0);
    plan_->setChecked(printPlan != 0);
    color_->setChecked(printColor != 0);
}

// Fills the members only; the project keeps its old flags until OnOK copies them over.
void MyPrintDlg::TakeValues()
{
    printLeft = left_->isChecked() ? 1 : 0;
    printRight = right_->isChecked() ? 1 : 0;
    printPlan = plan_->isChecked() ? 1 : 0;
    printColor = color_->isChecked() ? 1 : 0;
}

void MyPrintDlg::OnOK()
{
    TakeValues();
    ProjectData& project = frame_.projectData;
    project.bPrintLeft = printLeft;
    project.bPrintRight = printRight;
    project.bPrintPlan = printPlan;
    project.bPrintColor = printColor;
    // The call takes no arguments, so the choices are stored in the frame's project before it.
    frame_.PrintSelectedViews();
}

void MyPrintDlg::OnCancel() { Shell().CloseTools(false); }

void MyPrintDlg::OnPrintSetup()
{
    if (CPraxaApp* app = CPraxaApp::Instance())
        app->OpenPrintSetup();
}

void MyPrintDlg::OnPrintVisibility()
{
    // The page is set before the command is sent, because the command carries no page number and
    // the properties dialog it opens has to find the choice already made.
    frame_.projectData.iPageTab1 = 2;
    frame_.OnCommand(32786);
}
