// The stereo road without a window: two photographs of a synthetic scene, the
// first click traces the guide line on the other photograph, the second puts
// the measured point on the plan shown.
#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "model/BmpRect.h"
#include "model/DimLine.h"
#include "model/LineView.h"
#include "model/Manag.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/XmlDoc.h"
#include "photogrammetry/StereoPlacement.h"
#include "photomath/Vector3.h"
#include "settings/ProjectSettings.h"
#include "StereoPairFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
class StereoShell : public RecordingShell
{
public:
    void SetInfoText(ShellView v, const std::string& text) override { info[v == ShellView::Right ? 1 : 0] = text; }
    void ShowCoordinates(ShellView v, bool on) override
    {
        calls.push_back(std::string("ShowCoordinates ") + Name(v) + (on ? " on" : " off"));
    }
    // The plan of the photograph's measuring object is the test's one plan;
    // the photograph the point was asked for is kept.
    void AddStereoNode(Manag& photo, const Point3D& point, int number, int page1, int page2, MapNode& node,
                       MapNode& partner) override
    {
        addedFor = &photo;
        if (plan)
            plan->AddStereoNode(point, number, page1, page2, &node, &partner);
    }
    std::string info[2];
    const Manag* addedFor = nullptr;
};

void Orient(Manag& m, const FittedPhoto& photo, int number)
{
    m.orientation = photo.orientation;
    m.currentPose = photo.pose;
    m.photoNumber = number;
    m.Photo().SetSize(6000.0, 4000.0);
    m.MainList().Add(new Orientir);
}

MapNode* PlaceNode(Manag& on, Manag& partner, int number, const Point3D& mark)
{
    auto* node = new MapNode;
    node->SetNumberOnPhoto(number, &partner.MainList(), on.photoNumber);
    node->position = PointD(mark.x, mark.y);
    on.MainList().Add(node);
    return node;
}

double DistanceToGuide(const Manag& m, int number, PointD p, std::size_t& segments)
{
    double best = std::numeric_limits<double>::infinity();
    segments = 0;
    for (Shape* s : m.MainList())
    {
        auto* line = dynamic_cast<LineView*>(s);
        if (!line || line->nodeNumber != number)
            continue;
        ++segments;
        const DimPoint& a = line->GetPointVector()[0];
        const DimPoint& b = line->GetPointVector()[1];
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::fmax(0.0, std::fmin(1.0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2)) : 0;
        best = std::fmin(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
}
} // namespace

TEST(StereoPlacementTest, GuideLineThenPlanNodeOfTheKnownPoint)
{
    StereoPairFixture f;
    ASSERT_TRUE(f.ok);
    Registered<PhotoSet> photos;
    Manag& left = *photos.At(0);
    Manag& right = *photos.At(1);
    Orient(left, f.left, 1);
    Orient(right, f.right, 2);
    ManagPlan plan(1);
    StereoShell shell;
    shell.left = &left;
    shell.right = &right;
    shell.plan = &plan;
    ProjectSettings& project = Project();
    project.b3dcoord = true;
    project.iRadio3d = 2;

    const Point3D pole = MakePoint(1.5, 2.5, 0.8);
    Point3D markLeft, markRight;
    ASSERT_TRUE(f.scene.Mark(f.left.shot, pole, markLeft));
    ASSERT_TRUE(f.scene.Mark(f.right.shot, pole, markRight));

    // First click, on the left photograph: the guide line on the right one.
    MapNode* leftNode = PlaceNode(left, right, 1, markLeft);
    PlaceStereoNode(1);
    std::size_t segments = 0;
    EXPECT_LT(DistanceToGuide(right, 1, PointD(markRight.x, markRight.y), segments), 1.0);
    EXPECT_GT(segments, 20u);
    const auto* first = dynamic_cast<LineView*>(*std::next(right.MainList().begin()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetPointVector()[0], first->GetPointVector()[1]); // zero-length start
    EXPECT_EQ(first->g, 255);                                          // green: none there before
    EXPECT_TRUE(plan.NodeList().empty());
    EXPECT_EQ(shell.Count("RedrawView Left"), 1);
    // Traced again while the right photograph holds a guide: grey this time.
    PlaceStereoNode(1);
    EXPECT_EQ(dynamic_cast<LineView*>(right.MainList().back())->r, 50);
    right.RemoveLineView(1);
    PlaceStereoNode(1);
    EXPECT_EQ(shell.Count("RedrawView Right"), 3);

    // The cursor readout on the right photograph at the true mark.
    UpdateStereoCursorInfoRight(PointD(markRight.x, markRight.y), 1);
    EXPECT_EQ(shell.info[1], "2   0.000");
    shell.info[0] = "kept";
    UpdateStereoCursorInfoLeft(PointD(markLeft.x, markLeft.y), 1); // node 1 is not on the right yet
    EXPECT_EQ(shell.info[0], "kept");

    // Second click, on the right photograph (the view removed the guide first).
    right.RemoveLineView(1);
    MapNode* rightNode = PlaceNode(right, left, 1, markRight);
    PlaceStereoNode(1);
    EXPECT_EQ(shell.addedFor, &left) << "on the plan of the left photograph's measuring object";
    ASSERT_EQ(plan.NodeList().size(), 1u);
    auto* planNode = dynamic_cast<MapNode*>(plan.NodeList().front());
    ASSERT_NE(planNode, nullptr);
    EXPECT_LT(vec3::Distance(planNode->point3D, pole), 1e-3);
    EXPECT_EQ(planNode->number, 1);
    EXPECT_EQ(planNode->page1, 1);
    EXPECT_EQ(planNode->page2, 2);
    EXPECT_EQ(planNode->linkedBeginNode, leftNode);
    EXPECT_EQ(planNode->linkedEndNode, rightNode);
    EXPECT_TRUE(planNode->onPlan);
    for (const MapNode* node : {leftNode, rightNode})
    {
        EXPECT_LT(std::fabs(node->residual), 1e-3);
        EXPECT_GT(node->baseRatio, 0.1);
    }
    EXPECT_EQ(leftNode->residual, rightNode->residual);
    EXPECT_EQ(shell.Count("ShowCoordinates Right on"), 1);
    EXPECT_EQ(shell.Count("ShowCoordinates Left off"), 1);
    EXPECT_EQ(shell.Count("ShowCoordinates Plan off"), 1);
    EXPECT_EQ(shell.Count("RedrawView Plan"), 1);

    // A second point, and the dimension line between the two on the left
    // photograph measures their distance in space.
    const Point3D ground = MakePoint(-0.5, 1.0, 0.0);
    Point3D groundLeft, groundRight;
    ASSERT_TRUE(f.scene.Mark(f.left.shot, ground, groundLeft));
    ASSERT_TRUE(f.scene.Mark(f.right.shot, ground, groundRight));
    MapNode* secondLeft = PlaceNode(left, right, 2, groundLeft);
    PlaceStereoNode(2);
    right.RemoveLineView(2);
    PlaceNode(right, left, 2, groundRight);
    PlaceStereoNode(2);
    ASSERT_EQ(plan.NodeList().size(), 2u);
    auto* line = new DimLine;
    line->linkedBeginNode = leftNode;
    line->linkedEndNode = secondLeft;
    left.MainList().Add(line);
    line->UpdateLength();
    EXPECT_NEAR(line->GetLength(), vec3::Distance(pole, ground), 2e-3);
    EXPECT_EQ(line->GetLabel(), FormatNumber(vec3::Distance(pole, ground), 2));

    project.b3dcoord = false;
    project.iRadio3d = 1;
    plan.Clear();
    left.DeleteAllShapes();
    right.DeleteAllShapes();
}

TEST(StereoPlacementTest, NothingWithoutTheNodeOrWithoutAPicture)
{
    StereoPairFixture f;
    ASSERT_TRUE(f.ok);
    Registered<PhotoSet> photos;
    Manag& left = *photos.At(0);
    Manag& right = *photos.At(1);
    Orient(left, f.left, 1);
    Orient(right, f.right, 2);
    right.Photo().SetSize(0.0, 0.0); // the other photograph has no picture
    StereoShell shell;
    shell.left = &left;
    shell.right = &right;

    PlaceStereoNode(1); // no node 1 anywhere
    PlaceNode(left, right, 1, MakePoint(3000.0, 2000.0, 0.0));
    PlaceStereoNode(1); // used to scan with a step of zero for ever
    EXPECT_FALSE(right.HasLineView());
    left.DeleteAllShapes();
    right.DeleteAllShapes();
}
