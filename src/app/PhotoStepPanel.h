#pragma once

#include "app/ToolPanel.h"

// The small panel in a photograph view's bottom-right corner (templates 171
// and 172): "<<" and ">>" step the view through the loaded photographs,
// cyclic and skipping the one the other view shows. The frame enables the
// buttons one by one.
class PhotoStepPanel : public ToolPanel
{
    Q_OBJECT
public:
    // `left`: the panel of the left photograph view.
    PhotoStepPanel(CMainFrame& frame, bool left);

    void EnableButtons(bool previous, bool next);
    void OnPrevious();
    void OnNext();

    ImageButton* PreviousButton() const { return previous_; }
    ImageButton* NextButton() const { return next_; }

private:
    const bool left_;
    ImageButton* previous_ = nullptr;
    ImageButton* next_ = nullptr;
};
