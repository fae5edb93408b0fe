/*
 * Simulated mouse and keyboard input drives the stereo point list, and the tests check what the
 * list rows, the photographs, plan 1 and the project then hold. Each test gets its own started
 * frame with a two-photograph scene, and a point enters as a click on its projection in one view
 * and becomes a full row after the click in the other. Command 32774 both opens and closes the
 * list, so its order matters: several results, such as the project's notes and the aiming flag,
 * are stored only at closing.
 */
#include "MainRoad.h"
#include "TwoPhotoScene.h"

#include "app/CMyListCtrl.h"
#include "photomath/Vector3.h"

#include <memory>

#include <QCheckBox>

namespace
{
// Two fitted photographs of the 3-5-4 triangle, the stereo point list open.
struct MapNodeDlgTest : ::testing::Test
{
    MapNodeDlgTest()
        : started(::testing::UnitTest::GetInstance()->current_test_info()->name()),
          scene(*started.document, started.environment.root)
    {
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(started.started && scene.ok);
        started.frame->bmp1View->FitToPhoto();
        started.frame->bmp2View->FitToPhoto();
    }

    CPraxaDoc& doc() { return *started.document; }
    CMainFrame& frame() { return *started.frame; }
    Manag* Photo(ShellView side) { return doc().ViewManag(side); }
    // Sends the command only when no list is open, since the same command would close an open one.
    // Repeated calls therefore return the same dialog.
    MapNodeDlg* Open()
    {
        if (!frame().mapNodeDlg)
            frame().OnCommand(32774);
        return frame().mapNodeDlg;
    }
    // Goes through Open(), so merely reading the list reopens a closed one. A check that the list
    // is closed must look at frame().mapNodeDlg instead.
    CMyListCtrl& List() { return *Open()->List(); }
    // The 3D point is first projected to its mark on the photograph shown on that side, then
    // turned into a position in that view.
    void Click(ShellView side, const Point3D& point)
    {
        PhotoView* view = frame().PhotoViewOf(side);
        mouse::Click(view, DeviceOf(*view, scene.MarkOn(Photo(side), point)));
    }
    // Rows count from zero while points count from one: ClickRow(1) chooses point 2. The click
    // goes to the viewport because item rectangles are in its coordinates.
    void ClickRow(int row)
    {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {},
                          List().visualItemRect(List().topLevelItem(row)).center());
    }
    // Gives each row as number, left mark, right mark and a code for the computed columns, "b" for
    // a base and "g" for a gap. A point clicked only on the left reads "1| +||", a complete one
    // "1| +| +|bg", so the comparison does not depend on the computed values.
    std::vector<std::string> Marks()
    {
        std::vector<std::string> rows;
        for (int row = 0; row < List().RowCount(); ++row)
            rows.push_back(List().Text(row, 0) + "|" + List().Text(row, 1) + "|" + List().Text(row, 2) + "|"
                           + (List().Text(row, 3).empty() ? "" : "b") + (List().Text(row, 4).empty() ? "" : "g"));
        return rows;
    }

    // Must stay declared before scene, whose constructor uses the document and root folder held
    // here.
    StartedFrame started;
    TwoPhotoScene scene;
    const Point3D points[3] = {vec3::Make(1.5, 2.5, 0.8), vec3::Make(2.0, 1.0, 0.0), vec3::Make(0.5, 0.5, 1.2)};
};
} // namespace

TEST_F(MapNodeDlgTest, APointShowsOnOneSideUntilTheOtherClickGivesItsBaseAndGap)
{
    Open();
    EXPECT_EQ(doc().toolMode, 3);
    ASSERT_EQ(List().columnCount(), 5);
    EXPECT_EQ(List().headerItem()->text(4).toStdString(), "погр.");
    Click(ShellView::Left, points[0]);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1| +||"}));
    Click(ShellView::Right, points[0]);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1| +| +|bg"}));
    EXPECT_LT(std::abs(std::stod(List().Text(0, 4))), 0.001) << "two exact marks meet";
    // The right photograph first this time.
    Click(ShellView::Right, points[1]);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1| +| +|bg", "2|| +|"}));
    Click(ShellView::Left, points[1]);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1| +| +|bg", "2| +| +|bg"}));
    EXPECT_EQ(Open()->notes.size(), 2u);

    // Opened again, the list is built from the photographs.
    frame().OnCommand(32774);
    // The command above closed the list; Marks() reopens it through List(), so these rows come
    // from a new dialog.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1| +| +|bg", "2| +| +|bg"}));
}

TEST_F(MapNodeDlgTest, DoubtfulGapsAndBasesAreRed)
{
    MapNodeDlg& dialog = *Open();
    const QColor red(255, 0, 0), black(0, 0, 0);
    // The limits are strict: a gap is red when its size exceeds 0.1 (0.1 black, 0.1001 red, the
    // sign ignored), a base when it is below 0.15 (0.149 red, 0.15 black). The last case shows
    // that both can be red in one row.
    const struct
    {
        double gap;
        double base;
        QColor gapColour;
        QColor baseColour;
    } cases[] = {{0.2, 0.5, red, black}, {-0.2, 0.5, red, black},   {0.1, 0.5, black, black}, {-0.1, 0.5, black, black},
                 {0.0, 0.1, black, red}, {0.0, 0.15, black, black}, {0.0, 0.149, black, red}, {0.1001, 0.0, red, red}};
    for (const auto& c : cases)
    {
        // No point has been placed: the colours follow these two vectors, not the cell texts. With
        // two entries each, row 1 takes the case's values and row 2 lies past the end.
        dialog.errors = {0.0, c.gap};
        dialog.bases = {1.0, c.base};
        EXPECT_EQ(List().CellTextColor(1, 4), c.gapColour) << c.gap;
        EXPECT_EQ(List().CellTextColor(1, 3), c.baseColour) << c.base;
        EXPECT_EQ(List().CellTextColor(1, 1), black);
        EXPECT_EQ(List().CellTextColor(2, 4), black) << "a row without a collected value";
    }
    // Rows alternate the tint and the plain background from the first row.
    EXPECT_EQ(List().CellBackgroundColor(0, 0), QColor(253, 241, 249));
    EXPECT_NE(List().CellBackgroundColor(1, 0), QColor(253, 241, 249));
    EXPECT_EQ(List().CellBackgroundColor(2, 3), QColor(253, 241, 249));
}

TEST_F(MapNodeDlgTest, ClosingDropsThePointsPlacedOnOnePhotographOnly)
{
    Open();
    Click(ShellView::Left, points[0]);
    Click(ShellView::Right, points[0]);
    Click(ShellView::Left, points[1]);
    Click(ShellView::Left, points[2]);
    // Left holds points 1, 2 and 3, right only point 1, so closing has two unpaired points to
    // drop.
    ASSERT_EQ(Photo(ShellView::Left)->CountMapNodes(), 3);
    ASSERT_TRUE(Photo(ShellView::Right)->HasLineView());
    frame().OnCommand(32774);
    EXPECT_EQ(frame().mapNodeDlg, nullptr);
    EXPECT_EQ(Photo(ShellView::Left)->CountMapNodes(), 1);
    EXPECT_EQ(Photo(ShellView::Right)->CountMapNodes(), 1);
    EXPECT_FALSE(Photo(ShellView::Right)->HasLineView()) << "the guide lines go";
    EXPECT_EQ(doc().toolMode, 0);

    // The right photograph ahead, closed by Esc: the same.
    Open();
    Click(ShellView::Right, points[1]);
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_NE(frame().mapNodeDlg, nullptr) << "Enter closes nothing";
    // Kept because the frame clears its own pointer at closing, while the closed flag is read
    // afterwards.
    MapNodeDlg* dialog = frame().mapNodeDlg;
    QTest::keyClick(&List(), Qt::Key_Escape);
    EXPECT_EQ(frame().mapNodeDlg, nullptr);
    EXPECT_TRUE(dialog->closed);
    EXPECT_EQ(Photo(ShellView::Right)->CountMapNodes(), 1);
}

TEST_F(MapNodeDlgTest, ADeletedPointLeavesItsPlanAndTakesItsNoteWhateverPlanIsShown)
{
    Open();
    for (const Point3D& point : points)
    {
        Click(ShellView::Left, point);
        Click(ShellView::Right, point);
    }
    ASSERT_EQ(mainroad::MeasuredNodes(*doc().plans[1]).size(), 3u);
    frame().OnCommand(32774);
    EXPECT_EQ(doc().project.vecInfo, (std::vector<std::string>{"", "", ""})) << "one note per row";
    // The extra note has no row to belong to: opening takes three notes, and the next closing
    // writes back the list's notes in place of these four.
    doc().project.vecInfo = {"first", "second", "third", "a fourth without a row"};
    Open();
    EXPECT_EQ(Open()->notes, (std::vector<std::string>{"first", "second", "third"}));

    // The summary plan shown; row 2 chosen.
    doc().SelectPlan(0);
    ImageButton* remove = mainroad::Control<ImageButton>(Open(), "1010");
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(remove->toolTip().toStdString(), "Удалить выделенную точку");
    ClickRow(1);
    EXPECT_TRUE(remove->isEnabled());
    const int left = Photo(ShellView::Left)->photoNumber, right = Photo(ShellView::Right)->photoNumber;
    EXPECT_EQ(doc().selectedNode, (SelectedNode{2, left, right, -2}));
    ASSERT_EQ(doc().nodeSelection.size(), 1u);
    EXPECT_EQ(doc().nodeSelection[0].number, 2);

    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(doc().selectedNode, SelectedNode{});
    // The numbers close up after a deletion: with point 2 of three gone, point 3 becomes 2, on the
    // photographs' rows and in plan 1 alike.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"1| +| +|bg", "2| +| +|bg"}));
    const std::vector<const MapNode*> planNodes = mainroad::MeasuredNodes(*doc().plans[1]);
    ASSERT_EQ(planNodes.size(), 2u) << "the point left plan 1 although the summary plan is shown";
    const MapNode* former3 = doc().plans[1]->FindMapNode(2, left, right);
    ASSERT_NE(former3, nullptr);
    EXPECT_LT(vec3::Distance(former3->point3D, points[2]), 1e-3) << "the old third point is number 2";
    // Notes move with their points, so "third" now stands at row 1 beside the renumbered point.
    EXPECT_EQ(Open()->notes, (std::vector<std::string>{"first", "third"}));

    // Deleting with no row chosen only clears the selection.
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(mainroad::MeasuredNodes(*doc().plans[1]).size(), 2u);

    frame().OnCommand(32774);
    EXPECT_EQ(doc().project.vecInfo, (std::vector<std::string>{"first", "third"}));
}

TEST_F(MapNodeDlgTest, TheAimingMarkerIsSharedWithTheMonoPointDialog)
{
    // Set before opening, so that the box starts unchecked and one click turns the marker on.
    doc().project.bShowAim = false;
    Open();
    // 3 and 4 are also the values toolMode has while the stereo list and the mono dialog are open.
    EXPECT_FALSE(frame().AimSightShown(3));
    QTest::mouseClick(mainroad::Control<QCheckBox>(Open(), "10185"), Qt::LeftButton);
    EXPECT_TRUE(frame().AimSightShown(3));
    EXPECT_FALSE(doc().project.bShowAim) << "the stereo list stores it at closing";
    frame().OnCommand(32774);
    EXPECT_TRUE(doc().project.bShowAim);
    EXPECT_FALSE(frame().AimSightShown(3)) << "closed";

    frame().OnCommand(32816);
    QCheckBox* monoSight = mainroad::Control<QCheckBox>(frame().mapNodeMonoDlg, "10238");
    EXPECT_TRUE(monoSight->isChecked());
    EXPECT_TRUE(frame().AimSightShown(4));
    QTest::mouseClick(monoSight, Qt::LeftButton);
    EXPECT_FALSE(doc().project.bShowAim) << "the mono dialog stores it at once";
    // Closing the mono dialog must leave the flag off, for the stereo list opened next starts from
    // it.
    frame().OnCommand(32816);
    Open();
    EXPECT_FALSE(mainroad::Control<QCheckBox>(Open(), "10185")->isChecked());
}

TEST_F(MapNodeDlgTest, TheListOpensOnThePlanOfTheLeftPhotographOnlyWithBothTriangles)
{
    // The plan of the left photograph's measuring object is shown, unless
    // the summary plan is.
    doc().SelectPlan(3);
    Open();
    EXPECT_EQ(doc().CurrentPlanIndex(), Photo(ShellView::Left)->orientNumber);
    EXPECT_TRUE(frame().CommandAction(32774)->isChecked());
    frame().OnCommand(32774);
    EXPECT_FALSE(frame().CommandAction(32774)->isChecked());
    doc().SelectPlan(0);
    Open();
    EXPECT_EQ(doc().CurrentPlanIndex(), 0);
    frame().OnCommand(32774);

    // A photograph without its triangle: refused, and an open list stays open.
    Open();
    // The test owns the triangle while it is out of the photograph's list; release() at the end
    // hands it back, so that it is not deleted twice.
    std::unique_ptr<Shape> triangle(Photo(ShellView::Right)->FindOrientir());
    Photo(ShellView::Right)->MainList().remove(triangle.get());
    // With the list open this command would normally close it; the missing triangle stops it
    // before that.
    frame().OnCommand(32774);
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"На одном из снимков не уставлен мерный объект."});
    EXPECT_NE(frame().mapNodeDlg, nullptr);
    Photo(ShellView::Right)->MainList().Add(triangle.release());
}
