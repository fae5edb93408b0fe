#pragma once

#include "model/EditShape.h"

// The crater wizard's pick: EditShape for craters only.
class EditVoronka : public EditShape
{
public:
    using EditShape::EditShape;

    void Hover(Graphics&, ViewPort&) override;
    void OnClick(ViewPort&) override;
};
