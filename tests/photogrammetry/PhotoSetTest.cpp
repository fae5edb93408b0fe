/*
 * Checks how a set of photographs keeps its list, its numbering and the two photograph views in
 * step. The fixture holds a set that starts with two entries and a shell that records what it is
 * told. A test adds generated pictures, orients some of them, calls an operation on the set, then
 * reads the order, the numbers and the shell's views and calls. Tests write the shell's views
 * directly to choose a starting point. One test uses a shell that records points instead, to
 * compare positions computed from a synthetic stereo pair with a known point in space.
 */
#include "model/PhotoSet.h"

#include "common/PictureFiles.h"
#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "model/BmpRect.h"
#include "model/Draw.h"
#include "model/EditShapePlan.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeOrient.h"
#include "model/NewShape.h"
#include "model/Orientir.h"
#include "model/OrientLine.h"
#include "model/ShapeList.h"
#include "StereoPairFixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace testpictures;

namespace
{

// googletest builds a new fixture for each test, so photographs, recorded calls and temporary
// files do not carry over from one test to the next.
class PhotoSetTest : public ::testing::Test
{
protected:
    PhotoSetTest()
    {
        // The views are pointed by hand at the two starting entries, so a test begins with
        // position 0 on the left and position 1 on the right.
        shell.left = set.At(0);
        shell.right = set.At(1);
    }
    ~PhotoSetTest() override
    {
        // This body runs before the members are destroyed. Nodes made in the tests hold the
        // address of the partner's MainList, so the shapes go while all those lists still exist.
        for (std::size_t i = 0; i < set.Count(); ++i)
            set.At(i)->DeleteAllShapes();
    }

    std::string Picture(const std::string& name)
    {
        // The bytes are PNG whatever the name says, and a repeated name overwrites the earlier
        // file. The file lasts as long as the fixture's temporary directory.
        const std::string path = (dir.path() + "/").toStdString() + name;
        WriteFile(path, Encode(Quadrants(8, 6), "PNG"));
        return path;
    }

    // Photographs "a", "b", ... appended after the two the set starts with.
    void AddPhotos(int count)
    {
        // A failed ASSERT leaves this helper but not the calling test, which would go on with
        // fewer photographs than it asked for.
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(set.AddPhoto(Picture(std::string(1, char('a' + i)) + ".png")));
    }

    static void Orient(Manag& m, double stationX, double stationY)
    {
        // The presence of an Orientir is what makes a photograph count as oriented here. It is
        // added once, so a second call just moves the station.
        if (!m.FindOrientir())
            m.MainList().Add(new Orientir);
        m.currentPose.camera.x = stationX;
        m.currentPose.camera.y = stationY;
    }

    int PositionOf(const Manag* m) const
    {
        for (std::size_t i = 0; i < set.Count(); ++i)
            if (set.At(i) == m)
                return static_cast<int>(i);
        return -1;
    }

    QTemporaryDir dir;
    RecordingShell shell;
    Registered<PhotoSet> set;
};

} // namespace

// With two entries, a step from either view would land on the photograph the other view shows, so
// there is nowhere to go.
TEST_F(PhotoSetTest, WithTwoPhotographsTheStepsDoNothingAndTheButtonsAreOff)
{
    set.NextLeftPhoto();
    set.PrevRightPhoto();
    EXPECT_EQ(shell.left, set.At(0));
    EXPECT_EQ(shell.right, set.At(1));
    set.UpdateNavButtons();
    for (bool on : shell.stepButtons)
        EXPECT_FALSE(on);
}

// Stepping wraps around the ends of the list. Adding a photograph puts it into the right view and
// switches the step buttons on once there are three.
TEST_F(PhotoSetTest, StepsPassOverThePhotographTheOtherViewShows)
{
    AddPhotos(1); // A, B, C with C in the right view
    Manag* a = set.At(0);
    Manag* b = set.At(1);
    Manag* c = set.At(2);
    ASSERT_EQ(shell.right, c);
    for (bool on : shell.stepButtons)
        EXPECT_TRUE(on);

    set.PrevLeftPhoto(); // before A comes C, which the right view shows
    EXPECT_EQ(shell.left, b);
    // Written to the shell directly while the set last moved to B. From B the next step would skip
    // C and give A, so reaching B proves that stepping starts from the shell's view.
    shell.left = a;
    set.NextLeftPhoto();
    EXPECT_EQ(shell.left, b);
    set.NextRightPhoto(); // after C comes A, then B, which the left view shows
    EXPECT_EQ(shell.right, a);
    EXPECT_GE(shell.Count("RedrawIfNodes Left"), 1);
}

// A rejected file must leave no trace: neither the count, nor the right view, nor the recorded
// calls change. Both unreadable text and a file of zero bytes are tried under a picture's
// extension.
TEST_F(PhotoSetTest, FileThatIsNotAPictureAddsNoPhotograph)
{
    const std::string notes = (dir.path() + "/notes.jpg").toStdString();
    const std::string empty = (dir.path() + "/empty.jpg").toStdString();
    WriteFile(notes, QByteArray("text"));
    WriteFile(empty, QByteArray());
    EXPECT_FALSE(set.AddPhoto(notes));
    EXPECT_FALSE(set.AddPhoto(empty));
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_EQ(shell.right, set.At(1));
    EXPECT_TRUE(shell.calls.empty());

    const std::string good = Picture("good.png");
    EXPECT_TRUE(set.AddPhoto(good));
    EXPECT_EQ(set.Count(), 3u);
    EXPECT_EQ(shell.right, set.At(2));
    EXPECT_TRUE(set.IsLoaded(good));
    EXPECT_EQ(set.At(2)->Photo().Title(), "good.png");
    EXPECT_EQ(set.At(2)->Photo().vecEnd, PointD(0, 100));
}

TEST_F(PhotoSetTest, OrientedPhotographsAreNumberedInListOrder)
{
    AddPhotos(2);
    Orient(*set.At(1), 1, 1);
    Orient(*set.At(3), 1, 1);
    // Numbering counts oriented entries from 1, and 0 is the answer for a photograph that is not
    // oriented.
    EXPECT_EQ(set.OrientedIndexOf(set.At(0)), 0);
    EXPECT_EQ(set.OrientedIndexOf(set.At(1)), 1);
    EXPECT_EQ(set.OrientedIndexOf(set.At(3)), 2); // a non-oriented one stands between
    EXPECT_EQ(set.GetOrientirMarks(), (std::vector<std::string>{"", "+", "", "+"}));
    // The owner is found by the address of its list, so an entry without orientation is found too.
    EXPECT_EQ(set.FindByShapeList(&set.At(2)->MainList()), set.At(2));
}

TEST_F(PhotoSetTest, ReorderingGoesAnticlockwiseAroundTheTriangleFromPlusY)
{
    AddPhotos(2);
    // Measured anticlockwise from +Y about the origin, these stations lie at 315, 225, 135 and 45
    // degrees, so the sorted order is the exact reverse of the list.
    const PointD stations[] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    Manag* managers[4];
    for (int i = 0; i < 4; ++i)
    {
        // Pointers are kept because positions stop identifying photographs once the set is
        // reordered.
        managers[i] = set.At(static_cast<std::size_t>(i));
        Orient(*managers[i], stations[i].x, stations[i].y);
    }
    set.ReorderByStation();
    EXPECT_EQ(set.At(0), managers[3]); // (-1, 1)
    EXPECT_EQ(set.At(1), managers[2]); // (-1, -1)
    EXPECT_EQ(set.At(2), managers[1]); // (1, -1)
    EXPECT_EQ(set.At(3), managers[0]); // (1, 1)
    // Numbers are rewritten from the new positions, starting at 1, and the views go back to the
    // first two entries.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(set.At(static_cast<std::size_t>(i))->photoNumber, i + 1);
    EXPECT_FALSE(set.orderUnchanged);
    EXPECT_EQ(shell.left, set.At(0));
    EXPECT_EQ(shell.right, set.At(1));
}

// Ties are not stable at positive x: each call swaps the two, so a second call restores the order.
// At negative x the order holds.
TEST_F(PhotoSetTest, EqualStationsSwapOnTheRightSideAndStayOnTheLeft)
{
    Manag* first = set.At(0);
    Manag* second = set.At(1);
    Orient(*first, 1, 1);
    Orient(*second, 1, 1);
    set.ReorderByStation();
    EXPECT_EQ(set.At(0), second);
    set.ReorderByStation();
    EXPECT_EQ(set.At(0), first);

    // Two swaps have put first back at position 0, so finding it there after this call means
    // nothing moved.
    Orient(*first, -1, 1);
    Orient(*second, -1, 1);
    set.ReorderByStation();
    EXPECT_EQ(set.At(0), first);
}

// Without an oriented photograph there is nothing to sort by, so the new entry also keeps -1, the
// value of a photograph without a number.
TEST_F(PhotoSetTest, ReorderingWithoutOrientedPhotographsChangesNothing)
{
    AddPhotos(1);
    Manag* third = set.At(2);
    set.ReorderByStation();
    EXPECT_EQ(set.At(2), third);
    EXPECT_EQ(third->photoNumber, -1);
    EXPECT_TRUE(set.orderUnchanged);
}

// The set does not shrink below two entries. The removed manager is reused as an empty second
// entry, loses its number and moves to the right view, while the survivor takes the left.
TEST_F(PhotoSetTest, RemovingTheLeftOfTwoKeepsItsEmptiedManagerSecondOnTheRight)
{
    Manag* left = set.At(0);
    Manag* other = set.At(1);
    left->photoNumber = 1;
    set.RemovePhoto(0);
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_EQ(set.At(0), other);
    EXPECT_EQ(set.At(1), left);
    EXPECT_EQ(shell.left, other);
    EXPECT_EQ(shell.right, left);
    EXPECT_EQ(left->photoNumber, -1);
    EXPECT_EQ(shell.Count("SwapViewManags"), 1);
    EXPECT_EQ(shell.Count("RemoveCameraStation"), 1);
}

TEST_F(PhotoSetTest, RemovalNeverLeavesAViewOnTheRemovedPhotograph)
{
    // All positions refer to the list before the removal. In the first row, removing 0 sends the
    // left view to 1, which the right view was showing, so the right view moves on to 2.
    struct Row
    {
        const char* name;
        int count; // photographs in the set
        int left;  // positions the views show
        int right;
        int removed;
        int newLeft; // positions, before the removal, of what the views show after
        int newRight;
    };
    const Row rows[] = {
        {"left first, right second", 4, 0, 1, 0, 1, 2},
        {"left moves to the next", 4, 1, 3, 1, 2, 3},
        {"left was the last: wraps past the right view", 3, 2, 0, 2, 1, 0},
        {"right moves to the one before", 4, 0, 3, 3, 0, 2},
        {"right was the first, left after it: wraps to the last", 3, 1, 0, 0, 1, 2},
        {"neither view showed it, but it stood before the right", 4, 0, 2, 1, 0, 3},
    };
    for (const Row& row : rows)
    {
        // Each row needs its own shell and set, since a removal changes both the list and the
        // views.
        RecordingShell rowShell;
        Registered<PhotoSet> rowSet;
        for (int i = 2; i < row.count; ++i)
            ASSERT_TRUE(rowSet.AddPhoto(Picture("p" + std::to_string(i) + ".png")));
        // After the removal these pointers are just compared, not followed, because one of them
        // belongs to the removed photograph.
        std::vector<Manag*> before;
        for (std::size_t i = 0; i < rowSet.Count(); ++i)
            before.push_back(rowSet.At(i));
        rowShell.left = before[static_cast<std::size_t>(row.left)];
        rowShell.right = before[static_cast<std::size_t>(row.right)];
        rowSet.RemovePhoto(static_cast<std::size_t>(row.removed));
        EXPECT_EQ(rowSet.Count(), static_cast<std::size_t>(row.count - 1)) << row.name;
        EXPECT_EQ(rowShell.left, before[static_cast<std::size_t>(row.newLeft)]) << row.name;
        EXPECT_EQ(rowShell.right, before[static_cast<std::size_t>(row.newRight)]) << row.name;
        // The entries the set remembers must agree with what the shell shows, or later selections
        // would start from the wrong photograph.
        EXPECT_EQ(rowSet.LeftEntry()->get(), rowShell.left) << row.name;
        EXPECT_EQ(rowSet.RightEntry()->get(), rowShell.right) << row.name;
    }
}

TEST_F(PhotoSetTest, ShowPhotoBringsANumberIntoAViewOrGivesNone)
{
    AddPhotos(1);
    // Lookup goes by photoNumber, not by position, so the numbers have to be given before anything
    // can be found.
    set.At(0)->photoNumber = 1;
    set.At(1)->photoNumber = 2;
    set.At(2)->photoNumber = 3;
    shell.left = set.At(1);
    shell.right = set.At(2);
    EXPECT_EQ(set.ShowPhoto(3), ShellView::Right);
    EXPECT_EQ(set.ShowPhoto(9), ShellView::None);
    // Number 1 is in neither view, so its photograph is brought into the left one, which also
    // becomes active. A number already on view just reports its side.
    EXPECT_EQ(set.ShowPhoto(1), ShellView::Left);
    EXPECT_EQ(shell.left, set.At(0));
    EXPECT_EQ(shell.activeView, ShellView::Left);

    set.ShowPhotoPair(3, 2); // the lower number on the left
    EXPECT_EQ(shell.left, set.At(1));
    EXPECT_EQ(shell.right, set.At(2));
}

TEST_F(PhotoSetTest, DescriptionJoinsTheOrientedTitlesWithTheCameraOfTheFirst)
{
    EXPECT_EQ(set.DescribePhotos(), "");
    AddPhotos(2);
    Orient(*set.At(2), 1, 1);
    Orient(*set.At(3), 1, 1);
    // The first entry has no picture: titles only.
    EXPECT_EQ(set.DescribePhotos(), "a.png, b.png");

    // The camera part comes from entry 0 even though that entry is not oriented, so its own title
    // stays out of the list. Its three camera fields are blank here, which leaves the bare
    // separators.
    ASSERT_TRUE(set.At(0)->Photo().LoadPhotoFile(Picture("first.png")));
    EXPECT_EQ(set.DescribePhotos(), ", , ;  a.png, b.png");
}

TEST_F(PhotoSetTest, ChosenCandidatesFollowTheOrientedPhotographs)
{
    AddPhotos(1);
    Orient(*set.At(0), 1, 1);
    Orient(*set.At(2), 1, 1);
    // The second entry is not oriented and takes no value: 7 goes to the first entry, and the
    // third keeps this 4.
    set.At(2)->orientation.chosenIndex = 4;
    set.SetChosenCandidates({7}); // fewer values: the rest keep theirs
    EXPECT_EQ(set.GetChosenCandidates(), (std::vector<int>{7, 4}));
}

TEST_F(PhotoSetTest, NodeDisplayReachesThePartnerAndThePlanNode)
{
    Manag& left = *set.At(0);
    Manag& right = *set.At(1);
    // The numbers run against the sides, so the plan node's pages 1 and 2 name the right
    // photograph first. The match must not depend on which side the changed node is on.
    left.photoNumber = 2;
    right.photoNumber = 1;
    auto addNode = [](Manag& m, Manag& partner)
    {
        auto* node = new MapNode;
        node->SetNumberOnPhoto(5, &partner.MainList(), 1);
        m.MainList().Add(node);
        return node;
    };
    MapNode* node = addNode(left, right);
    MapNode* partner = addNode(right, left);
    ShapeList planNodes;
    // The shell gets the address of a local list, which therefore has to outlive the propagation
    // call.
    shell.planNodes = &planNodes;
    auto* planNode = new MapNode;
    planNode->number = 5;
    planNode->page1 = 1;
    planNode->page2 = 2;
    planNodes.Add(planNode);

    node->bShowNomer = false;
    node->bShowInfo = true;
    node->str2 = "столб";
    set.PropagateNodeDisplay(*node);
    for (MapNode* target : {partner, planNode})
    {
        EXPECT_FALSE(target->bShowNomer);
        EXPECT_TRUE(target->bShowInfo);
        EXPECT_EQ(target->str2, "столб");
    }
    planNodes.Clear();
}

TEST_F(PhotoSetTest, PhotoStreamsGoToTheFirstTheLastOrANewEntry)
{
    // This manager stands outside the set and serves just to produce the text. The rotation of -1
    // shows later that the content was really read into the new entry.
    Manag source;
    source.name = "IMG_7.JPG*1700000000";
    source.rotCount = -1;
    const std::string text = source.SaveXml();
    ASSERT_FALSE(text.empty());

    std::string name;
    EXPECT_EQ(set.LoadPhotoXml(text, 1, name), set.At(0));
    EXPECT_EQ(name, "IMG_7.JPG*1700000000");
    EXPECT_EQ(set.LoadPhotoXml(text, 2, name), set.At(1));
    // With two entries in the set, 1 and 2 fill existing ones, while 3 appends. The name comes
    // back through the last argument.
    Manag* added = set.LoadPhotoXml(text, 3, name);
    ASSERT_EQ(set.Count(), 3u);
    EXPECT_EQ(added, set.At(2));
    EXPECT_EQ(added->rotCount, -1);
}

namespace
{

// Records where the plan was asked to put the stereo and mono points.
class PlanPointShell : public RecordingShell
{
public:
    void MoveStereoNode(Manag&, MapNode& node, MapNode&, const Point3D& p) override
    {
        moved.push_back({node.number, p});
    }
    void AddStereoNode(Manag&, const Point3D& p, int number, int, int, MapNode&, MapNode&) override
    {
        added.push_back({number, p});
    }
    // Logged in the inherited list of calls, so that Count can find it.
    void UpdateCameraStation(Manag&) override { calls.push_back("UpdateCameraStation"); }
    std::vector<std::pair<int, Point3D>> moved, added;
};

} // namespace

TEST(PhotoSetPlanNodesTest, RecomputedPairsMoveTheirPlanNodesToThePointInSpace)
{
    StereoPairFixture f;
    ASSERT_TRUE(f.ok);
    Registered<PhotoSet> set;
    PlanPointShell shell;
    Manag& left = *set.At(0);
    Manag& right = *set.At(1);
    auto orient = [](Manag& m, const FittedPhoto& photo, int number)
    {
        m.orientation = photo.orientation;
        m.currentPose = photo.pose;
        m.photoNumber = number;
        m.MainList().Add(new Orientir);
    };
    // The photographs must be numbered before the nodes are placed, because placing a node reads
    // photoNumber.
    orient(left, f.left, 1);
    orient(right, f.right, 2);
    // This point is projected into both photographs through their known cameras, so intersecting
    // the two rays has to give it back.
    const Point3D pole = MakePoint(1.5, 2.5, 0.8);
    Point3D markLeft, markRight;
    ASSERT_TRUE(f.scene.Mark(f.left.shot, pole, markLeft));
    ASSERT_TRUE(f.scene.Mark(f.right.shot, pole, markRight));
    auto place = [](Manag& on, Manag& partner, const Point3D& mark)
    {
        auto* node = new MapNode;
        node->SetNumberOnPhoto(1, &partner.MainList(), on.photoNumber);
        node->position = PointD(mark.x, mark.y);
        on.MainList().Add(node);
        return node;
    };
    MapNode* leftNode = place(left, right, markLeft);
    MapNode* rightNode = place(right, left, markRight);

    set.RecomputePlanNodes();
    // Each pair is met from both photographs.
    ASSERT_EQ(shell.moved.size(), 2u);
    for (const auto& [number, p] : shell.moved)
    {
        EXPECT_EQ(number, 1);
        EXPECT_NEAR(p.x, pole.x, 0.01);
        EXPECT_NEAR(p.y, pole.y, 0.01);
        EXPECT_NEAR(p.z, pole.z, 0.01);
    }
    EXPECT_EQ(shell.Count("UpdateCameraStation"), 4);
    // Both rays aim at the same point, so the gap between them is almost nil. The two nodes must
    // hold the identical value, hence the exact comparison that follows.
    EXPECT_LT(std::abs(leftNode->residual), 0.01);
    EXPECT_EQ(leftNode->residual, rightNode->residual);
    EXPECT_GT(leftNode->baseRatio, 0.1);

    // After a load the plan nodes are made where missing, with the partner's number.
    left.AddMissingPlanNodes();
    // Called for the left photograph alone, so the pair is met once here, not twice as in the
    // recomputation.
    ASSERT_EQ(shell.added.size(), 1u);
    EXPECT_NEAR(shell.added[0].second.z, pole.z, 0.01);
}

TEST_F(PhotoSetTest, ToolsAreBroadcastToTheOrientedPhotographsOnly)
{
    Manag& oriented = *set.At(0);
    Manag& plain = *set.At(1);
    Orient(oriented, 1, 1);

    set.StartNewShape(3);
    EXPECT_TRUE(oriented.creating);
    EXPECT_EQ(oriented.CurrentMode(), oriented.NewShapeMode());
    EXPECT_FALSE(plain.creating);
    set.ResetTools();
    EXPECT_FALSE(oriented.creating);
    EXPECT_EQ(oriented.CurrentMode(), oriented.DrawMode());

    set.StartDeleteTool();
    EXPECT_EQ(oriented.CurrentMode(), oriented.EditShapePlanMode());
    EXPECT_EQ(plain.CurrentMode(), plain.DrawMode());
    auto* node = new MapNode;
    node->SetNumberOnPhoto(1, &plain.MainList(), 1);
    // Hovering is what marks the node for DeleteSelected.
    node->hovered = true;
    oriented.MainList().Add(node);
    shell.activeView = ShellView::Plan; // a photograph node seen from the plan view is taken out
    const std::size_t snapshots = oriented.History().Count();
    const int nodes = oriented.CountMapNodes();
    set.DeleteSelected();
    EXPECT_EQ(oriented.CountMapNodes(), nodes - 1);
    EXPECT_EQ(oriented.History().Count(), snapshots + 1);
    // The removal took the node out of the list without freeing it, so the test has to delete it.
    delete node;
}

TEST_F(PhotoSetTest, SelectingAPositionShowsItOnTheSideItLies)
{
    AddPhotos(2); // four entries, the last in the right view
    shell.left = set.At(1);
    shell.right = set.At(3);
    // The views were just assigned behind the set's back; this brings its remembered entries in
    // line before positions are compared with them.
    set.SyncViewEntries();
    set.SelectPhoto(1); // the left view's own: activated and fitted
    EXPECT_EQ(shell.activeView, ShellView::Left);
    EXPECT_EQ(shell.Count("FitToPhoto Left"), 1);
    set.SelectPhoto(0); // before the left one: into the left view
    EXPECT_EQ(shell.left, set.At(0));
    set.SelectPhoto(2); // after it: into the right view
    EXPECT_EQ(shell.right, set.At(2));
    EXPECT_EQ(shell.activeView, ShellView::Right);
    // A position past the four entries is ignored and both views stay as they are.
    set.SelectPhoto(9);
    EXPECT_EQ(shell.right, set.At(2));
}

TEST_F(PhotoSetTest, RemovingEveryPhotographLeavesTwoEmptyOnes)
{
    AddPhotos(3);
    set.RemoveAll();
    ASSERT_EQ(set.Count(), 2u);
    EXPECT_FALSE(set.At(0)->Photo().HasImage());
    EXPECT_FALSE(set.At(1)->Photo().HasImage());
    EXPECT_TRUE(set.GetPhotoPaths().empty());
    // The two remembered entries compare equal after this, so code must not count on them being
    // distinct.
    EXPECT_EQ(set.LeftEntry(), set.RightEntry());
}

TEST_F(PhotoSetTest, PairWithGuideLinesIsShownLowerNumberLeft)
{
    AddPhotos(2);
    Manag& second = *set.At(1);
    Manag& fourth = *set.At(3);
    Orient(*set.At(0), 1, 1);
    Orient(second, 1, 1);
    Orient(fourth, 1, 1);
    // Numbers run against list order here, so the later entry, number 2, belongs on the left. The
    // first entry is oriented but holds no line and stays out of the pair.
    second.photoNumber = 5;
    fourth.photoNumber = 2;
    second.MainList().Add(new OrientLine);
    set.ShowOrientLinePair(); // only one holds a line: nothing
    EXPECT_EQ(shell.left, set.At(0));

    fourth.MainList().Add(new OrientLine);
    set.ShowOrientLinePair();
    EXPECT_EQ(shell.left, &fourth);
    EXPECT_EQ(shell.right, &second);
}
