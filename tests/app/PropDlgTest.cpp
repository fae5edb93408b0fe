// The properties dialog as the user works it: the arrows of the first page,
// the boxes, radios and leg height of the second, the DXF size, the colours,
// the page kept for the next opening, and help.
#include "StartedFrame.h"

#include "app/MyPrintDlg.h"
#include "app/PhotoView.h"
#include "app/PlanView.h"
#include "app/PropDlg.h"
#include "model/DimLine.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "common/PictureFiles.h"
#include "plan/ExportDxf.h"
#include "platform/ColorButton.h"
#include "platform/TextFile.h"
#include "platform/NumberText.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The shell's help alone, recorded; the frame is the shell again afterwards.
class HelpRecorder : public ShellService
{
public:
    // Registering in the constructor and putting the frame back in the destructor ties the swap to
    // a scope. The frame pointer is borrowed, so the recorder must be destroyed before the frame
    // is.
    explicit HelpRecorder(ShellService* frame) : frame_(frame) { RegisterShell(this); }
    ~HelpRecorder() override { RegisterShell(frame_); }
    void ShowHelpTopic(const std::string& topic) override { topics.push_back(topic); }
    // Topics in the order they were asked for, repeats kept, so a test can tell one request from
    // two.
    std::vector<std::string> topics;

private:
    ShellService* frame_;
};

class PropDlgTest : public ::testing::Test
{
protected:
    // The name of the running test goes into the name handed to StartedFrame, so no two tests of
    // this fixture share one.
    PropDlgTest() : started(std::string("prop_dlg_") + ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // Both pointers lead into what started holds; they own nothing and are good only as long
        // as it lives.
        doc = started.document;
        project = &doc->project;
    }

    // The command is a toggle: sent while the dialog is up, it closes it. Call this only with the
    // dialog closed, or there is no dialog to return. The reference dies with that dialog, so take
    // a new one after each reopening.
    PropDlg& Open()
    {
        started.frame->OnCommand(32786);
        EXPECT_NE(started.frame->propDlg, nullptr);
        return *started.frame->propDlg;
    }

    // Looks in the dialog that is open now, by object name and type together; a wrong type gives
    // nullptr just as an unknown name does. Pointers got here do not outlive the dialog.
    template <class T = QWidget>
    T* Control(const char* id) const
    {
        return started.frame->propDlg->findChild<T*>(id);
    }

    // One arrow of an up-down: the upper raises, the lower lowers.
    void Arrow(const char* id, bool upper) const
    {
        // A failed ASSERT leaves only this helper, not the test that called it, which is also why
        // the helper has to return void.
        UpDown* arrows = Control<UpDown>(id);
        ASSERT_NE(arrows, nullptr) << id;
        (upper ? arrows->UpperArrow() : arrows->LowerArrow())->click();
    }

    void Escape(QWidget* on) const { QTest::keyClick(on, Qt::Key_Escape); }

    StartedFrame started;
    CPraxaDoc* doc = nullptr;
    ProjectData* project = nullptr;
};

// Turns about the origin, counterclockwise for positive degrees with y upward: (1, 0) turned by 90
// becomes (0, 1).
PointD Turned(PointD p, double degrees)
{
    const double a = degrees * M_PI / 180.0;
    return PointD(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}
} // namespace

TEST_F(PropDlgTest, TheTurnStepsEveryMeasuringObjectsPlanAndWrapsAt360)
{
    ASSERT_TRUE(started.started);
    // Two measuring objects: a node on each plan; plan 1 is shown.
    doc->plans[1]->AddStereoNode(Point3D{3.0, 1.0, 0.0}, 1, 1, 2, nullptr, nullptr);
    // The three whole numbers after the point are the ones FindMapNode is asked with below: 1, 3,
    // 4 here, and 1, 1, 2 on plan 1.
    doc->plans[2]->AddStereoNode(Point3D{-1.0, 4.0, 0.0}, 1, 3, 4, nullptr, nullptr);
    // The angle wraps but the nodes move by the step alone: from 359 up the project holds 0, not
    // 360, while the points turn by +1; from 0 down it holds 359 and they turn by -1.
    const struct
    {
        double from;
        bool upper;
        double to;
        double turn; // degrees
    } rows[] = {{359.0, true, 0.0, 1.0}, {0.0, false, 359.0, -1.0}, {10.0, true, 11.0, 1.0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.from);
        // Written before the dialog opens, so that the arrow starts from this angle. Writing the
        // field moves no node.
        project->zAngRot = row.from;
        // Copied by value and read anew for each row, since the nodes stay turned from the row
        // before.
        const PointD before1 = doc->plans[1]->FindMapNode(1, 1, 2)->position;
        const PointD before2 = doc->plans[2]->FindMapNode(1, 3, 4)->position;
        Open();
        EXPECT_EQ(doc->toolMode, 21);
        Arrow("10349", row.upper);
        EXPECT_DOUBLE_EQ(project->zAngRot, row.to);
        // Zero is spelled out as "0" here; the other angles are compared with the general number
        // format.
        EXPECT_EQ(Control<QLineEdit>("10350")->text().toStdString(),
                  row.to == 0.0 ? "0" : NumberText::FormatGeneral(row.to));
        for (const auto& [plan, before] : {std::pair{1, before1}, std::pair{2, before2}})
        {
            const PointD after = doc->plans[plan]->FindMapNode(1, plan == 1 ? 1 : 3, plan == 1 ? 2 : 4)->position;
            const PointD expected = Turned(before, row.turn);
            // A turn of one degree moves the node at (3, 1) by about 0.055, far more than this
            // tolerance, so an unturned plan cannot pass.
            EXPECT_NEAR(after.x, expected.x, 1e-6) << "plan " << plan;
            EXPECT_NEAR(after.y, expected.y, 1e-6) << "plan " << plan;
        }
        started.frame->OnCommand(32786);
        EXPECT_EQ(started.frame->propDlg, nullptr) << "the command again closes it";
    }
}

TEST_F(PropDlgTest, TheFontsAndDecimalsStepByThePagesArithmetic)
{
    ASSERT_TRUE(started.started);
    // Node font 10282 steps by 0.002 and takes the dimension font along only if the two were
    // equal: 0.01 and 0.01 both become 0.012, but 0.02 stays. The width becomes 1.66 times the
    // stepped font, 0.012 giving 0.01992; the one exception is the node font stepped down with the
    // fonts unequal, which leaves it. Font 10353 steps alone, without the node font.
    const struct
    {
        const char* arrows;
        bool upper;
        double nodeSizeP, dimFontPlan;
        double nodeAfter, dimAfter;
        float dimWidAfter; // 0.5 when it is left alone
    } rows[] = {
        {"10282", true, 0.01, 0.01, 0.01f + 0.002f, 0.01f + 0.002f, (0.01f + 0.002f) * 1.66f},
        {"10282", true, 0.01, 0.02, 0.01f + 0.002f, 0.02, (0.01f + 0.002f) * 1.66f},
        {"10282", false, 0.01, 0.01, 0.01f - 0.002f, 0.01f - 0.002f, (0.01f - 0.002f) * 1.66f},
        {"10282", false, 0.01, 0.02, 0.01f - 0.002f, 0.02, 0.5f},
        {"10282", false, 0.002, 0.05, 0.002, 0.05, 0.5f}, // at the bound nothing moves
        {"10353", true, 0.01, 0.01, 0.01, 0.01f + 0.002f, (0.01f + 0.002f) * 1.66f},
        {"10353", false, 0.05, 0.002, 0.05, 0.002, 0.5f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.arrows) + (row.upper ? " up " : " down ") + std::to_string(row.nodeSizeP) + " "
                     + std::to_string(row.dimFontPlan));
        project->nodeSizeP = row.nodeSizeP;
        project->dimFontPlan = row.dimFontPlan;
        // None of the products in the table comes to 0.5, so finding it afterwards means the width
        // was not written.
        project->dimWid = 0.5f;
        Open();
        Arrow(row.arrows, row.upper);
        // The expected values are worked out in float, so the stored doubles are narrowed first;
        // 0.01f + 0.002f widened to double is not the double 0.012.
        EXPECT_FLOAT_EQ(float(project->nodeSizeP), float(row.nodeAfter));
        EXPECT_FLOAT_EQ(float(project->dimFontPlan), float(row.dimAfter));
        EXPECT_FLOAT_EQ(project->dimWid, row.dimWidAfter);
        // The dialog has to be closed here, or the next row's Open would toggle it shut instead of
        // opening it.
        started.frame->CloseTools(false);
    }

    // Photograph node font: 0.1 steps, not below 0.5.
    project->nodeSize = 0.55;
    Open();
    // The bound is held against the size before the step: 0.55 may still go down to 0.45, and from
    // 0.45 the next click does nothing.
    Arrow("10281", false);
    EXPECT_FLOAT_EQ(float(project->nodeSize), 0.55f - 0.1f);
    Arrow("10281", false);
    EXPECT_FLOAT_EQ(float(project->nodeSize), 0.55f - 0.1f);
    Arrow("10281", true);
    EXPECT_FLOAT_EQ(float(project->nodeSize), 0.55f - 0.1f + 0.1f);
    started.frame->CloseTools(false);

    // Decimals stop at 1 and 3.
    const struct
    {
        int from;
        bool upper;
        int to;
    } decimals[] = {{2, true, 3}, {3, true, 3}, {2, false, 1}, {1, false, 1}};
    for (const auto& row : decimals)
    {
        project->iZnak = row.from;
        Open();
        Arrow("1092", row.upper);
        EXPECT_EQ(project->iZnak, row.to) << row.from;
        EXPECT_EQ(Control<QLineEdit>("1091")->text().toStdString(), std::to_string(row.to));
        // Read-only, so typing into the field cannot bring in a count outside 1 to 3.
        EXPECT_TRUE(Control<QLineEdit>("1091")->isReadOnly());
        started.frame->CloseTools(false);
    }
}

TEST_F(PropDlgTest, TheSecondPagesBoxesRadiosResidualsAndLegHeight)
{
    ASSERT_TRUE(started.started);
    // Pages count from 0, so 1 is the second page. The dialog reads this as it opens, so it has to
    // be set first.
    project->iPageTab1 = 1;
    PropDlg& dialog = Open();
    ASSERT_EQ(dialog.Tabs()->currentIndex(), 1);
    const struct
    {
        const char* id;
        bool ProjectData::*field;
    } boxes[] = {{"10240", &ProjectData::bShowTsNode}, {"1095", &ProjectData::bShowOrient},
                 {"1096", &ProjectData::bShowNode},    {"1097", &ProjectData::bShowDimLine},
                 {"10126", &ProjectData::bShowText},   {"10242", &ProjectData::bShowLine},
                 {"10330", &ProjectData::bDeltaNode}};
    // The field must flip at the click, with the dialog still open. Comparing with the value just
    // before keeps the loop free of the project's defaults.
    for (const auto& box : boxes)
    {
        const bool before = project->*box.field;
        Control<QCheckBox>(box.id)->click();
        EXPECT_EQ(project->*box.field, !before) << box.id;
    }

    // The radios are live only while the heights' box is ticked; a radio sets
    // the view whatever the box.
    EXPECT_FALSE(Control<QRadioButton>("10267")->isEnabled());
    Control<QCheckBox>("10249")->click();
    EXPECT_TRUE(Control<QRadioButton>("10267")->isEnabled());
    // A click on a disabled radio does nothing, so the box above has to be ticked before this one
    // can count.
    Control<QRadioButton>("10267")->click();
    EXPECT_EQ(project->iRadio3d, 2);
    EXPECT_TRUE(Control<QRadioButton>("10267")->isChecked());
    EXPECT_FALSE(Control<QRadioButton>("10272")->isChecked());
    Control<QRadioButton>("10273")->click();
    EXPECT_EQ(project->iRadio3d, 3);
    EXPECT_FALSE(Control<QRadioButton>("10267")->isChecked());
    EXPECT_FALSE(project->b3dcoord) << "the box reaches the project when the page goes";

    // The leg height: OK takes it, a text that is no number is refused by OK
    // with the prompt and left alone when the page is hidden.
    auto* leg = Control<QLineEdit>("10345");
    leg->setText("0.25");
    // This OK belongs to the leg height alone; it takes the number and leaves the dialog open.
    Control<QPushButton>("10346")->click();
    EXPECT_DOUBLE_EQ(project->zMoLeg, 0.25);
    leg->setText("много");
    Control<QPushButton>("10346")->click();
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Введите число."});
    EXPECT_DOUBLE_EQ(project->zMoLeg, 0.25);
    // Cleared so that the check for no messages below sees only what hiding the page brings.
    started.user.ClearRecords();
    // Changing to the first page hides the second with the bad text still in its field.
    dialog.Tabs()->setCurrentIndex(0);
    EXPECT_DOUBLE_EQ(project->zMoLeg, 0.25);
    EXPECT_TRUE(started.user.Messages().empty());

    started.frame->CloseTools(false);
    // Closing only schedules the deletion, and Qt carries that out when control is back in the
    // event loop, which a test body never reaches. Delivering the event here lets the dialog's
    // last writes happen before they are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(project->b3dcoord);
    EXPECT_TRUE(started.frame->bModified) << "closing the properties marks the project modified";
}

TEST_F(PropDlgTest, AColourAloneRecoloursNothingItsOkDoes)
{
    ASSERT_TRUE(started.started);
    auto* line = new DimLine;
    line->onPlan = true;
    line->SetColor(10, 20, 30);
    doc->plans[1]->FigureList().PushBack(line);
    // The fifth page, with the colours.
    project->iPageTab1 = 4;
    Open();
    auto* planColour = Control<ColorButton>("10401");
    ASSERT_NE(planColour, nullptr);
    EXPECT_EQ(planColour->GetColor(), Color::FromRgb(project->rDimLineP, project->gDimLineP, project->bDimLineP));
    // Choosing writes the project's three plan fields at once; the existing line waits for the
    // page's OK below.
    planColour->ChooseStandard(0);
    const Color chosen = ColorButton::StandardColors()[0];
    EXPECT_EQ(project->rDimLineP, chosen.GetR());
    EXPECT_EQ(project->gDimLineP, chosen.GetG());
    EXPECT_EQ(project->bDimLineP, chosen.GetB());
    EXPECT_EQ(line->r, 10) << "a colour alone recolours nothing";
    Control<QPushButton>("10179")->click();
    EXPECT_EQ(line->r, chosen.GetR());
    EXPECT_EQ(line->g, chosen.GetG());
    EXPECT_EQ(line->b, chosen.GetB());

    // The photographs' colour goes to the project's photograph fields only.
    Control<ColorButton>("10400")->ChooseStandard(1);
    EXPECT_EQ(Color::FromRgb(project->rDimLine, project->gDimLine, project->bDimLine),
              ColorButton::StandardColors()[1]);
}

TEST_F(PropDlgTest, TheDxfSizeExportsWithItsButtonAndIsTakenAtTheEnd)
{
    ASSERT_TRUE(started.started);
    project->iPageTab1 = 3;
    Open();
    auto* size = Control<QLineEdit>("10139");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->text().toStdString(), "0.3");
    // "Создать DXF файл" exports the plan with the typed text size.
    doc->plans[1]->AddStereoNode(Point3D{1.0, 2.0, 0.0}, 1, 1, 2, nullptr, nullptr);
    const std::string file = started.environment.root + "план.dxf";
    // The answer to the file question has to be waiting before the button is clicked.
    started.user.ScriptFile(file);
    size->setText("0.5");
    // One click does two things: it takes the typed size into the project and writes the file with
    // it.
    Control<QPushButton>("1019")->click();
    EXPECT_DOUBLE_EQ(project->dxfText, 0.5);
    PlanView& view = *started.frame->planView;
    EXPECT_EQ(TextFile::ReadBytes(file), DxfDrawing(*view.CurrentNodes(), *view.CurrentFigures(), 0.5));
    // Shows that the size really reached the file. Without something on the plan whose output
    // depends on it, both drawings could read the same and this would prove nothing.
    EXPECT_NE(TextFile::ReadBytes(file), DxfDrawing(*view.CurrentNodes(), *view.CurrentFigures(), 0.3));
    // Typed but not followed by the button: the end of the dialog takes it.
    size->setText("0.7");
    started.frame->CloseTools(false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_DOUBLE_EQ(project->dxfText, 0.7);

    // A text that is no number when the dialog goes leaves the size.
    Open();
    Control<QLineEdit>("10139")->setText("x");
    started.frame->CloseTools(false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_DOUBLE_EQ(project->dxfText, 0.7);
    // Nothing was cleared in this test, so this covers the export as well as the bad text, which
    // is dropped in silence.
    EXPECT_TRUE(started.user.Messages().empty());
}

TEST_F(PropDlgTest, ReopeningShowsThePageClosedWithTheCloseBoxOrEscAndF1OpensTheTopic)
{
    ASSERT_TRUE(started.started);
    project->iPageTab1 = 9;
    PropDlg& dialog = Open();
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 0) << "a page outside 0..4 opens the first";
    EXPECT_EQ(dialog.Tabs()->count(), 5);

    dialog.Tabs()->setCurrentIndex(3);
    // The key goes to the field, not the dialog, as it would with the cursor there. From here on
    // the reference taken above is stale, so the tests below go through the frame.
    Escape(Control<QLineEdit>("10139"));
    EXPECT_EQ(started.frame->propDlg, nullptr);
    EXPECT_EQ(project->iPageTab1, 3);
    EXPECT_EQ(Open().Tabs()->currentIndex(), 3);

    started.frame->propDlg->Tabs()->setCurrentIndex(4);
    // The same path as the window's close box.
    started.frame->propDlg->close();
    EXPECT_EQ(project->iPageTab1, 4);
    EXPECT_EQ(Open().Tabs()->currentIndex(), 4);

    // Closed by another command: the page is not kept.
    started.frame->propDlg->Tabs()->setCurrentIndex(1);
    // The toggle shuts the dialog on page 1, yet 4, kept by the close before, stays.
    started.frame->OnCommand(32786);
    EXPECT_EQ(project->iPageTab1, 4);

    Open();
    {
        // The inner scope ends the recording while the frame still exists, so the frame is
        // registered again before it is torn down.
        HelpRecorder help(started.frame);
        // F1 goes once to the page and once to the dialog itself; exactly two topics show that the
        // page's key is not answered twice on its way up.
        QTest::keyClick(started.frame->propDlg->Tabs()->currentWidget(), Qt::Key_F1);
        QTest::keyClick(started.frame->propDlg, Qt::Key_F1);
        EXPECT_EQ(help.topics, (std::vector<std::string>{"::/svva.htm", "::/svva.htm"}));
    }
}

TEST_F(PropDlgTest, ThePrintDialogsVisibilityButtonOpensPageTwo)
{
    ASSERT_TRUE(started.started);
    const std::string picture = started.environment.root + "photo.png";
    testpictures::WriteFile(picture, testpictures::Encode(testpictures::Quadrants(40, 30), "PNG"));
    ASSERT_TRUE(started.frame->PhotoViewOf(ShellView::Left)->LoadPhoto(picture));
    started.frame->OnCommand(57607);
    ASSERT_NE(started.frame->myPrintDlg, nullptr);
    // The click closes the print dialog it sits in, so neither the button nor that dialog may be
    // touched afterwards.
    started.frame->myPrintDlg->findChild<QPushButton*>("10241")->click();
    EXPECT_EQ(started.frame->myPrintDlg, nullptr);
    ASSERT_NE(started.frame->propDlg, nullptr);
    // Counted from 0, so this is the third tab.
    EXPECT_EQ(started.frame->propDlg->Tabs()->currentIndex(), 2);
    // The button must leave the same state as the command itself: the tool mode of the open dialog
    // and the command shown as checked.
    EXPECT_EQ(doc->toolMode, 21);
    EXPECT_TRUE(started.frame->CommandAction(32786)->isChecked());
}
