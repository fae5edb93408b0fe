#pragma once

#include "geometry/PointD.h"

class Graphics;
class Shape;
class ShapeList;
class ViewPort;

// The edit modes: a view hands its surface's events to the current mode of
// the manager it shows. Draw is the idle mode and the base of the others.
class Draw
{
public:
    explicit Draw(ShapeList* list) : list(list) {}
    virtual ~Draw() = default;
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    virtual void Hover(Graphics&, ViewPort&) {}
    virtual void OnClick(ViewPort&) {}
    virtual bool AddTypedPoint(PointD) { return false; }
    virtual bool DeleteSelected() { return false; }
    virtual void Finish() {}
    virtual bool UndoPoint() { return false; }
    virtual bool RedoPoint() { return false; }
    virtual bool IsBaseDraw() { return false; }
    virtual bool IsLinePickTool() { return false; }

    ShapeList* List() const { return list; }
    void SetList(ShapeList* modeList) { list = modeList; }

protected:
    ShapeList* list; // not owned
};
