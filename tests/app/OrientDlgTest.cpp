/*
 * Runs the side-length dialog of the measuring triangle inside a started main frame, checking what
 * reaches the photo set, the sides file and the user. Command 32775 both opens and closes the
 * dialog, and closing is the step that validates and stores the sides. On opening, the sides come
 * from the file while no photograph holds a triangle, and from the photo set afterwards. The later
 * tests also load photographs and click corners, so that the dialog is seen working together with
 * the drawing tool.
 */
#include "MainRoad.h"

#include "app/SidesFile.h"
#include "model/Orientir.h"
#include "platform/TextFile.h"

#include <QLabel>

#include <filesystem>

namespace
{
struct OrientDlgTest : ::testing::Test
{
    // The road is built on the started frame, so started must stay declared before it.
    OrientDlgTest() : started(::testing::UnitTest::GetInstance()->current_test_info()->name()), road(started)
    {
        EXPECT_TRUE(started.started);
        sides = SidesFile::Path();
    }

    CPraxaDoc& doc() { return *started.document; }
    CMainFrame& frame() { return *started.frame; }
    OrientDlg* Open()
    {
        // The command is sent only while no dialog is open, since a second one would close it.
        if (!frame().orientDlg)
            frame().OnCommand(32775);
        return frame().orientDlg;
    }
    // Goes through Open(), so asking for a field after the dialog was closed opens it again and
    // reads the sides file anew.
    NumberField* Field(const char* id) { return mainroad::Control<NumberField>(Open(), id); }
    std::string SidesText() { return TextFile::ReadBytes(sides); }
    std::vector<double> Stored() { return {doc().photos.sides[0], doc().photos.sides[1], doc().photos.sides[2]}; }

    StartedFrame started;
    MainRoad road;
    std::string sides;
};
} // namespace

TEST_F(OrientDlgTest, TheKindCompletesTheSidesAndOnlyATriangleIsStored)
{
    // The rows build on each other: the three refused ones expect the sides and the file left by
    // the third row. Kind 0 copies the first side to all three, kind 1 computes the hypotenuse,
    // sqrt(9 + 16) = 5, and kind 2 takes the sides as typed. The 9s stand in hidden fields and
    // must be ignored. In the last row squaring would hide the minus sign and give 5 again, so the
    // sign itself has to be checked.
    const struct
    {
        int kind;
        const char* ab;
        const char* bc;
        const char* ca;
        std::vector<double> stored;
        const char* file;
        bool refused;
    } cases[] = {
        {0, "2", "9", "9", {2, 2, 2}, "2\r\n2\r\n2\r\n", false},
        {1, "3", "4", "9", {3, 4, 5}, "3\r\n4\r\n5\r\n", false},
        {2, "3", "4", "6.25", {3, 4, 6.25}, "3\r\n4\r\n6.25\r\n", false},
        {2, "1", "1", "5", {3, 4, 6.25}, "3\r\n4\r\n6.25\r\n", true},
        {0, "0", "1", "1", {3, 4, 6.25}, "3\r\n4\r\n6.25\r\n", true},
        {1, "-3", "4", "1", {3, 4, 6.25}, "3\r\n4\r\n6.25\r\n", true},
    };
    for (const auto& c : cases)
    {
        doc().project.iMoType = c.kind;
        Open();
        EXPECT_EQ(Field("1037")->isHidden(), c.kind == 0) << c.kind;
        EXPECT_EQ(Field("1038")->isHidden(), c.kind <= 1) << c.kind;
        Field("1036")->setText(c.ab);
        Field("1037")->setText(c.bc);
        Field("1038")->setText(c.ca);
        // Cleared just before the closing command, so that only the messages of the closing are
        // compared.
        started.user.ClearRecords();
        frame().OnCommand(32775);
        EXPECT_EQ(frame().orientDlg, nullptr);
        EXPECT_EQ(Stored(), c.stored) << c.ab << " " << c.bc << " " << c.ca;
        EXPECT_EQ(SidesText(), c.file) << c.ab;
        EXPECT_EQ(started.user.Texts(),
                  c.refused ? std::vector<std::string>{"Стороны мерного объекта не образуют треугольник."}
                            : std::vector<std::string>{})
            << c.ab;
    }

    // A side that holds no number is refused with the prompt; the others stay.
    doc().project.iMoType = 2;
    Open();
    Field("1036")->setText("два");
    started.user.ClearRecords();
    frame().OnCommand(32775);
    EXPECT_EQ(started.user.Texts().front(), "Введите число.");
    EXPECT_EQ(Stored(), (std::vector<double>{3, 4, 6.25}));
}

TEST_F(OrientDlgTest, TheSidesFileIsReadRepairedOrWrittenWhileNoTriangleIsPlaced)
{
    doc().project.iMoType = 2;
    // Reads the fields first and then closes the dialog, which stores the sides; they become the
    // current ones for the next row.
    auto shown = [&]
    {
        std::string text = Field("1036")->text().toStdString() + " " + Field("1037")->text().toStdString() + " "
            + Field("1038")->text().toStdString();
        frame().OnCommand(32775);
        return text;
    };
    // The order matters: the second row makes 2.5, 3 and 4 the current sides, and the three
    // unreadable files at the end are replaced by them.
    const struct
    {
        const char* file; // null: no file
        const char* shows;
        const char* after;
    } cases[] = {
        {nullptr, "1.7 1.7 1.7", "1.7\r\n1.7\r\n1.7\r\n"},
        {"2.5\n3\n4 and more", "2.5 3 4", "2.5\r\n3\r\n4\r\n"},    // lines ending in LF read too
        {"2.5\r\n3\r\n4\r\n", "2.5 3 4", "2.5\r\n3\r\n4\r\n"},     // as it is written
        {"abc\r\ndef\r\nghi\r\n", "2.5 3 4", "2.5\r\n3\r\n4\r\n"}, // letters: rewritten with the current sides
        {"1\r\n1\r\n5\r\n", "2.5 3 4", "2.5\r\n3\r\n4\r\n"},       // no triangle: unreadable as well
        {"7\r\n8\r\n", "2.5 3 4", "2.5\r\n3\r\n4\r\n"},            // two numbers
    };
    for (const auto& c : cases)
    {
        // Without the removal the first row would find a file left from before.
        std::filesystem::remove(sides);
        if (c.file)
            TextFile::WriteAtomic(sides, c.file);
        Open();
        EXPECT_EQ(shown(), c.shows) << (c.file ? c.file : "none");
        EXPECT_EQ(SidesText(), c.after) << (c.file ? c.file : "none");
    }

    // A file read is shown; the photo set takes the sides when they are stored.
    TextFile::WriteAtomic(sides, "3\r\n4\r\n5\r\n");
    doc().photos.sides[0] = doc().photos.sides[1] = doc().photos.sides[2] = 1.7;
    Open();
    // While the dialog is open the photo set still has its old sides; the closing command below
    // hands over the 3, 4 and 5 that were read.
    EXPECT_EQ(Stored(), (std::vector<double>{1.7, 1.7, 1.7}));
    frame().OnCommand(32775);
    EXPECT_EQ(Stored(), (std::vector<double>{3, 4, 5}));

    // Once a photograph holds a triangle the file is not read.
    auto* triangle = new Orientir;
    doc().photos.At(0)->MainList().Add(triangle);
    TextFile::WriteAtomic(sides, "9\r\n9\r\n9\r\n");
    Open();
    // The field shows the 3 of the photo set, not the 9 now in the file.
    EXPECT_EQ(Field("1036")->text().toStdString(), "3");
    EXPECT_EQ(mainroad::Control<QLabel>(Open(), "1054")->text().toStdString(), OrientDlg::kPlaced);
    frame().orientDlg->close();
    EXPECT_EQ(SidesText(), "3\r\n4\r\n5\r\n") << "the close box stores the sides shown";
}

TEST_F(OrientDlgTest, RShowsTheFittedSidesAndUndoTakesBackACorner)
{
    ASSERT_TRUE(road.InstallCamera() && road.LoadPhotos());
    // The values have more decimals than the dialog keeps: 3.00004 becomes 3 and 4.12345 becomes
    // 4.1235.
    doc().photos.sidesFitted[0] = 3.00004;
    doc().photos.sidesFitted[1] = 4.12345;
    doc().photos.sidesFitted[2] = 5.5;
    OrientDlg* dialog = Open();
    // The key is sent to a number field, yet it has to act as a command of the dialog instead of
    // being typed.
    QTest::keyClick(Field("1036"), Qt::Key_R);
    EXPECT_EQ(dialog->sideAB, 3.0);
    EXPECT_EQ(dialog->sideBC, 4.1235) << "rounded to 4 decimals as printed";
    EXPECT_EQ(Field("1038")->text().toStdString(), "5.5");

    // Two corners on the left photograph, the second taken back.
    ASSERT_TRUE(road.ClickOn(ShellView::Left, road.scene.A()));
    ASSERT_TRUE(road.ClickOn(ShellView::Left, road.scene.B()));
    const auto* triangle = dynamic_cast<const Orientir*>(doc().ViewManag(ShellView::Left)->ShapeBeingCreated());
    ASSERT_NE(triangle, nullptr);
    ASSERT_EQ(triangle->Vertices().size(), 2u);
    QTest::mouseClick(mainroad::Control<ImageButton>(dialog, "1027"), Qt::LeftButton);
    // The same shape loses its last corner and stays under construction, so the pointer taken
    // above remains usable.
    EXPECT_EQ(triangle->Vertices().size(), 1u);
    EXPECT_EQ(mainroad::Control<ImageButton>(dialog, "1027")->toolTip().toStdString(),
              "Отменить предыдущую точку мерн.объекта");

    // Esc closes as the close box does: the sides stored, the plan's node
    // size derived from A->B, the tools ended.
    doc().project.iMoType = 2;
    Field("1036")->setText("3.4");
    Field("1037")->setText("4");
    Field("1038")->setText("5");
    // Reset so that the flag found set at the end comes from this closing.
    frame().bModified = false;
    QTest::keyClick(Field("1036"), Qt::Key_Escape);
    EXPECT_EQ(frame().orientDlg, nullptr);
    // The dialog is read after the frame has let go of it, so closing must not destroy the object
    // on the spot.
    EXPECT_TRUE(dialog->closed);
    EXPECT_EQ(doc().photos.sides[0], 3.4);
    EXPECT_DOUBLE_EQ(doc().project.nodeSizeP, 0.06);
    EXPECT_EQ(doc().toolMode, 0);
    EXPECT_TRUE(frame().bModified);
}

TEST_F(OrientDlgTest, AStepToAnotherPhotographStartsItsTriangleAndTellsItsStatus)
{
    ASSERT_TRUE(road.InstallCamera() && road.LoadPhotos());
    // A third photograph, shown on the right; the right view then steps back.
    const std::string third = started.environment.root + "третий.JPG";
    testpictures::WriteFile(third, testpictures::Encode(testpictures::Quadrants(1200, 900), "JPG"));
    ASSERT_TRUE(doc().photos.AddPhoto(third));
    OrientDlg* dialog = Open();
    EXPECT_TRUE(frame().CommandAction(32775)->isChecked());
    // The third corner completes the triangle on the left photograph, which turns its status to
    // placed.
    for (const Point3D& corner : {road.scene.A(), road.scene.B(), road.scene.C()})
        ASSERT_TRUE(road.ClickOn(ShellView::Left, corner));
    EXPECT_EQ(dialog->leftStatus, OrientDlg::kPlaced);
    ASSERT_NE(doc().ViewManag(ShellView::Left)->FindOrientir(), nullptr);

    Manag* before = doc().ViewManag(ShellView::Right);
    doc().photos.PrevRightPhoto();
    Manag* after = doc().ViewManag(ShellView::Right);
    // If the view kept its photograph, the checks below would say nothing about a step.
    ASSERT_NE(after, before);
    EXPECT_NE(dynamic_cast<const Orientir*>(after->ShapeBeingCreated()), nullptr);
    EXPECT_EQ(dialog->rightStatus, OrientDlg::kNotPlaced);
    // The tool stays active across the step, so the corners of the new photograph can be clicked
    // straight away.
    EXPECT_EQ(doc().toolMode, 6);
}
