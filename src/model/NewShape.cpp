/*
 * Holds one unfinished shape and passes clicks, typed points, undo and redo on to it, answering
 * false or doing nothing while none is held. Finish ends the ownership, either by moving the
 * result into the list or by deleting it.
 */
#include "model/NewShape.h"

#include "model/BaseDraw.h"
#include "model/ShapeList.h"

NewShape::~NewShape() { delete shape; }

void NewShape::SetShape(Shape* s)
{
    // Setting the shape already held must not delete it.
    if (shape != s)
        delete shape;
    shape = s;
}

void NewShape::Hover(Graphics& g, ViewPort& vp)
{
    if (shape)
        shape->DrawCreating(g, vp);
}

void NewShape::OnClick(ViewPort& vp)
{
    if (shape)
        shape->OnClick(vp);
}

bool NewShape::AddTypedPoint(PointD p) { return shape && shape->AddTypedPoint(p); }

void NewShape::Finish()
{
    if (!shape)
        return;
    // Brings the flag that IsComplete reports up to date first.
    shape->UpdateComplete();
    if (shape->IsComplete())
    {
        if (shape->isTool)
        {
            for (Shape* result : shape->GetResults())
                list->PushBack(result);
            delete shape;
        }
        else
        {
            list->PushBack(shape);
        }
    }
    else
    {
        delete shape;
    }
    // The list may own the shape now; keeping the pointer would let the destructor delete it
    // again.
    shape = nullptr;
}

bool NewShape::UndoPoint() { return shape && shape->UndoPoint(); }

bool NewShape::RedoPoint() { return shape && shape->RedoPoint(); }

bool NewShape::IsBaseDraw() { return dynamic_cast<const BaseDraw*>(shape) != nullptr; }

bool NewShape::IsLinePickTool() { return shape && shape->IsLinePickTool(); }
