#pragma once

#include "model/Draw.h"

// Creation of one shape: every event goes to the shape being created.
class NewShape : public Draw
{
public:
    using Draw::Draw;
    ~NewShape() override;

    void Hover(Graphics&, ViewPort&) override;
    void OnClick(ViewPort&) override;
    bool AddTypedPoint(PointD) override;
    // A complete shape joins the list (a tool hands over its results and is
    // deleted); an incomplete one is deleted. The mode holds no shape after.
    void Finish() override;
    bool UndoPoint() override;
    bool RedoPoint() override;
    bool IsBaseDraw() override;
    bool IsLinePickTool() override;

    // Takes ownership; a shape still held is deleted first.
    void SetShape(Shape* s);
    Shape* GetShape() const { return shape; }

private:
    Shape* shape = nullptr; // owned until Finish
};
