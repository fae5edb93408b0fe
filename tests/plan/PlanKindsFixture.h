#pragma once

// A plan of measuring object 1 as the plan view shows it: the document's
// current plan, a view of 20 pixels to the metre with the world origin at the
// device point (200, 200), and a 400 x 400 picture the plan is painted into.
// The helpers do what the view does with the mouse: move (the view's mouse
// point), paint (the current mode's hover pass, then the figures), click (the
// current mode's click).
#include "common/RecordingShell.h"
#include "common/ScopedProject.h"
#include "model/Draw.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/Matrix.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <optional>

class PlanKindsFixture : public ::testing::Test
{
protected:
    static constexpr double kScale = 20.0; // pixels per metre

    PlanKindsFixture() : image(400, 400, QImage::Format_ARGB32)
    {
        shell.plan = &plan;
        shell.planNodes = &plan.NodeList();
        shell.planFigures = &plan.FigureList();
        vp.InitMatrix();
        vp.Resize(400, 400);
        vp.matrix = Matrix(float(kScale), 0.0f, 0.0f, float(kScale), 200.0f, 200.0f);
        image.fill(Qt::white);
    }
    ~PlanKindsFixture() override { plan.Clear(); }

    static PointD Device(PointD world) { return PointD(kScale * world.x + 200.0, 200.0 - kScale * world.y); }
    void MouseAt(double x, double y) { vp.SetMousePoint(Device(PointD(x, y))); }

    void Paint()
    {
        image.fill(Qt::white);
        Graphics g(&image);
        plan.PaintPlan(g, vp);
    }
    // A hover pass without a picture, as the view's paint makes one.
    void Hover()
    {
        Graphics g(static_cast<QPaintDevice*>(nullptr));
        if (plan.CurrentMode())
            plan.CurrentMode()->Hover(g, vp);
    }
    void MoveTo(double x, double y)
    {
        MouseAt(x, y);
        Paint();
    }
    void ClickAt(double x, double y)
    {
        MoveTo(x, y);
        plan.CurrentMode()->OnClick(vp);
    }
    // Whether something other than white was painted within r pixels of the
    // world point.
    bool InkNear(PointD world, int r = 1) const
    {
        const PointD d = Device(world);
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
            {
                const int x = int(std::lround(d.x)) + dx, y = int(std::lround(d.y)) + dy;
                if (x >= 0 && y >= 0 && x < image.width() && y < image.height()
                    && image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
            }
        return false;
    }
    bool InkAnywhere() const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    }

    // A stereo point of the plan (of photographs 1 and 2) and a mono point of
    // photograph 3, with photograph nodes of their own.
    MapNode* AddStereoNode(int number, PointD at)
    {
        MapNode& first = photoNodes.emplace_back();
        MapNode& second = photoNodes.emplace_back();
        plan.AddStereoNode(Point3D{at.x, at.y, 0.5}, number, 1, 2, &first, &second);
        return dynamic_cast<MapNode*>(plan.NodeList().back());
    }
    MapNodeMono* AddMonoNode(int number, PointD at)
    {
        MapNodeMono& source = monoSources.emplace_back();
        source.number = number;
        plan.AddMonoNode(Point3D{at.x, at.y, 0.0}, 3, &source);
        return dynamic_cast<MapNodeMono*>(plan.NodeList().back());
    }

    // The plan's "Plan" stream text of its figures.
    std::string PlanText()
    {
        XmlDoc doc;
        doc.CreateRoot("name");
        plan.SaveXml(doc);
        return doc.ToString();
    }

    ScopedProject project;
    RecordingShell shell;
    ManagPlan plan{1};
    ViewPort vp;
    QImage image;
    std::deque<MapNode> photoNodes;
    std::deque<MapNodeMono> monoSources;
};
