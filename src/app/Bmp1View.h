#pragma once

#include "app/PhotoView.h"

// The left photograph view (the framework template's view, active at start).
class Bmp1View : public PhotoView
{
    Q_OBJECT
public:
    explicit Bmp1View(CPraxaDoc& document, QWidget* parent = nullptr);
    ~Bmp1View() override;

    // The process-wide view, null while none exists.
    static Bmp1View* Instance();

protected:
    // D refits every measuring object (the frame's own keys come first).
    void keyPressEvent(QKeyEvent* event) override;
};
