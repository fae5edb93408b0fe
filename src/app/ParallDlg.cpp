/*
 * Drives the panel of line-drawing modes for the plan. A radio click stores the mode in the
 * project and starts the line tool, while the OK buttons pass a typed offset, point or radius to
 * the shape being created or to the plan view. Values move from the fields to the members in
 * ReadForm and back in FillForm. EnableControl, ShowOffset and ShowRadius let code outside adjust
 * the panel, which is registered with LinePanel from its construction until it is closed or
 * destroyed. The frame must outlive the panel.
 */
#include "app/ParallDlg.h"

#include "app/CMainFrame.h"
#include "app/LineStyleControls.h"
#include "app/PlanView.h"
#include "document/CPraxaDoc.h"
#include "model/ManagPlan.h"
#include "plan/FilletLine.h"
#include "plan/ParalLine.h"
#include "platform/ColorButton.h"
#include "platform/NumberField.h"
#include "platform/UpDown.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QWhatsThis>

#include <algorithm>

namespace
{
struct RadioRow
{
    int mode;
    const char* id;
    const char* text;
};

// The modes must be distinct and run from 1 to kModeCount, since mode - 1 is the index into
// radios_ and modeRadios.
const RadioRow kRadios[ParallDlg::kModeCount] = {
    {ParallDlg::kParallel, "10199", "Параллельная линия или кривая"},
    {ParallDlg::kPerpendicular, "10200", "Перпендикулярная линия"},
    {ParallDlg::kStretch, "10201", "Растянуть линию"},
    {ParallDlg::kNewLine, "10202", "Новая линия"},
    {ParallDlg::kFillet, "10207", "Скруглить пересечение"},
    {ParallDlg::kRectangle, "10216", "Прямоугольник"},
    {ParallDlg::kDelete, "10283", "Удалить объект"},
    {ParallDlg::kModify, "10358", "Изменить объект"},
};

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

NumberField* NumberEdit(QWidget* parent, const char* id)
{
    auto* edit = new NumberField(parent);
    edit->setObjectName(id);
    edit->setMaximumWidth(80);
    return edit;
}

QPushButton* OkButton(QWidget* parent, const char* id)
{
    auto* button = new QPushButton(Text("OK"), parent);
    button->setObjectName(id);
    // Qt lets Enter in a dialog press an auto-default button; switched off, Enter in a field does
    // not trigger an OK the user did not choose.
    button->setAutoDefault(false);
    return button;
}
} // namespace

ParallDlg::ParallDlg(CMainFrame& frame) : ToolDialog(&frame), frame_(frame)
{
    setObjectName("167");
    setWindowTitle(Text("Построение линий"));
    // Adds the question-mark button to the title bar; event() turns its press into the help topic.
    setWindowFlags(windowFlags() | Qt::WindowContextHelpButtonHint);
    move(frame.geometry().topLeft() + QPoint(60, 120));

    auto* group = new QButtonGroup(this);
    for (const RadioRow& row : kRadios)
    {
        auto* radio = new QRadioButton(Text(row.text), this);
        radio->setObjectName(row.id);
        group->addButton(radio, row.mode);
        radios_[row.mode - 1] = radio;
        // The lambda outlives this loop pass, so it captures a copy of the mode rather than the
        // loop's row.
        const int mode = row.mode;
        connect(radio, &QRadioButton::clicked, this, [this, mode] { OnModeRadio(mode); });
    }
    offset_ = NumberEdit(this, "10195");
    offsetOk_ = OkButton(this, "10196");
    pointX_ = NumberEdit(this, "10203");
    pointY_ = NumberEdit(this, "10204");
    pointOk_ = OkButton(this, "1012");
    radius_ = NumberEdit(this, "10208");
    radiusOk_ = OkButton(this, "10181");
    width_ = NumberEdit(this, "10210");
    // The width is changed through the spin control, which keeps it within what SpinWidth returns.
    width_->setReadOnly(true);
    widthSpin_ = new UpDown(this);
    widthSpin_->setObjectName("10211");
    lineType_ = new QComboBox(this);
    lineType_->setObjectName("10224");
    lineColor_ = new ColorButton(this);
    lineColor_->setObjectName("10402");
    areaColor_ = new ColorButton(this);
    areaColor_->setObjectName("10403");

    auto* grid = new QGridLayout(this);
    // row++ stands on the last widget of a grid row; the widgets before it use plain row to share
    // that line.
    int row = 0;
    grid->addWidget(Radio(kParallel), row++, 0, 1, 4);
    grid->addWidget(offset_, row, 1);
    grid->addWidget(offsetOk_, row++, 2);
    grid->addWidget(Radio(kPerpendicular), row++, 0, 1, 4);
    grid->addWidget(Radio(kStretch), row++, 0, 1, 4);
    grid->addWidget(Radio(kNewLine), row++, 0, 1, 4);
    grid->addWidget(new QLabel(Text("X"), this), row, 0, Qt::AlignRight);
    grid->addWidget(pointX_, row++, 1);
    grid->addWidget(new QLabel(Text("Y"), this), row, 0, Qt::AlignRight);
    grid->addWidget(pointY_, row, 1);
    grid->addWidget(pointOk_, row++, 2);
    grid->addWidget(Radio(kFillet), row++, 0, 1, 4);
    grid->addWidget(new QLabel(Text("R"), this), row, 0, Qt::AlignRight);
    grid->addWidget(radius_, row, 1);
    grid->addWidget(radiusOk_, row++, 2);
    grid->addWidget(Radio(kRectangle), row, 0, 1, 2);
    grid->addWidget(new QLabel(Text("Цвет:"), this), row, 2, Qt::AlignRight);
    grid->addWidget(areaColor_, row++, 3);
    grid->addWidget(Radio(kDelete), row++, 0, 1, 4);
    grid->addWidget(Radio(kModify), row++, 0, 1, 4);
    grid->addWidget(new QLabel(Text("Цвет:"), this), row, 0, Qt::AlignRight);
    grid->addWidget(lineColor_, row++, 1);
    grid->addWidget(new QLabel(Text("Толщина,\nпикс."), this), row, 0, Qt::AlignRight);
    grid->addWidget(width_, row, 1);
    grid->addWidget(widthSpin_, row++, 2, Qt::AlignLeft);
    grid->addWidget(lineType_, row++, 0, 1, 3);

    connect(offsetOk_, &QPushButton::clicked, this, [this] { OnOffsetOk(); });
    connect(pointOk_, &QPushButton::clicked, this, [this] { OnPointOk(); });
    connect(radiusOk_, &QPushButton::clicked, this, [this] { OnRadiusOk(); });
    // editingFinished comes on Enter as well as on loss of focus, so a typed radius is stored
    // without its OK.
    connect(radius_, &QLineEdit::editingFinished, this, [this] { OnRadiusKillFocus(); });
    connect(widthSpin_, &UpDown::deltaPos, this, [this](int delta) { OnWidthSpin(delta); });
    connect(lineType_, &QComboBox::activated, this, [this] { OnLineType(); });
    connect(lineColor_, &ColorButton::colorChosen, this, [this](Color c) { OnLineColor(c); });
    connect(areaColor_, &ColorButton::colorChosen, this, [this](Color c) { OnAreaColor(c); });

    // Registered before OnInitDialog, when the controls exist already, so a caller that finds the
    // panel can use them.
    LinePanel::Register(this);
    OnInitDialog();
}

ParallDlg::~ParallDlg()
{
    // A panel opened since this one was closed is the tools' now.
    if (LinePanel::Open() == this)
        LinePanel::Register(nullptr);
}

void ParallDlg::CloseDialog()
{
    // Withdraws the panel as soon as it is closed, since the object may live on for a while. The
    // test leaves a newer panel registered.
    if (LinePanel::Open() == this)
        LinePanel::Register(nullptr);
}

bool ParallDlg::OnInitDialog()
{
    const ProjectData& project = frame_.projectData;
    // Starts with the fields of particular modes off, then the switch turns on those the stored
    // mode needs.
    SetTypedPointEnabled(false);
    lineColor_->setEnabled(false);
    SetRadiusEnabled(false);

    // In modeRadios 0 marks the chosen mode and 1 the others. With a stored kind outside 1 to
    // kModeCount, the entries are all 1 and no radio is checked.
    for (int mode = 1; mode <= kModeCount; ++mode)
        modeRadios[mode - 1] = mode == project.iLineKind ? 0 : 1;
    switch (project.iLineKind)
    {
    case kPerpendicular:
    case kStretch: lineColor_->setEnabled(true); break;
    case kNewLine:
        SetTypedPointEnabled(true);
        lineColor_->setEnabled(true);
        break;
    case kFillet: SetRadiusEnabled(true); break;
    default: break;
    }
    // Off whatever the mode; within this class, EnableControl is what turns them on.
    offset_->setEnabled(false);
    offsetOk_->setEnabled(false);

    lineColor_->SetColor(Color::FromRgb(project.rLine, project.gLine, project.bLine));
    areaColor_->SetColor(Color::FromRgb(project.rArea, project.gArea, project.bArea));
    lineWidth = project.lineThickness;
    filletRadius = project.filletRadius;
    lineType_->clear();
    lineType_->addItems({Text("сплошная"), Text("осевая"), Text("прерывистая")});
    // A negative index, meaning a dash type not in the list, falls back to the first entry.
    // setCurrentIndex does not emit activated, so OnLineType is not run.
    lineType_->setCurrentIndex(std::max(0, LineStyleControls::IndexOfDashType(project.iDashType)));
    // Follows the loading of the width and radius, because it shows the members and not the
    // project.
    FillForm();
    return true;
}

void ParallDlg::SetTypedPointEnabled(bool enabled)
{
    pointOk_->setEnabled(enabled);
    pointX_->setEnabled(enabled);
    pointY_->setEnabled(enabled);
}

void ParallDlg::SetRadiusEnabled(bool enabled)
{
    radius_->setEnabled(enabled);
    radiusOk_->setEnabled(enabled);
}

void ParallDlg::FillForm()
{
    // An exclusive group keeps one radio checked; a kind outside the modes
    // checks none.
    QButtonGroup* group = Radio(1)->group();
    group->setExclusive(false);
    // setChecked does not emit clicked, so this loop cannot call OnModeRadio and restart a tool.
    for (int mode = 1; mode <= kModeCount; ++mode)
        Radio(mode)->setChecked(modeRadios[mode - 1] == 0);
    group->setExclusive(true);
    offset_->SetValue(offset);
    pointX_->SetValue(pointX);
    pointY_->SetValue(pointY);
    radius_->SetValue(filletRadius);
    width_->SetValue(lineWidth);
}

bool ParallDlg::ReadForm()
{
    // The radio states are taken even if a field is refused afterwards.
    for (int mode = 1; mode <= kModeCount; ++mode)
        modeRadios[mode - 1] = Radio(mode)->isChecked() ? 0 : 1;
    // The first field that holds no number is prompted for, and the rest wait.
    return offset_->TakeValue(offset) && pointX_->TakeValue(pointX) && pointY_->TakeValue(pointY)
        && radius_->TakeValue(filletRadius) && width_->TakeValue(lineWidth);
}

void ParallDlg::OnModeRadio(int mode)
{
    // Guards the index arithmetic below against a mode outside the table.
    if (mode < 1 || mode > kModeCount)
        return;
    // The members are set here rather than read from the buttons, because FillForm below sets the
    // radios from them.
    for (int m = 1; m <= kModeCount; ++m)
        modeRadios[m - 1] = m == mode ? 0 : 1;
    SetTypedPointEnabled(mode == kNewLine);
    lineColor_->setEnabled(mode == kParallel || mode == kPerpendicular || mode == kNewLine);
    if (mode == kFillet)
        SetRadiusEnabled(true);
    // The tool that disabled radios for its next step is ended below; left
    // as it was, the panel could not choose those modes again until reopened.
    for (int tool : {kParallel, kPerpendicular, kStretch})
        Radio(tool)->setEnabled(true);
    FillForm();
    // Stored before the start, since StartLineTool is given no mode.
    frame_.projectData.iLineKind = mode;
    frame_.StartLineTool();
}

void ParallDlg::OnOffsetOk()
{
    if (!ReadForm())
        return;
    ManagPlan* plan = frame_.document.CurrentPlan();
    // Null when nothing is being created or the shape is of another type; the typed offset then
    // has no line to go to.
    auto* parallel = dynamic_cast<ParalLine*>(plan->ShapeBeingCreated());
    // Zero is a request rather than a distance: it sets the slide flag and returns without
    // applying an offset or restarting the tool.
    if (offset == 0.0)
    {
        // The next click slides the copy along its own line.
        if (parallel)
            parallel->slide = true;
        return;
    }
    if (parallel)
        parallel->TakeTypedOffset(offset, plan->LastFigure());
    if (frame_.planView)
        frame_.planView->RestartIfComplete();
}

void ParallDlg::OnPointOk()
{
    if (!ReadForm())
        return;
    // The typed pair goes to the plan view as one point, X first; without a plan view it stays in
    // the members.
    if (frame_.planView)
        frame_.planView->AddLinePointAt(PointD(pointX, pointY));
}

void ParallDlg::OnRadiusOk()
{
    if (!ReadForm())
        return;
    // The project receives the radius even when no fillet is under way. It is stored before
    // ApplyFilletRadius, which is called without an argument.
    frame_.projectData.filletRadius = filletRadius;
    if (dynamic_cast<FilletLine*>(frame_.document.CurrentPlan()->ShapeBeingCreated()))
        ApplyFilletRadius();
    if (frame_.planView)
        frame_.planView->RestartIfComplete();
}

void ParallDlg::OnRadiusKillFocus()
{
    // A refused text leaves both the member and the project with the last good radius.
    if (radius_->TakeValue(filletRadius))
        frame_.projectData.filletRadius = filletRadius;
}

void ParallDlg::OnWidthSpin(int delta)
{
    lineWidth = LineStyleControls::SpinWidth(lineWidth, delta);
    // The new width must be in the project before RefreshNewLine, which is not given it; the
    // redraw follows so that the plan shows the refreshed line.
    frame_.projectData.lineThickness = lineWidth;
    frame_.document.CurrentPlan()->RefreshNewLine();
    frame_.RedrawView(ShellView::Plan);
    FillForm();
}

void ParallDlg::OnLineType()
{
    ReadForm();
    const int dashType = LineStyleControls::DashTypeAt(lineType_->currentIndex());
    // A negative type means that the list position stands for no dash type, and the project's type
    // is kept.
    if (dashType < 0)
        return;
    frame_.projectData.iDashType = dashType;
    frame_.document.CurrentPlan()->ApplyDashTypeToNewLine();
    frame_.RedrawView(ShellView::Plan);
}

void ParallDlg::OnLineColor(Color color)
{
    // The plan view may be absent; the colour is then still stored in the project, where
    // OnInitDialog picks it up at the next opening.
    if (frame_.planView)
        frame_.planView->SetNewShapeColor(color.GetR(), color.GetG(), color.GetB());
    LineStyleControls::StoreColour(color, frame_.projectData.rLine, frame_.projectData.gLine, frame_.projectData.bLine);
}

void ParallDlg::OnAreaColor(Color color)
{
    // Works as OnLineColor does, but for the fill colour, which has its own three project fields.
    if (frame_.planView)
        frame_.planView->SetNewAreaColor(color.GetR(), color.GetG(), color.GetB());
    LineStyleControls::StoreColour(color, frame_.projectData.rArea, frame_.projectData.gArea, frame_.projectData.bArea);
}

void ParallDlg::OnHelpInfo() { Shell().ShowHelpTopic("::/LineCreate.htm"); }

void ParallDlg::EnableControl(LinePanelControl control, bool enabled)
{
    // Changes one control at a time and leaves the mode as it is. Radios switched off here are
    // switched on again by the next OnModeRadio.
    switch (control)
    {
    case LinePanelControl::OffsetField: offset_->setEnabled(enabled); break;
    case LinePanelControl::OffsetOk: offsetOk_->setEnabled(enabled); break;
    case LinePanelControl::ParallelRadio: Radio(kParallel)->setEnabled(enabled); break;
    case LinePanelControl::PerpendicularRadio: Radio(kPerpendicular)->setEnabled(enabled); break;
    case LinePanelControl::StretchRadio: Radio(kStretch)->setEnabled(enabled); break;
    case LinePanelControl::RadiusField: radius_->setEnabled(enabled); break;
    case LinePanelControl::RadiusOk: radiusOk_->setEnabled(enabled); break;
    }
}

void ParallDlg::ShowOffset(double shown)
{
    // The member is updated with the field, so a later FillForm does not bring back the older
    // offset.
    offset = shown;
    // Only the offset changed: the other fields keep what the user is typing.
    offset_->SetValue(offset);
}

void ParallDlg::ShowRadius(double shown)
{
    // Changes the panel alone; the project's radius is not written here.
    filletRadius = shown;
    radius_->SetValue(filletRadius);
}

bool ParallDlg::OnToolKey(QKeyEvent& event)
{
    // F1 is the one key used here; for others false reports them as not handled.
    if (event.key() != Qt::Key_F1)
        return false;
    OnHelpInfo();
    return true;
}

bool ParallDlg::event(QEvent* event)
{
    if (event->type() == QEvent::EnterWhatsThisMode)
    {
        // Leaves the mode at once, so the pointer does not stay waiting for a control to be
        // picked, and opens the topic for the whole panel instead.
        QWhatsThis::leaveWhatsThisMode();
        OnHelpInfo();
        return true;
    }
    return ToolDialog::event(event);
}
