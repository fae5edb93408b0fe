/*
 * Two buttons that pass their clicks to the frame's photo set; left_, fixed at construction,
 * chooses the view being stepped as well as the panel's template and control ids.
 */
#include "app/PhotoStepPanel.h"

#include "app/CMainFrame.h"
#include "model/PhotoSet.h"
#include "platform/ImageButton.h"

PhotoStepPanel::PhotoStepPanel(CMainFrame& frame, bool left) : ToolPanel(frame, left ? 172 : 171, 33, 15), left_(left)
{
    // Two buttons 16 wide, at 0 and 17, leave a gap of 1 and fill the panel's width of 33.
    previous_ = AddButton(left ? 10221 : 10232, 0, 0, 16, 15, "<<", "Предыдущий снимок", 0);
    next_ = AddButton(left ? 10231 : 10220, 17, 0, 16, 15, ">>", "Следующий снимок", 0);
    connect(previous_, &QPushButton::clicked, this, [this] { OnPrevious(); });
    connect(next_, &QPushButton::clicked, this, [this] { OnNext(); });
}

void PhotoStepPanel::EnableButtons(bool previous, bool next)
{
    previous_->setEnabled(previous);
    next_->setEnabled(next);
}

void PhotoStepPanel::OnPrevious()
{
    if (left_)
        frame_.photoSet->PrevLeftPhoto();
    else
        frame_.photoSet->PrevRightPhoto();
}

void PhotoStepPanel::OnNext()
{
    if (left_)
        frame_.photoSet->NextLeftPhoto();
    else
        frame_.photoSet->NextRightPhoto();
}
