/*
 * Carries display switches and the leg height between the project, the page's int members and the
 * widgets. LoadVisibility fills the page when it is built and at each showing; hiding or
 * destroying it takes the widgets' values and stores them. Clicks on the visibility and delta
 * boxes write to the project at once and redraw the views. Point heights are shown in one view at
 * most, chosen by a radio and switched through ShowHeightsIn.
 */
#include "app/ObjPage2.h"

#include "app/CMainFrame.h"
#include "document/CPraxaDoc.h"
#include "model/Manag.h"
#include "platform/ImageButton.h"
#include "platform/NumberField.h"
#include "platform/NumberText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

namespace
{
// Ties one check box to its flag in the project and its int in the page. The member pointers let a
// single loop load, take or store all the visibility settings.
struct VisibilityBox
{
    const char* id;
    const char* text;
    bool ProjectData::*field;
    int ObjPage2::*member;
};

// Entry i describes boxes_[i], so the table and that array must keep the same length and order.
const VisibilityBox kVisibility[6] = {
    {"10240", "Точки съемки", &ProjectData::bShowTsNode, &ObjPage2::showTsNode},
    {"1095", "Мерный обект", &ProjectData::bShowOrient, &ObjPage2::showOrient},
    {"1096", "Ситуационные точки", &ProjectData::bShowNode, &ObjPage2::showNode},
    {"1097", "Размерные линии", &ProjectData::bShowDimLine, &ObjPage2::showDimLine},
    {"10126", "Текст", &ProjectData::bShowText, &ObjPage2::showText},
    {"10242", "Линии", &ProjectData::bShowLine, &ObjPage2::showLine},
};

// Indexed by radio number less one: radio 1 is the left view, 2 the right and 3 the plan. Radio 0
// stands for none.
const ShellView kHeightViews[3] = {ShellView::Left, ShellView::Right, ShellView::Plan};
} // namespace

ObjPage2::ObjPage2(CMainFrame& frame, QWidget* parent) : QWidget(parent), frame_(frame), project_(frame.projectData)
{
    setObjectName("139");
    auto* layout = new QGridLayout(this);
    int row = 0;
    for (int i = 0; i < 6; ++i)
    {
        boxes_[i] = new QCheckBox(QString::fromUtf8(kVisibility[i].text), this);
        boxes_[i]->setObjectName(kVisibility[i].id);
        connect(boxes_[i], &QCheckBox::clicked, this, [this] { OnVisibilityClicked(); });
        layout->addWidget(boxes_[i], row++, 0, 1, 3);
    }
    heights_ = new QCheckBox(QString::fromUtf8("Показать высоту точки Z на:"), this);
    heights_->setObjectName("10249");
    connect(heights_, &QCheckBox::clicked, this, [this] { OnHeightsClicked(); });
    layout->addWidget(heights_, row++, 0, 1, 3);
    const char* radioIds[3] = {"10272", "10267", "10273"};
    const char* radioTexts[3] = {"1 снимке", "2 снимке", "Плане"};
    // The radios are set by the page alone: one of them, or none.
    auto* group = new QButtonGroup(this);
    // An exclusive group would not let its last ticked radio be cleared. Auto-exclusion is
    // switched off on each radio too, since Qt otherwise applies it among radios of the same
    // parent.
    group->setExclusive(false);
    for (int i = 0; i < 3; ++i)
    {
        radios_[i] = new QRadioButton(QString::fromUtf8(radioTexts[i]), this);
        radios_[i]->setObjectName(radioIds[i]);
        radios_[i]->setAutoExclusive(false);
        group->addButton(radios_[i]);
        connect(radios_[i], &QRadioButton::clicked, this, [this, i] { OnRadioClicked(i + 1); });
        layout->addWidget(radios_[i], row, i);
    }
    ++row;
    layout->addWidget(new QLabel(QString::fromUtf8("Высота ножки мерн.объекта, м"), this), row, 0);
    legHeight_ = new NumberField(this);
    legHeight_->setObjectName("10345");
    layout->addWidget(legHeight_, row, 1);
    auto* ok = new ImageButton(QString::fromUtf8("OK"), QString(), this);
    ok->setObjectName("10346");
    connect(ok, &QPushButton::clicked, this, [this] { OnLegHeightOk(); });
    layout->addWidget(ok, row++, 2);
    deltas_ = new QCheckBox(QString::fromUtf8("Показать delta для узлов"), this);
    deltas_->setObjectName("10330");
    connect(deltas_, &QCheckBox::clicked, this, [this] { OnDeltasClicked(); });
    layout->addWidget(deltas_, row++, 0, 1, 3);
    layout->setRowStretch(row, 1);

    const ProjectData& project = project_;
    LoadVisibility();
    showHeights = project.b3dcoord ? 1 : 0;
    showDeltas = project.bDeltaNode ? 1 : 0;
    heights_->setChecked(showHeights != 0);
    deltas_->setChecked(showDeltas != 0);
    const int radio = project.iRadio3d;
    for (int i = 0; i < 3; ++i)
    {
        // A stored iRadio3d of 2 ticks the second radio; a number outside 1 to 3 leaves all three
        // clear.
        radios_[i]->setChecked(radio == i + 1);
        radios_[i]->setEnabled(project.b3dcoord);
    }
    if (project.b3dcoord && radio >= 1 && radio <= 3)
        ShowHeightsIn(radio);
}

// The child widgets can still be read here, because Qt deletes them in the QWidget destructor,
// which runs after this body. The project is reached through project_, not through the frame.
ObjPage2::~ObjPage2()
{
    TakeBoxes();
    TakeLegHeightQuietly();
    StoreVisibility();
    ProjectData& project = project_;
    project.b3dcoord = showHeights != 0;
    project.bDeltaNode = showDeltas != 0;
}

void ObjPage2::LoadVisibility()
{
    const ProjectData& project = project_;
    for (int i = 0; i < 6; ++i)
    {
        this->*kVisibility[i].member = project.*kVisibility[i].field ? 1 : 0;
        boxes_[i]->setChecked(project.*kVisibility[i].field);
    }
    legHeight = project.zMoLeg;
    legHeight_->SetValue(legHeight);
}

void ObjPage2::StoreVisibility()
{
    ProjectData& project = project_;
    for (const VisibilityBox& box : kVisibility)
        project.*box.field = this->*box.member != 0;
    project.zMoLeg = legHeight;
}

void ObjPage2::TakeBoxes()
{
    for (int i = 0; i < 6; ++i)
        this->*kVisibility[i].member = boxes_[i]->isChecked() ? 1 : 0;
    showHeights = heights_->isChecked() ? 1 : 0;
    showDeltas = deltas_->isChecked() ? 1 : 0;
}

void ObjPage2::TakeLegHeightQuietly()
{
    // Leaving the page asks nothing: a text that is no number leaves the
    // project's height as it was.
    double value = 0.0;
    // legHeight changes only when the text parses, so StoreVisibility afterwards writes back the
    // previous height for an unreadable entry.
    if (NumberText::ParseField(legHeight_->text().toStdString(), value))
        legHeight = value;
}

void ObjPage2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Picks up changes made to the project while the page was hidden. It covers the six visibility
    // boxes and the leg height, not the heights, radios or deltas.
    LoadVisibility();
}

void ObjPage2::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Both takes come before the store, because StoreVisibility copies the members and never looks
    // at the widgets.
    TakeBoxes();
    TakeLegHeightQuietly();
    StoreVisibility();
}

void ObjPage2::OnVisibilityClicked()
{
    TakeBoxes();
    ProjectData& project = project_;
    // Writes the six flags without the leg height, so a half-typed number is not stored by a click
    // on a box.
    for (const VisibilityBox& box : kVisibility)
        project.*box.field = this->*box.member != 0;
    frame_.RedrawAllViews();
}

int ObjPage2::CheckedRadio() const
{
    for (int i = 0; i < 3; ++i)
        if (radios_[i]->isChecked())
            return i + 1;
    return 0;
}

// Tells all three views, so the one shown before is switched off: 2 sends false, true, false, and
// 0 sends false to each.
void ObjPage2::ShowHeightsIn(int radio)
{
    for (int i = 0; i < 3; ++i)
        frame_.ShowCoordinates(kHeightViews[i], radio == i + 1);
}

void ObjPage2::OnHeightsClicked()
{
    TakeBoxes();
    if (showHeights != 0)
    {
        for (QRadioButton* radio : radios_)
            radio->setEnabled(true);
        // With no radio ticked there is no view to choose, and the heights stay off until one is
        // clicked.
        if (const int radio = CheckedRadio())
            ShowHeightsIn(radio);
    }
    else
    {
        // The radios are disabled but keep their tick, so switching the heights on again brings
        // back the same view.
        for (QRadioButton* radio : radios_)
            radio->setEnabled(false);
        ShowHeightsIn(0);
    }
}

void ObjPage2::OnRadioClicked(int radio)
{
    // Does by hand what exclusivity would do. It also restores the tick when the user clicks the
    // radio already chosen, since such a click clears a non-exclusive button.
    for (int i = 0; i < 3; ++i)
        radios_[i]->setChecked(radio == i + 1);
    ShowHeightsIn(radio);
    project_.iRadio3d = radio;
}

void ObjPage2::OnDeltasClicked()
{
    TakeBoxes();
    // A side for which ViewManag gives null is skipped, and the other is still updated.
    for (ShellView side : {ShellView::Left, ShellView::Right})
        if (Manag* photo = frame_.ViewManag(side))
            photo->ShowResiduals(showDeltas != 0);
    project_.bDeltaNode = showDeltas != 0;
    frame_.RedrawAllViews();
}

void ObjPage2::OnLegHeightOk()
{
    TakeBoxes();
    // A field that yields no value ends the handler here, with the project's height and the views
    // unchanged.
    if (!legHeight_->TakeValue(legHeight))
        return;
    project_.zMoLeg = legHeight;
    // Run again after the new height is stored, so that the view chosen by the radio is told to
    // show its heights anew.
    OnHeightsClicked();
}
