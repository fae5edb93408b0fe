/*
 * Edits the settings of splines drawn on the plan. OnInitDialog loads the controls from the
 * project data; after that the kind, line type, width and colour handlers each write their choice
 * back there and also pass it to the current plan or its view, so the spline being drawn and later
 * ones agree. The finish and point buttons change no settings: they act on the shape under
 * construction, through the plan view or the current plan.
 */
#include "app/SplineDlg.h"

#include "app/CMainFrame.h"
#include "app/LineStyleControls.h"
#include "app/PlanView.h"
#include "document/CPraxaDoc.h"
#include "model/ManagPlan.h"
#include "plan/Spline.h"
#include "platform/ColorButton.h"
#include "platform/ImageButton.h"
#include "platform/NumberField.h"
#include "platform/UpDown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace
{
QString Text(const char* utf8) { return QString::fromUtf8(utf8); }
} // namespace

SplineDlg::SplineDlg(CMainFrame& frame) : ToolDialog(&frame), frame_(frame)
{
    setObjectName("214");
    setWindowTitle(Text("Сплайн"));
    // The offset counts from the main window's client area: with its corner at (100, 50) the
    // dialog opens at (160, 170).
    move(frame.geometry().topLeft() + QPoint(60, 120));

    kind_ = new QComboBox(this);
    kind_->setObjectName("10299");
    lineType_ = new QComboBox(this);
    lineType_->setObjectName("10301");
    colour_ = new ColorButton(this);
    colour_->setObjectName("10404");
    width_ = new NumberField(this);
    width_->setObjectName("10303");
    width_->setMaximumWidth(80);
    widthSpin_ = new UpDown(this);
    widthSpin_->setObjectName("10304");
    finish_ = new ImageButton(Text("Завершить сплайн"), Text("Закончить сплайн и начать новый"), this);
    finish_->setObjectName("10307");
    undoPoint_ = new ImageButton(Text("<<"), Text("Отменить последнюю точку"), this);
    undoPoint_->setObjectName("10305");
    redoPoint_ = new ImageButton(Text(">>"), Text("Вернуть предыдущую точку"), this);
    redoPoint_->setObjectName("10306");

    auto* grid = new QGridLayout(this);
    // The increment sits on the last widget of each row; a widget added after it would land one
    // row lower.
    int row = 0;
    grid->addWidget(new QLabel(Text("Вид сплайна"), this), row, 0);
    grid->addWidget(kind_, row++, 1, 1, 2);
    grid->addWidget(new QLabel(Text("Тип линии:"), this), row, 0);
    grid->addWidget(lineType_, row++, 1, 1, 2);
    grid->addWidget(new QLabel(Text("Цвет линии:"), this), row, 0);
    grid->addWidget(colour_, row++, 1);
    grid->addWidget(new QLabel(Text("Толщина,пикс."), this), row, 0);
    grid->addWidget(width_, row, 1);
    grid->addWidget(widthSpin_, row++, 2, Qt::AlignLeft);
    grid->addWidget(undoPoint_, row, 0);
    grid->addWidget(redoPoint_, row++, 1);
    grid->addWidget(finish_, row++, 0, 1, 3);

    connect(kind_, &QComboBox::activated, this, [this] { OnKindChange(); });
    connect(lineType_, &QComboBox::activated, this, [this] { OnLineTypeChange(); });
    connect(colour_, &ColorButton::colorChosen, this, [this](Color c) { OnColour(c); });
    connect(widthSpin_, &UpDown::deltaPos, this, [this](int delta) { OnWidthSpin(delta); });
    connect(finish_, &QPushButton::clicked, this, [this] { OnFinish(); });
    connect(undoPoint_, &QPushButton::clicked, this, [this] { OnUndoPoint(); });
    connect(redoPoint_, &QPushButton::clicked, this, [this] { OnRedoPoint(); });

    // Runs last because it writes to the controls made above. Filling the combo boxes does not
    // call their handlers, as Qt emits activated only for a choice by the user.
    OnInitDialog();
}

bool SplineDlg::OnInitDialog()
{
    const ProjectData& project = frame_.projectData;
    kind_->clear();
    kind_->addItems({Text("открытый"), Text("замкнутый")});
    // Any non-zero kind means open, while the list puts open first: kind 1 selects index 0 and
    // kind 0 selects index 1.
    bOpen = project.splineKind != 0;
    kind_->setCurrentIndex(bOpen ? 0 : 1);
    lineType_->clear();
    lineType_->addItems({Text("сплошная"), Text("осевая"), Text("прерывистая")});
    // A dash type the panel does not offer selects none.
    lineType_->setCurrentIndex(LineStyleControls::IndexOfDashType(project.iSplineDash));
    lineWidth = project.lineThickness;
    width_->SetValue(lineWidth);
    colour_->SetColor(Color::FromRgb(project.rSpline, project.gSpline, project.bSpline));
    return true;
}

// Takes the typed width into lineWidth only; the project data keeps its own until the spin handler
// stores one.
bool SplineDlg::ReadForm() { return width_->TakeValue(lineWidth); }

void SplineDlg::RedrawPlan() { frame_.RedrawView(ShellView::Plan); }

void SplineDlg::OnKindChange()
{
    ReadForm();
    bOpen = kind_->currentIndex() == 0;
    frame_.projectData.splineKind = bOpen ? 1 : 0;
    // The preview reads the kind as it paints; the spline being drawn takes it
    // now, so a finish before the next paint keeps the kind shown.
    if (auto* spline = dynamic_cast<Spline*>(frame_.document.CurrentPlan()->ShapeBeingCreated()))
        spline->bOpenSpline = bOpen;
    RedrawPlan();
}

void SplineDlg::OnLineTypeChange()
{
    ReadForm();
    const int dashType = LineStyleControls::DashTypeAt(lineType_->currentIndex());
    // With no dash type for the selected entry, the project and the new spline keep the one they
    // have.
    if (dashType < 0)
        return;
    frame_.projectData.iSplineDash = dashType;
    frame_.document.CurrentPlan()->ApplyDashStyleToNewSpline();
}

void SplineDlg::OnWidthSpin(int delta)
{
    lineWidth = LineStyleControls::SpinWidth(lineWidth, delta);
    // The stepped width is stored before the plan refreshes its new line, and the field shows it
    // last.
    frame_.projectData.lineThickness = lineWidth;
    frame_.document.CurrentPlan()->RefreshNewLine();
    width_->SetValue(lineWidth);
}

void SplineDlg::OnColour(Color color)
{
    // Without a plan view the colour is still stored, so the project data has it for the next
    // opening of this dialog.
    if (frame_.planView)
        frame_.planView->SetNewShapeColor(color.GetR(), color.GetG(), color.GetB());
    LineStyleControls::StoreColour(color, frame_.projectData.rSpline, frame_.projectData.gSpline,
                                   frame_.projectData.bSpline);
}

void SplineDlg::OnFinish()
{
    if (frame_.planView)
        frame_.planView->FinishSpline();
}

void SplineDlg::OnUndoPoint()
{
    // With nothing being created there is no point to take back, and only the redraw happens.
    if (Shape* spline = frame_.document.CurrentPlan()->ShapeBeingCreated())
        spline->UndoPoint();
    RedrawPlan();
}

void SplineDlg::OnRedoPoint()
{
    // Works on the same shape as OnUndoPoint, which must still be under construction for a point
    // to return.
    if (Shape* spline = frame_.document.CurrentPlan()->ShapeBeingCreated())
        spline->RedoPoint();
    RedrawPlan();
}
