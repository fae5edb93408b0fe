/*
 * Turns arrow presses into new values for the dimension decimals, three fonts and the plan's turn.
 * A handler steps the page's own member, stores it in the project, updates the plan, photographs
 * or camera concerned, and ends in ShowValues, which rewrites all five edits from the members. The
 * two plan fonts are coupled: while they are equal, OnNodeFontPlan also moves the dimension font,
 * through the same LowerDimFont and RaiseDimFont that OnPlanDimFont uses.
 */
#include "app/ObjPage1.h"

#include "app/ButtonPictures.h"
#include "app/CMainFrame.h"
#include "app/PlanView.h"
#include "document/CPraxaDoc.h"
#include "geometry/GeometryHelpers.h"
#include "model/ManagPlan.h"
#include "model/PhotoSet.h"
#include "platform/ImageButton.h"
#include "platform/NumberText.h"
#include "platform/UpDown.h"
#include "plan/Sline.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

namespace
{
// The plan fonts' steps and lower bounds, in the 32-bit floats they are kept in.
constexpr float kPlanFontStep = 0.002f;
constexpr float kPhotoFontStep = 0.1f;
constexpr float kPhotoFontFloor = 0.5f;
// dimWid is a plan font times this factor: a font of 0.01 gives 0.0166.
constexpr float kDimWidthPerFont = 1.66f;

QLineEdit* ReadOnlyEdit(const char* id, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(id);
    edit->setReadOnly(true);
    return edit;
}
} // namespace

ObjPage1::ObjPage1(CMainFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame), project_(frame.projectData)
{
    setObjectName("138");
    auto* layout = new QGridLayout(this);
    int row = 0;
    // Builds one grid row and steps to the next. edit is a reference to the page's own pointer, so
    // the call also sets that member. With picture 0 the fourth column stays empty and pictureId
    // is not used, which is why those rows can pass nullptr.
    auto addRow = [&](const char* label, QLineEdit*& edit, const char* editId, const char* arrowsId, int picture,
                      const char* pictureId, void (ObjPage1::*handler)(int))
    {
        layout->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        edit = ReadOnlyEdit(editId, this);
        layout->addWidget(edit, row, 1);
        auto* arrows = new UpDown(this);
        arrows->setObjectName(arrowsId);
        // handler is captured by value, since addRow's parameters are gone by the time an arrow is
        // pressed.
        connect(arrows, &UpDown::deltaPos, this, [this, handler](int delta) { (this->*handler)(delta); });
        layout->addWidget(arrows, row, 2);
        if (picture != 0)
        {
            // The pictures beside the font fields only show what the font is for.
            auto* button = new ImageButton(QString(), QString(), this);
            button->setObjectName(pictureId);
            button->SetPicture(ButtonPicture(picture));
            layout->addWidget(button, row, 3);
        }
        ++row;
    };
    addRow("Кол-во знаков после запятой на размерной линии:", decimals_, "1091", "1092", 0, nullptr,
           &ObjPage1::OnDecimals);
    addRow("Шрифт узлов на снимке", nodeFontPhoto_, "10274", "10281", 231, "10395", &ObjPage1::OnNodeFontPhoto);
    addRow("Шрифт узлов на Плане", nodeFontPlan_, "10275", "10282", 227, "10396", &ObjPage1::OnNodeFontPlan);
    addRow("Шрифт размеров на Плане", planDimFont_, "10352", "10353", 228, "10397", &ObjPage1::OnPlanDimFont);
    addRow("Разворот плана, град", planAngle_, "10350", "10349", 0, nullptr, &ObjPage1::OnRotation);
    // row now points past the last filled row, so an empty row takes the spare height and the
    // fields stay together at the top.
    layout->setRowStretch(row, 1);

    const ProjectData& project = project_;
    decimals = project.iZnak;
    nodeFontPhoto = static_cast<float>(project.nodeSize);
    nodeFontPlan = static_cast<float>(project.nodeSizeP);
    planDimFont = static_cast<float>(project.dimFontPlan);
    planAngle = project.zAngRot;
    ShowValues();
}

ObjPage1::~ObjPage1() { project_.iZnak = decimals; }

void ObjPage1::ShowValues()
{
    decimals_->setText(QString::fromStdString(NumberText::FormatInteger(decimals)));
    nodeFontPhoto_->setText(QString::fromStdString(NumberText::FormatGeneral(nodeFontPhoto)));
    nodeFontPlan_->setText(QString::fromStdString(NumberText::FormatGeneral(nodeFontPlan)));
    planDimFont_->setText(QString::fromStdString(NumberText::FormatGeneral(planDimFont)));
    planAngle_->setText(QString::fromStdString(NumberText::FormatGeneral(planAngle)));
}

// Steps stop at 1 and 3. With 3 shown, a negative delta changes nothing and the camera is not
// recomputed; with 2 it gives 3, stored in the project before the recomputation.
void ObjPage1::OnDecimals(int delta)
{
    const int before = decimals;
    if (delta > 0 && decimals > 1)
        --decimals;
    else if (delta < 0 && decimals < 3)
        ++decimals;
    if (decimals != before)
    {
        project_.iZnak = decimals;
        frame_.document.camera.Recompute(false);
    }
    ShowValues();
}

void ObjPage1::OnNodeFontPhoto(int delta)
{
    if (delta > 0)
    {
        // The floor is tested before the step is taken, not after it; raising has no upper bound.
        if (nodeFontPhoto > kPhotoFontFloor)
            nodeFontPhoto -= kPhotoFontStep;
    }
    else
        nodeFontPhoto += kPhotoFontStep;
    project_.nodeSize = nodeFontPhoto;
    frame_.photoSet->SetNodeSize(nodeFontPhoto);
    frame_.RedrawView(ShellView::Left);
    frame_.RedrawView(ShellView::Right);
    ShowValues();
}

void ObjPage1::OnNodeFontPlan(int delta)
{
    // The comparison uses the stored settings at three decimals, so 0.0101 and 0.0099 both round
    // to 0.010 and count as equal. It is made before either font moves, because LowerDimFont and
    // RaiseDimFont change dimFontPlan.
    ProjectData& project = project_;
    // Fonts that look the same in the settings move together.
    const bool fontsEqual = RoundTo3Decimals(project.nodeSizeP) == RoundTo3Decimals(project.dimFontPlan);
    if (delta > 0)
    {
        // Refuses a step that would bring the font to zero or below: 0.004 goes down to 0.002, and
        // 0.002 stays. The return comes before LowerDimFont, so the dimension font does not move
        // when the node font cannot.
        if (!(nodeFontPlan > kPlanFontStep))
        {
            ShowValues();
            return;
        }
        if (fontsEqual)
            LowerDimFont();
        nodeFontPlan -= kPlanFontStep;
    }
    else
    {
        if (fontsEqual)
            RaiseDimFont();
        nodeFontPlan += kPlanFontStep;
        project.dimWid = nodeFontPlan * kDimWidthPerFont;
    }
    project.nodeSizeP = nodeFontPlan;
    frame_.document.CurrentPlan()->SetMarkerSize(nodeFontPlan);
    frame_.RedrawView(ShellView::Plan);
    ShowValues();
}

// Has its own lower bound, because the dimension font can differ from the node font. At the bound
// it leaves the font, project and pens untouched.
void ObjPage1::LowerDimFont()
{
    if (!(planDimFont > kPlanFontStep))
        return;
    planDimFont -= kPlanFontStep;
    ApplyDimFont();
}

void ObjPage1::RaiseDimFont()
{
    planDimFont += kPlanFontStep;
    ApplyDimFont();
}

// The project is written before the pens are refreshed: RefreshDimensionPens is given no values,
// so the new font and width have to be in place already.
void ObjPage1::ApplyDimFont()
{
    ProjectData& project = project_;
    project.dimWid = planDimFont * kDimWidthPerFont;
    project.dimFontPlan = planDimFont;
    frame_.document.CurrentPlan()->RefreshDimensionPens();
    frame_.RedrawView(ShellView::Plan);
}

void ObjPage1::OnPlanDimFont(int delta)
{
    if (delta > 0)
        LowerDimFont();
    else
        RaiseDimFont();
    ShowValues();
}

void ObjPage1::OnRotation(int delta)
{
    const double step = delta > 0 ? -rotationStep : rotationStep;
    // The turn is that of every plan: the engine turns every computed point of
    // every plan by it, so each measuring object's plan turns with it, and the
    // summary plan too while it is the one shown.
    CPraxaDoc& document = frame_.document;
    // The plans are given this step alone, about the origin, and not the whole planAngle, which
    // would add the earlier turns a second time.
    const double angleRad = DegToRad(step);
    // Index 0 is the summary plan; it is left out here and turned separately below.
    for (int index = 1; index < PlanView::kPlanCount; ++index)
        document.plans[index]->RotatePlan(angleRad, PointD(0.0, 0.0), false);
    if (document.IsSummaryPlan())
        document.plans[0]->RotatePlan(angleRad, PointD(0.0, 0.0), false);
    frame_.RedrawView(ShellView::Plan);
    planAngle += step;
    // One correction is enough because a step is a single degree: 359.5 becomes 360.5 and then
    // 0.5, while 0 becomes -1 and then 359.
    if (planAngle >= 360.0)
        planAngle -= 360.0;
    else if (planAngle < 0.0)
        planAngle += 360.0;
    project_.zAngRot = planAngle;
    ShowValues();
}
