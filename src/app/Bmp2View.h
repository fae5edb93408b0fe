#pragma once

#include "app/PhotoView.h"

// The right photograph view: Bmp1View with its own wheel and no panel placing.
class Bmp2View : public PhotoView
{
    Q_OBJECT
public:
    explicit Bmp2View(CPraxaDoc& document, QWidget* parent = nullptr);
    ~Bmp2View() override;

    // The process-wide view, null while none exists.
    static Bmp2View* Instance();

protected:
    // One wheel notch zooms the right photograph by two steps, as it always has.
    int WheelSteps() const override { return 2; }
    // The left view and the plan view keep the panels in place.
    bool PlacesPanelsOnResize() const override { return false; }
};
