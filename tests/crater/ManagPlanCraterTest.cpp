#include "model/ManagPlan.h"

#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "crater/Voronka.h"
#include "geometry/GeometryHelpers.h"
#include "model/DimLine.h"
#include "model/Draw.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/PointMulti2.h"
#include "model/TsNode.h"
#include "model/ViewPort.h"
#include "model/XmlDoc.h"
#include "plan/Spline.h"
#include "platform/ScriptedUserService.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A photo set with one oriented photograph and the sides 3, 4, 5; a plan
// shown by the shell.
class ManagPlanTest : public ::testing::Test
{
protected:
    ManagPlanTest()
    {
        photos.sides[0] = 3.0;
        photos.sides[1] = 4.0;
        photos.sides[2] = 5.0;
        photos.At(0)->MainList().Add(new Orientir);
        shell.plan = &plan;
    }
    ~ManagPlanTest() override
    {
        Project().zAngRot = 0.0;
        plan.Clear();
        photos.At(0)->DeleteAllShapes();
    }

    Orientir* Triangle()
    {
        for (Shape* s : plan.NodeList())
            if (auto* o = dynamic_cast<Orientir*>(s))
                return o;
        return nullptr;
    }

    MapNode* AddNode(int number, Point3D p, int page1 = 1, int page2 = 2)
    {
        plan.AddStereoNode(p, number, page1, page2, nullptr, nullptr);
        return dynamic_cast<MapNode*>(plan.NodeList().back());
    }

    DimLine* AddDimLine(MapNode* a, MapNode* b, PointD offsetPoint)
    {
        auto* line = new DimLine;
        line->linkedBeginNode = a;
        line->linkedEndNode = b;
        line->onPlan = true;
        line->UpdatePlanLength();
        line->SetLegFromPoint(offsetPoint);
        plan.FigureList().PushBack(line);
        line->SetOwnerList(&plan.NodeList());
        return line;
    }

    ScriptedUserService user; // Undo and Redo tell when there is nothing to undo
    Registered<PhotoSet> photos;
    RecordingShell shell;
    ManagPlan plan{1};
};
} // namespace

TEST_F(ManagPlanTest, FigureCountsAndStationMarks)
{
    auto addSpline = [&](int number)
    {
        auto* spline = new Spline;
        spline->number = number;
        plan.FigureList().PushBack(spline);
    };
    EXPECT_EQ(plan.NextSplineNumber(), 1);
    addSpline(0);
    addSpline(3);
    EXPECT_EQ(plan.NextSplineNumber(), 4);

    auto* first = new Voronka;
    auto* second = new Voronka;
    plan.FigureList().PushBack(first);
    plan.FigureList().PushBack(second);
    Voronka elsewhere;
    EXPECT_EQ(plan.GetVoronkaNumber(second), 2);
    EXPECT_EQ(plan.GetVoronkaNumber(&elsewhere), 0);
    EXPECT_EQ(plan.LastFigure(), second);

    for (int n = 1; n <= 6; ++n)
    {
        auto* station = new TsNode;
        station->number = n;
        station->mark = 9;
        plan.NodeList().PushBack(station);
    }
    plan.MarkCameraStations(2, 5);
    for (Shape* s : plan.NodeList())
    {
        const auto* station = static_cast<TsNode*>(s);
        EXPECT_EQ(station->mark, station->number == 2 || station->number == 5 ? station->number : 0);
    }
}
