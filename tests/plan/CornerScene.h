#pragma once

// The plan of the corner tools' tests (angle dimension, fillet): a plan scene
// of 20 pixels to the metre with the world origin in the middle of its
// canvas, the line panel open and recording, and lines put straight into the
// figures, 0.1 m wide so that a click on them picks them.
#include "PlanScene.h"
#include "common/PlanFigures.h"
#include "geometry/GeometryHelpers.h"
#include "plan/LinePanel.h"
#include "plan/Sline.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

class CornerPanel : public LinePanel
{
public:
    CornerPanel() { LinePanel::Register(this); }
    ~CornerPanel() override { LinePanel::Register(nullptr); }
    void EnableControl(LinePanelControl control, bool on) override { enabled[control] = on; }
    void ShowOffset(double) override {}
    void ShowRadius(double radius) override { radii.push_back(radius); }

    std::map<LinePanelControl, bool> enabled;
    std::vector<double> radii;
};

struct CornerScene : ::testing::Test
{
    PlanScene scene{20.0, 1, PointD(200.0, 150.0)};
    CornerPanel panel;

    Sline* AddLine(PointD begin, PointD end) { return planfigures::AddLine(scene.plan, begin, end); }
    Shape* Tool() { return scene.plan.ShapeBeingCreated(); }
};
