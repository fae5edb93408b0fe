#pragma once

// A plan shown in a plan view as the line and area tests drive it: a plan of
// measuring object 1 with its triangle (sides 3, 4, 5), the shell answering
// with that plan, a view port of `scale` pixels per metre whose world origin
// is device (50, 250) unless given, and a white canvas the plan paints on. Mouse moves
// paint the plan (the hover pass runs, the snap searches with it), clicks go
// to the plan's current edit mode, and a figure that a click completes is
// finished as the plan view does: the tool ends, the plan records an undo
// step and the same tool starts again.
#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "common/ScopedProject.h"
#include "model/Draw.h"
#include "model/EditShapePlan.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/Matrix.h"
#include "platform/ScriptedUserService.h"

#include <QColor>
#include <QImage>

#include <string>

class PlanScene
{
public:
    explicit PlanScene(double scale = 20.0, int orientNumber = 1, PointD originDevice = PointD(50.0, 250.0))
        : plan(orientNumber), scale(scale), origin(originDevice)
    {
        photos.sides[0] = 3.0;
        photos.sides[1] = 4.0;
        photos.sides[2] = 5.0;
        photos.At(0)->MainList().Add(new Orientir);
        plan.EnsureOrientir();
        Show(plan);
        vp.InitMatrix();
        vp.Resize(image.width(), image.height());
        vp.matrix = Matrix(float(scale), 0.0f, 0.0f, float(scale), float(origin.x), float(origin.y));
    }
    ~PlanScene()
    {
        plan.EndTool();
        plan.Clear();
        photos.At(0)->DeleteAllShapes();
    }
    PlanScene(const PlanScene&) = delete;
    PlanScene& operator=(const PlanScene&) = delete;

    void Show(ManagPlan& shown)
    {
        shell.plan = &shown;
        shell.planNodes = &shown.NodeList();
        shell.planFigures = &shown.FigureList();
    }

    // ---- nodes ----
    MapNode* Stereo(int number, double x, double y, ManagPlan* on = nullptr)
    {
        ManagPlan& p = on ? *on : plan;
        p.AddStereoNode(Point3D{x, y, 0.5}, number, 1, 2, nullptr, nullptr);
        return dynamic_cast<MapNode*>(p.NodeList().back());
    }
    MapNodeMono* Mono(int number, int photo, double x, double y)
    {
        auto* node = new MapNodeMono;
        node->SetPoint3D(Point3D{x, y, 0.0});
        node->SetNumberAndPhoto(number, photo);
        node->SetOwnerList(&plan.NodeList());
        node->SetOnPlan();
        plan.NodeList().PushBack(node);
        return node;
    }
    static MapNode* Vertex(ManagPlan& p, int number) { return p.FindOrientir()->GetVertex(number); }
    MapNode* Vertex(int number) { return Vertex(plan, number); }

    // ---- the view ----
    PointD Device(PointD world) const { return PointD(scale * world.x + origin.x, -scale * world.y + origin.y); }
    void Paint()
    {
        image.fill(Qt::white);
        Graphics g(&image);
        plan.PaintPlan(g, vp);
    }
    void MoveTo(double x, double y)
    {
        vp.SetMousePoint(Device(PointD(x, y)));
        Paint();
    }
    // The tool of a toolMode, started on the plan as the shell starts it.
    void Start(int kind)
    {
        shell.toolMode = kind;
        plan.StartNewShape(kind);
        if (Shape* s = plan.ShapeBeingCreated())
            s->onPlan = true;
    }
    void StartMove()
    {
        plan.EndTool();
        shell.toolMode = 15;
        plan.SetCurrentMode(plan.EditShapePlanMode());
    }
    // A mouse move to the point, then a click there.
    void Click(double x, double y)
    {
        MoveTo(x, y);
        if (shell.toolMode == 15)
        {
            plan.CurrentMode()->OnClick(vp);
            return;
        }
        Shape* shape = plan.ShapeBeingCreated();
        if (!shape)
            return;
        plan.CurrentMode()->OnClick(vp);
        if (shape->IsComplete())
            Restart();
    }
    void Restart()
    {
        plan.EndTool();
        plan.CommitUndo();
        Start(shell.toolMode);
    }
    // Esc: the tool ends, nothing recorded.
    void LeaveTool()
    {
        plan.EndTool();
        shell.toolMode = 0;
    }

    QColor PixelAt(double x, double y) const
    {
        const PointD d = Device(PointD(x, y));
        return image.pixelColor(int(d.x), int(d.y));
    }
    QColor PixelAtDevice(int x, int y) const { return image.pixelColor(x, y); }

    template <class T>
    T* Figure(std::size_t index)
    {
        if (index >= plan.FigureList().size())
            return nullptr;
        return dynamic_cast<T*>(*std::next(plan.FigureList().begin(), long(index)));
    }

    ScopedProject project;
    RecordingShell shell;
    ScriptedUserService user;
    Registered<PhotoSet> photos;
    ManagPlan plan;
    double scale;
    PointD origin; // device point of the world origin
    ViewPort vp;
    QImage image{400, 300, QImage::Format_ARGB32};
};
