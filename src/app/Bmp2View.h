#pragma once

#include "app/PhotoView.h"

// The right photograph view.
class Bmp2View : public PhotoView
{
    Q_OBJECT
public:
    explicit Bmp2View(CPraxaDoc& document, QWidget* parent = nullptr);
    ~Bmp2View() override;

    // The process-wide view, null while none exists.
    static Bmp2View* Instance();
};
