#pragma once

#include "model/Draw.h"

// Hover and clicks go to every shape of a photograph's list.
class EditShape : public Draw
{
public:
    using Draw::Draw;

    void Hover(Graphics&, ViewPort&) override;
    void OnClick(ViewPort&) override;
    // Abandons drags in progress and hides the residuals of both photographs.
    void Finish() override;
};
