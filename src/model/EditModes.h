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
    ShapeList* list;  // not owned
};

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
    Shape* shape = nullptr;  // owned until Finish
};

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

// The plan's move and delete mode: at most one shape is picked, by a priority
// of kinds, and a hovered node or figure can be deleted.
class EditShapePlan : public EditShape
{
public:
    EditShapePlan(ShapeList* list, ShapeList* nodeList = nullptr) : EditShape(list), nodes(nodeList) {}

    void Hover(Graphics&, ViewPort&) override;
    void OnClick(ViewPort&) override;
    bool DeleteSelected() override;

    void SetNodeList(ShapeList* nodeList) { nodes = nodeList; }

private:
    ShapeList* nodes;  // the plan's nodes, not owned; null on a photograph
};

// The crater wizard's pick: EditShape for craters only.
class EditVoronka : public EditShape
{
public:
    using EditShape::EditShape;

    void Hover(Graphics&, ViewPort&) override;
    void OnClick(ViewPort&) override;
};
