// The property tool ("Изм. толщину, тип линии, назв.узла") as a person uses
// it: the command, a click on a shape of the plan or of a photograph, and the
// dialog that opens worked on while it is open; the assertions are on the
// shapes, the plan's history and what the views paint.
#include "ModalScript.h"
#include "StartedFrame.h"
#include "TwoPhotoScene.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/PlanView.h"
#include "common/PhotoDimension.h"
#include "common/PlanFigures.h"
#include "model/DimLine.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/TsNode.h"
#include "photomath/Vector3.h"
#include "plan/Arc1.h"
#include "plan/ChangeParam.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "platform/ColorButton.h"
#include "platform/Matrix.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
constexpr double kScale = 30.0; // device pixels per metre of the plan view

// Matches name and type together. It returns a value, so it can only use EXPECT: a missing control
// is reported and nullptr still goes back to the caller.
template <class T>
T* Control(QDialog& dialog, const char* id)
{
    T* control = dialog.findChild<T*>(id);
    EXPECT_NE(control, nullptr) << id;
    return control;
}

// In these dialogs "1" is OK and "2" is Cancel.
void Press(QDialog& dialog, const char* id) { QTest::mouseClick(Control<QPushButton>(dialog, id), Qt::LeftButton); }

// Selecting the old text first makes the typed one replace it. keyClicks goes through the ASCII
// key table, so use this for numbers and TypeText for Cyrillic.
void Type(QDialog& dialog, const char* id, const char* text)
{
    QLineEdit* edit = Control<QLineEdit>(dialog, id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

// The palette is there to be searched only after the button has been clicked. A failed ASSERT
// leaves this helper alone; the dialog script that called it goes on.
void ChooseColour(QDialog& dialog, const char* entry)
{
    auto* button = Control<ColorButton>(dialog, "10406");
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_NE(button->Palette(), nullptr);
    auto* cell = button->Palette()->findChild<QAbstractButton*>(entry);
    ASSERT_NE(cell, nullptr) << entry;
    QTest::mouseClick(cell, Qt::LeftButton);
}

// Typed key by key, Cyrillic included (the keys' ASCII table knows none).
void TypeText(QWidget* widget, const char* utf8)
{
    // The character travels as the event's text, with no key code. A line break therefore has to
    // be sent as the Return key itself.
    for (const QChar ch : QString::fromUtf8(utf8))
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

std::string Text(QDialog& dialog, const char* id) { return Control<QLineEdit>(dialog, id)->text().toStdString(); }

// A vector in the order red, green, blue lets one comparison check all three and print them on
// failure.
std::vector<int> Colour(const Shape& shape)
{
    int red = 0, green = 0, blue = 0;
    shape.GetColor(red, green, blue);
    return {red, green, blue};
}

class PropertyToolTest : public ::testing::Test
{
protected:
    PropertyToolTest()
        : started(std::string("property_tool_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          frame(*started.frame), doc(*started.document), view(*PlanView::Instance()), plan(*doc.plans[1])
    {
        // World (x, y) of the plan shows at device (100 + 30 x, 330 - 30 y).
        view.repaint();
        // The point (3, 4) thus shows at device (190, 210). The scale for y is positive here: the
        // flip of y belongs to the mapping, not to the matrix.
        view.viewPort.matrix = Matrix(float(kScale), 0.0f, 0.0f, float(kScale), 100.0f, 330.0f);
        FocusPlan();
    }
    // Runs while the frame and the document are still alive, and also after an ASSERT has cut a
    // test short, so no tool is left running into the teardown.
    ~PropertyToolTest() override { frame.CloseTools(false); }

    // Pending events go first, so that none of them moves the focus again afterwards; then the
    // window is made active, because a widget gets the keyboard focus only in an active window.
    // The hover that finds a shape follows the mouse only in the focused view.
    void FocusPlan()
    {
        QApplication::processEvents();
        QApplication::setActiveWindow(&frame);
        view.setFocus(Qt::OtherFocusReason);
    }
    // The command is a toggle and a second one ends the tool, so call this only while the tool is
    // off.
    void StartTool()
    {
        frame.OnCommand(32814);
        FocusPlan();
    }
    QPointF At(double x, double y) const { return DeviceOf(view, PointD(x, y)); }
    // Takes plan metres. When the click opens a dialog, it returns only after that dialog has
    // closed, so the script that answers it must exist beforehand.
    void Click(double x, double y)
    {
        FocusPlan();
        mouse::Click(&view, At(x, y));
    }
    // The image must be a grab of the plan view under the present matrix. Fractions of a pixel are
    // cut off; (4, 3) reads pixel (220, 240).
    QColor PixelAt(const QImage& image, double x, double y) const
    {
        const QPointF device = At(x, y);
        return image.pixelColor(int(device.x()), int(device.y()));
    }

    // Hands the same shape back, so a test can keep it or go on setting it up. Nothing is recorded
    // for undo until Commit.
    template <class T>
    T* Add(T* shape)
    {
        return planfigures::Add(plan, shape);
    }
    Sline* AddLine(PointD begin, PointD end, double width = 0.1)
    {
        return planfigures::AddLine(plan, begin, end, width);
    }
    RectShape* AddArea(PointD lowLeft, PointD highRight, int red, int green, int blue)
    {
        return planfigures::AddArea(plan, lowLeft, highRight, red, green, blue);
    }
    Spline* AddSpline(std::vector<PointD> at, double width) { return planfigures::AddSpline(plan, at, width); }
    // The figures as they stand, the next undo step's start.
    void Commit() { plan.CommitUndo(); }

    // Has to stay first: the references below are bound to what it holds, and members are set up
    // in the order they are declared.
    StartedFrame started;
    CMainFrame& frame;
    CPraxaDoc& doc;
    PlanView& view;
    ManagPlan& plan;
};
} // namespace

TEST_F(PropertyToolTest, ADialogShowsTheClickedShapesValuesAndOkAppliesWhatWasChosenAsOneUndoStep)
{
    ASSERT_TRUE(started.started);
    Arc1* arc = Add(new Arc1(PointD(3, 4), 2.0, 0.0f, 90.0f, false));
    arc->SetPen(0, 0, 0, 0.1);
    Sline* line = AddLine({6, 1}, {12, 1}, 0.05);
    line->dashType = 3;
    // Both shapes go into one step. The history starts with a count of 1, so it stands at 2 here,
    // at 3 after the arc's edit and at 4 after the line's.
    Commit();
    StartTool();
    EXPECT_EQ(doc.toolMode, 26);
    // The tool occupies the place of a shape being drawn, though it never becomes a figure of the
    // plan.
    EXPECT_NE(dynamic_cast<ChangeParam*>(plan.ShapeBeingCreated()), nullptr);

    // An arc: colour and layer only.
    const double s = std::sqrt(0.5);
    // Set up before the click, because the click does not return until the dialog is closed. The
    // script works the dialog from inside that wait.
    ModalScript onArc(
        [](QDialog& dialog)
        {
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Параметры");
            // Looked up as plain widgets, since only their enabled state matters and their types
            // differ.
            for (const char* id : {"10225", "10228", "10229", "10230"})
            {
                EXPECT_FALSE(Control<QWidget>(dialog, id)->isEnabled()) << id;
            }
            EXPECT_EQ(Text(dialog, "10373"), "50");
            ChooseColour(dialog, "color13");
            // The layer steps by 1, from the 50 shown to 51.
            QTest::mouseClick(Control<UpDown>(dialog, "10429")->UpperArrow(), Qt::LeftButton);
            Press(dialog, "1");
        });
    // With s = 0.707 this is (4.41, 2.59), on the circle at 45 degrees below the centre: the
    // angles 0 to 90 of this arc run downward from its right end in plan coordinates.
    Click(3 + 2 * s, 4 - 2 * s);
    ASSERT_TRUE(onArc.Ran());
    EXPECT_EQ(onArc.DialogName(), "170");
    // Shows that OK itself closed the dialog, not the end of the script.
    EXPECT_FALSE(onArc.LeftOpen());
    EXPECT_EQ(Colour(*arc), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(arc->layer, 51);
    // The width field was disabled, so OK must give back exactly the width the arc had.
    EXPECT_EQ(arc->PenWidth(), 0.1);
    EXPECT_EQ(plan.History().Count(), 3u) << "the edit is an undo step of its own";

    // A line: its type ("осевая" for dash type 3) and width shown and taken.
    ModalScript onLine(
        [](QDialog& dialog)
        {
            auto* type = Control<QComboBox>(dialog, "10225");
            EXPECT_TRUE(type->isEnabled());
            EXPECT_EQ(type->currentText().toStdString(), "осевая");
            EXPECT_EQ(Text(dialog, "10228"), "0.05");
            type->setFocus();
            // The list is not in the order of the dash numbers: one step down from type 3 is type
            // 1.
            QTest::keyClick(type, Qt::Key_Down);
            EXPECT_EQ(type->currentText().toStdString(), "прерывистая");
            Type(dialog, "10228", "0.2");
            Press(dialog, "1");
        });
    Click(9, 1);
    ASSERT_TRUE(onLine.Ran());
    EXPECT_EQ(line->dashType, 1);
    EXPECT_EQ(line->picsPlan, 0.2);
    // No colour was chosen in this dialog, so the line stays black.
    EXPECT_EQ(Colour(*line), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(plan.History().Count(), 4u);

    // The tool stays for the next edit and makes nothing.
    EXPECT_EQ(doc.toolMode, 26);
    EXPECT_NE(dynamic_cast<ChangeParam*>(plan.ShapeBeingCreated()), nullptr);
    // Still the arc and the line: neither the tool nor its edits add a figure.
    EXPECT_EQ(plan.FigureList().size(), 2u);
    EXPECT_TRUE(started.user.Messages().empty());
    // The command again ends the tool.
    frame.OnCommand(32814);
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_EQ(plan.ShapeBeingCreated(), nullptr);
}

TEST_F(PropertyToolTest, TheArrowsStepWidthAndLayerAndCancelKeepsTheShapeAsItWas)
{
    ASSERT_TRUE(started.started);
    Sline* line = AddLine({6, 1}, {12, 1}, 0.03);
    Commit();
    StartTool();
    ModalScript script(
        [](QDialog& dialog)
        {
            // The arrows step by 0.02. From 0.03 the first click gives 0.01; that is already under
            // 0.02, so the second changes nothing, and one click up is back at 0.03.
            QToolButton* thinner = Control<UpDown>(dialog, "10212")->LowerArrow();
            QToolButton* thicker = Control<UpDown>(dialog, "10212")->UpperArrow();
            // Never below the last width under 0.02.
            for (const char* shown : {"0.01", "0.01"})
            {
                QTest::mouseClick(thinner, Qt::LeftButton);
                EXPECT_EQ(Text(dialog, "10228"), shown);
            }
            QTest::mouseClick(thicker, Qt::LeftButton);
            EXPECT_EQ(Text(dialog, "10228"), "0.03");
            // The layer has no bounds.
            Type(dialog, "10373", "0");
            QTest::mouseClick(Control<UpDown>(dialog, "10429")->LowerArrow(), Qt::LeftButton);
            EXPECT_EQ(Text(dialog, "10373"), "-1");
            // Type and colour are changed as well, so that Cancel has something to discard in
            // every one of the values checked below except the width, which the arrows have
            // brought back.
            Control<QComboBox>(dialog, "10225")->setFocus();
            QTest::keyClick(Control<QComboBox>(dialog, "10225"), Qt::Key_Down);
            ChooseColour(dialog, "color16");
            Press(dialog, "2");
        });
    Click(9, 1);
    ASSERT_TRUE(script.Ran());
    EXPECT_FALSE(script.LeftOpen());
    EXPECT_EQ(line->picsPlan, 0.03);
    EXPECT_EQ(line->layer, 50);
    EXPECT_EQ(line->dashType, 0);
    EXPECT_EQ(Colour(*line), (std::vector<int>{0, 0, 0}));
    // The starting entry and the one Commit made.
    EXPECT_EQ(plan.History().Count(), 2u) << "nothing recorded";
}

TEST_F(PropertyToolTest, AClickBesideEveryShapeAsksForOneAndOpensNothing)
{
    ASSERT_TRUE(started.started);
    TwoPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    AddLine({1, 1}, {5, 1});
    Add(new Arc1(PointD(8, 4), 2.0, 0.0f, 90.0f, false))->SetPen(0, 0, 0, 0.1);
    AddArea({12, 1}, {15, 3}, 0, 128, 0);
    AddSpline({{1, 6}, {3, 7}, {5, 6}}, 0.1);
    plan.AddStereoNode(Point3D{20.0, 6.0, 0.0}, 7, 1, 2, nullptr, nullptr);
    StartTool();
    // The misses are near ones: the line is half a metre away, 15 pixels; the arc's click lies 2.5
    // from a centre with radius 2; the area ends at x = 15; the spline's click is 0.4 below the
    // height of its ends. A pick that reached too far would open a dialog.
    const struct
    {
        const char* beside;
        PointD click;
    } rows[] = {{"a line", {3, 1.5}},   {"an arc", {10.5, 4}}, {"an area", {15.5, 2}},
                {"a spline", {3, 5.6}}, {"a node", {21, 7}},   {"nothing at all", {25, 1}}};
    for (const auto& row : rows)
    {
        // Cleared for each row, so the list compared below holds this click's message alone.
        started.user.ClearRecords();
        // Should a dialog open after all, this closes it so the test can go on, and Ran then
        // reports it.
        ModalScript cancel([](QDialog& dialog) { dialog.reject(); });
        Click(row.click.x, row.click.y);
        EXPECT_FALSE(cancel.Ran()) << row.beside;
        EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Укажите объект для редактирования."}) << row.beside;
    }
    // A photograph too: the command started the tool there as well.
    Bmp1View& left = *Bmp1View::Instance();
    left.FitToPhoto();
    started.user.ClearRecords();
    ModalScript cancel([](QDialog& dialog) { dialog.reject(); });
    mouse::Click(&left, DeviceOf(left, PointD(5, 5)));
    EXPECT_FALSE(cancel.Ran());
    EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Укажите объект для редактирования."});
}

TEST_F(PropertyToolTest, ANewLayerOrPenIsWhatTheViewPaintsAtOnce)
{
    ASSERT_TRUE(started.started);
    // The two areas share the square from (3, 2) to (5, 4); (4, 3), used for the samples and the
    // click, is its middle.
    AddArea({1, 1}, {5, 4}, 255, 0, 0);
    AddArea({3, 2}, {7, 5}, 0, 0, 255);
    Spline* spline = AddSpline({{10, 3}, {16, 3}, {22, 3}}, 0.1);
    spline->SetColor(0, 0, 200);
    Commit();
    StartTool();
    // Counts pixels of exactly the spline's colour along a level line, one pixel at a time. From x
    // = 11 to 21 it stays a metre clear of the spline's ends at 10 and 22. Blended edge pixels do
    // not count.
    auto inkAlong = [&](const QImage& image, double y)
    {
        int ink = 0;
        for (double x = 11; x <= 21; x += 1.0 / kScale)
            ink += PixelAt(image, x, y) == QColor(0, 0, 200) ? 1 : 0;
        return ink;
    };
    const QImage before = view.grab().toImage();
    EXPECT_EQ(PixelAt(before, 4, 3), QColor(0, 0, 255)) << "the later area is drawn over the earlier";
    // At 3.2 the sample is 0.2 above the spline's middle. A width of 0.1 reaches only 0.05 up; the
    // 0.5 set later reaches 0.25 and must leave ink here.
    EXPECT_EQ(inkAlong(before, 3.2), 0) << "the spline 0.1 wide";
    // The undashed count, against which the gaps are measured at the end.
    const int solid = inkAlong(before, 3.0);

    // The red area, found first in the overlap, raised above the blue one.
    ModalScript raise(
        [](QDialog& dialog)
        {
            Type(dialog, "10373", "60");
            Press(dialog, "1");
        });
    Click(4, 3);
    ASSERT_TRUE(raise.Ran());
    // Half a metre wide and dashed.
    ModalScript widen(
        [](QDialog& dialog)
        {
            Type(dialog, "10228", "0.5");
            auto* type = Control<QComboBox>(dialog, "10225");
            // Two steps down from the solid type 0 pass the entry for type 3 and stop at type 1.
            type->setFocus();
            QTest::keyClick(type, Qt::Key_Down);
            QTest::keyClick(type, Qt::Key_Down);
            Press(dialog, "1");
        });
    Click(16, 3);
    ASSERT_TRUE(widen.Ran());
    EXPECT_EQ(spline->dashType, 1);

    // Away from the shapes, so that no hover highlight covers them.
    mouse::Move(&view, At(26, 8));
    const QImage after = view.grab().toImage();
    EXPECT_EQ(PixelAt(after, 4, 3), QColor(255, 0, 0));
    EXPECT_GT(inkAlong(after, 3.2), 0);
    // At least a tenth has to be missing: for a solid count of 300 the dashed one must be under
    // 270. A few pixels lost at the edges would not be enough.
    EXPECT_LT(inkAlong(after, 3.0), solid * 9 / 10) << "gaps along the dashed spline";
}

TEST_F(PropertyToolTest, UndoTakesBackAColourChangeAloneAndRedoBringsItBack)
{
    ASSERT_TRUE(started.started);
    Sline* first = AddLine({1, 1}, {9, 1});
    Commit();
    // A step of its own between the first line and the recolouring. If the recolouring were not
    // recorded separately, undo would take this line away instead.
    AddLine({1, 3}, {9, 3});
    Commit();
    StartTool();
    ModalScript recolour(
        [](QDialog& dialog)
        {
            ChooseColour(dialog, "color13");
            Press(dialog, "1");
        });
    Click(5, 1);
    ASSERT_TRUE(recolour.Ran());
    EXPECT_EQ(Colour(*first), (std::vector<int>{255, 0, 0}));

    frame.OnUndo();
    ASSERT_EQ(plan.FigureList().size(), 2u) << "the line drawn before stays";
    // Read through the list and not through the pointer kept above, so the check does not depend
    // on undo keeping the same objects.
    EXPECT_EQ(Colour(*plan.FigureList().front()), (std::vector<int>{0, 0, 0}));
    frame.OnRedo();
    ASSERT_EQ(plan.FigureList().size(), 2u);
    EXPECT_EQ(Colour(*plan.FigureList().front()), (std::vector<int>{255, 0, 0}));
}

TEST_F(PropertyToolTest, ANodesDescriptionReachesItsPhotographsAndTheCaptionNamesACameraStation)
{
    ASSERT_TRUE(started.started);
    TwoPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    Bmp1View& leftView = *Bmp1View::Instance();
    Bmp2View& rightView = *Bmp2View::Instance();
    leftView.FitToPhoto();
    rightView.FitToPhoto();
    Manag* left = doc.ViewManag(ShellView::Left);
    Manag* right = doc.ViewManag(ShellView::Right);
    // A stereo point, as the point list places it.
    const Point3D point = vec3::Make(1.5, 2.5, 0.0);
    // The mode is set directly instead of by its command. One click on each photograph, left and
    // then right, makes the point, and the mode has to be back at 0 before the property tool is
    // started.
    doc.toolMode = 3;
    mouse::Click(&leftView, DeviceOf(leftView, scene.MarkOn(left, point)));
    mouse::Click(&rightView, DeviceOf(rightView, scene.MarkOn(right, point)));
    doc.toolMode = 0;
    MapNode* node = plan.FindMapNode(1, 1, 2);
    ASSERT_NE(node, nullptr);
    // The photographs' own nodes for the same point, found by the number they share with the
    // plan's node 1.
    std::vector<MapNode*> counterparts;
    for (Manag* photo : {left, right})
        for (Shape* s : photo->MainList())
            if (auto* n = dynamic_cast<MapNode*>(s); n && n->number == 1)
                counterparts.push_back(n);
    ASSERT_EQ(counterparts.size(), 2u);
    // The fixture's mapping again: the node, placed for (1.5, 2.5), shows near device (145, 255).
    view.viewPort.matrix = Matrix(float(kScale), 0.0f, 0.0f, float(kScale), 100.0f, 330.0f);
    StartTool();

    // Focusing the description ticks "Описание"; OK gives the text to the
    // node and to its photographs.
    ModalScript describe(
        [&](QDialog& dialog)
        {
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Параметры узла");
            EXPECT_EQ(Control<QLabel>(dialog, "10387")->text().toStdString(), "Узел " + node->label);
            auto* shown = Control<QCheckBox>(dialog, "10379");
            EXPECT_TRUE(Control<QCheckBox>(dialog, "10391")->isChecked());
            EXPECT_FALSE(shown->isChecked());
            auto* text = Control<QPlainTextEdit>(dialog, "10390");
            // The click goes to the viewport, because a text area built on a scroll area receives
            // its mouse events there.
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
            EXPECT_TRUE(shown->isChecked());
            TypeText(text, "бордюр");
            QTest::keyClick(text, Qt::Key_Return);
            TypeText(text, "камень");
            // The box starts ticked, so this click takes the number off while the description goes
            // on.
            QTest::mouseClick(Control<QCheckBox>(dialog, "10391"), Qt::LeftButton);
            Press(dialog, "1");
        });
    Click(node->position.x, node->position.y);
    ASSERT_TRUE(describe.Ran());
    EXPECT_EQ(describe.DialogName(), "236");
    EXPECT_EQ(node->str2, "бордюр\nкамень");
    EXPECT_TRUE(node->bShowInfo);
    EXPECT_FALSE(node->bShowNomer);
    for (const MapNode* n : counterparts)
    {
        EXPECT_EQ(n->str2, "бордюр\nкамень");
        EXPECT_TRUE(n->bShowInfo);
    }

    // The text cleared: "Описание" unticked whatever the box shows.
    ModalScript clear(
        [](QDialog& dialog)
        {
            auto* text = Control<QPlainTextEdit>(dialog, "10390");
            EXPECT_EQ(text->toPlainText().toStdString(), "бордюр\nкамень");
            // Focus is set without a click this time; the box is already ticked from the edit
            // before.
            text->setFocus();
            text->selectAll();
            QTest::keyClick(text, Qt::Key_Delete);
            // Still ticked with the text gone, so it is OK that drops the flag, not the deletion.
            EXPECT_TRUE(Control<QCheckBox>(dialog, "10379")->isChecked());
            Press(dialog, "1");
        });
    Click(node->position.x, node->position.y);
    ASSERT_TRUE(clear.Ran());
    EXPECT_EQ(node->str2, "");
    EXPECT_FALSE(node->bShowInfo);
    for (const MapNode* n : counterparts)
    {
        EXPECT_FALSE(n->bShowInfo);
    }

    // The plan shows the camera stations of the photographs. The pick of
    // the construction tools passes over them, so the dialog is run on a
    // station's values as the tool would give them.
    const TsNode* station = nullptr;
    // Keeps the first station met and passes over the later ones.
    for (const Shape* s : plan.NodeList())
        if (const auto* ts = dynamic_cast<const TsNode*>(s))
            station = station ? station : ts;
    ASSERT_NE(station, nullptr);
    // Offsets chosen so that the station lands at device (400, 200) wherever it stands: its own 30
    // x and 30 y cancel out. The click is then inside the view.
    view.viewPort.matrix = Matrix(float(kScale), 0.0f, 0.0f, float(kScale), float(400 - kScale * station->position.x),
                                  float(200 + kScale * station->position.y));
    {
        started.user.ClearRecords();
        ModalScript cancel([](QDialog& dialog) { dialog.reject(); });
        Click(station->position.x, station->position.y);
        EXPECT_FALSE(cancel.Ran());
        EXPECT_EQ(started.user.Texts(), std::vector<std::string>{"Укажите объект для редактирования."});
    }
    std::string caption;
    ModalScript onStation(
        [&](QDialog& dialog)
        {
            caption = Control<QLabel>(dialog, "10387")->text().toStdString();
            Press(dialog, "2");
        });
    // Blocks until the script has pressed Cancel, so the script is set up first. An empty result
    // is how the caller learns that nothing is to be applied.
    EXPECT_FALSE(PropertyDialogs().AskNodeInfo(ChangeParam::NodeInfoOf(*station)).has_value()) << "cancelled";
    ASSERT_TRUE(onStation.Ran());
    EXPECT_EQ(caption, "Точка съемки " + station->label);
    // Two edits of the node were accepted above, yet only the starting entry is there.
    EXPECT_EQ(plan.History().Count(), 1u) << "the nodes have no undo history";
}

TEST_F(PropertyToolTest, APhotographsDimensionLineIsRecolouredWithoutAnUndoStep)
{
    ASSERT_TRUE(started.started);
    TwoPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    Bmp1View& leftView = *Bmp1View::Instance();
    leftView.FitToPhoto();
    Manag* photo = doc.ViewManag(ShellView::Left);
    // Locals that the dimension line is built on, so the line has to be gone before this test
    // returns.
    MapNode a, b;
    a.position = PointD(60, 150);
    b.position = PointD(300, 150);
    DimLine* dimension = PhotoDimension(*photo, a, b, 12.345);
    StartTool();
    // The one command starts the tool on the photograph as well as on the plan.
    EXPECT_NE(dynamic_cast<ChangeParam*>(photo->ShapeBeingCreated()), nullptr);
    // Painted under the present fit before the label's box is read, as the box is in device pixels
    // and the click depends on it.
    leftView.repaint();
    // The middle of its label, which the hover finds; on a photograph the
    // label box is held in device pixels.
    const auto& box = dimension->LabelBox();
    // The mean of the four corners is the middle of the box even when the label is drawn at an
    // angle.
    const QPointF labelDevice((box[0].x + box[1].x + box[2].x + box[3].x) / 4,
                              (box[0].y + box[1].y + box[2].y + box[3].y) / 4);
    ModalScript recolour(
        [](QDialog& dialog)
        {
            // A dimension line has no line type to choose, so its list is disabled.
            EXPECT_FALSE(Control<QComboBox>(dialog, "10225")->isEnabled());
            ChooseColour(dialog, "color14");
            Press(dialog, "1");
        });
    // The photograph focused, as a person's first click there makes it: the
    // hover follows the mouse only in the focused view.
    QApplication::setActiveWindow(&frame);
    leftView.setFocus(Qt::OtherFocusReason);
    mouse::Click(&leftView, labelDevice);
    ASSERT_TRUE(recolour.Ran());
    EXPECT_EQ(Colour(*dimension), (std::vector<int>{0, 255, 0}));
    // The count is that of the plan's history, which the photograph's edit leaves at its starting
    // entry.
    EXPECT_EQ(plan.History().Count(), 1u);
    // The tool is ended first, so it is no longer at work on the photograph when the line is taken
    // away.
    frame.CloseTools(false);
    // Its nodes are the test's.
    photo->MainList().EraseNode(std::find(photo->MainList().begin(), photo->MainList().end(), dimension));
    // Deleted only once it is off the list, so the photograph is not left holding a dangling
    // pointer.
    delete dimension;
}
