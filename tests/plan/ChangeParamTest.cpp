/*
 * Drives the parameter-editing tool with clicks and checks what it changes in plan shapes, nodes
 * and a photograph's dimension line. Scripted dialogs take the place of real ones: a click makes
 * the tool ask with the current values, the script records them and answers, and the test then
 * reads the shape, the recorded shell calls, the painted pixels or the undo history. An answer
 * therefore has to be set before the click that opens the dialog. The last test works without the
 * plan and drives a photograph's own tool step by step.
 */
#include "plan/ChangeParam.h"

#include "PlanScene.h"
#include "common/PhotoDimension.h"
#include "common/PlanFigures.h"
#include "model/DimLine.h"
#include "model/TsNode.h"
#include "plan/Arc1.h"
#include "plan/PropertyDialogService.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "plan/Spline.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
// The two dialogs, scripted: each records what it was shown and answers
// with the values scripted (none: Cancel).
class ScriptedPropertyDialogs : public PropertyDialogService
{
public:
    // Registration follows the object's lifetime. The destructor registers null again, so no later
    // test can reach a dialog object that is already gone.
    ScriptedPropertyDialogs() { RegisterPropertyDialogs(this); }
    ~ScriptedPropertyDialogs() override { RegisterPropertyDialogs(nullptr); }

    std::optional<ParamDialogValues> AskParameters(const ParamDialogValues& shown) override
    {
        // Recorded before answering, so a cancelled dialog still counts as shown.
        parametersShown.push_back(shown);
        return parametersAnswer;
    }
    std::optional<NodeDialogValues> AskNodeInfo(const NodeDialogValues& shown) override
    {
        nodesShown.push_back(shown);
        return nodeAnswer;
    }

    std::vector<ParamDialogValues> parametersShown;
    std::vector<NodeDialogValues> nodesShown;
    // An answer is not used up by a dialog: it serves each later click until a test replaces it.
    // Left unset, it means Cancel.
    std::optional<ParamDialogValues> parametersAnswer;
    std::optional<NodeDialogValues> nodeAnswer;
};

struct ChangeParamTest : ::testing::Test
{
    PlanScene scene{20.0, 1, PointD(200.0, 150.0)};
    // Declared after the scene, so it is destroyed first and the dialogs are unregistered while
    // the scene still exists.
    ScriptedPropertyDialogs dialogs;

    template <class T>
    T* Add(T* shape)
    {
        return planfigures::Add(scene.plan, shape);
    }
    Sline* AddLine(PointD begin, PointD end) { return planfigures::AddLine(scene.plan, begin, end); }
    RectShape* AddArea(PointD lowLeft, PointD highRight, int red, int green, int blue)
    {
        return planfigures::AddArea(scene.plan, lowLeft, highRight, red, green, blue);
    }
    Spline* AddSpline(std::vector<PointD> at) { return planfigures::AddSpline(scene.plan, at); }
    // The tool started on the plan, and a click (after a move) there.
    void ClickWithTool(double x, double y)
    {
        // The tool is started only when none is active. It stays active after an edit, so a second
        // click in the same test exercises that same running tool instead of a fresh one.
        if (!scene.plan.ShapeBeingCreated())
            scene.Start(26);
        scene.Click(x, y);
    }
};

std::vector<int> Colour(const Shape& shape)
{
    int red = 0, green = 0, blue = 0;
    shape.GetColor(red, green, blue);
    return {red, green, blue};
}
} // namespace

TEST_F(ChangeParamTest, AClickOpensTheParametersOfTheShapeAndOkAppliesThem)
{
    Arc1* arc = Add(new Arc1(PointD(-5, 0), 2.0, 0.0f, 90.0f, false));
    // The pen is 0.1 wide, yet the arc's row below expects a shown width of 0: outside line mode
    // the dialog is not given the shape's width.
    arc->SetPen(0, 0, 0, 0.1);
    Sline* line = AddLine({1, -5}, {9, -5});
    line->dashType = 3;
    line->picsPlan = 0.05;
    Spline* spline = AddSpline({{1, 3}, {5, 4}, {9, 3}});
    spline->SetDashType(0);
    spline->SetWidth(0.06);
    // What the dialog must show for each shape. Arc angles run clockwise from the x axis while the
    // plan's y points up, so the arc from 0 to 90 degrees lies below its centre. Its click is at
    // 45 degrees: (-5 + 1.41, -1.41).
    struct Row
    {
        const char* name;
        Shape* shape;
        PointD click;
        bool lineMode;
        double width;
        int dashType;
    } rows[] = {
        {"arc", arc, {-5 + 2 * std::sqrt(0.5), -2 * std::sqrt(0.5)}, false, 0.0, 0},
        {"line", line, {5, -5}, true, 0.05, 3},
        {"spline", spline, {1, 3}, true, 0.06, 0},
    };
    for (const Row& row : rows)
    {
        // The records are emptied on each pass, so the counts of 1 below belong to this row alone.
        dialogs.parametersShown.clear();
        scene.shell.calls.clear();
        // In order: red, green, blue, layer, line mode, width, dash type. Line mode is true even
        // for the arc, which must ignore the width and type that come with it.
        dialogs.parametersAnswer = ParamDialogValues{10, 200, 30, 70, true, 0.25, 1};
        ClickWithTool(row.click.x, row.click.y);
        ASSERT_EQ(dialogs.parametersShown.size(), 1u) << row.name;
        const ParamDialogValues& shown = dialogs.parametersShown[0];
        EXPECT_EQ(shown.lineMode, row.lineMode) << row.name;
        EXPECT_EQ(shown.width, row.width) << row.name;
        EXPECT_EQ(shown.dashType, row.dashType) << row.name;
        EXPECT_EQ(shown.layer, 50) << row.name;
        EXPECT_EQ(Colour(*row.shape), (std::vector<int>{10, 200, 30})) << row.name;
        EXPECT_EQ(row.shape->layer, 70) << row.name;
        EXPECT_EQ(scene.shell.Count("CommitPlanEdit"), 1) << row.name;
        // The tool stays for the next edit and makes nothing.
        ASSERT_NE(scene.plan.ShapeBeingCreated(), nullptr) << row.name;
        EXPECT_EQ(scene.plan.ShapeBeingCreated()->toolStep, 0) << row.name;
        EXPECT_EQ(scene.plan.FigureList().size(), 3u) << row.name;
    }
    // The arc keeps its width; the line and the spline take width and type.
    EXPECT_EQ(arc->PenWidth(), 0.1);
    EXPECT_EQ(line->picsPlan, 0.25);
    EXPECT_EQ(line->dashType, 1);
    EXPECT_EQ(spline->picsPlan, 0.25);
    EXPECT_EQ(spline->dashType, 1);
    // The spline's width and type are checked in its fields and again in the pen it hands out;
    // dash type 1 has to arrive there as Dash.
    EXPECT_FLOAT_EQ(spline->GetPen().GetWidth(), 0.25f);
    EXPECT_EQ(spline->GetPen().GetDashStyle(), DashStyle::Dash);
    EXPECT_TRUE(scene.user.Messages().empty());
}

TEST_F(ChangeParamTest, ASplinesNewWidthAndTypeAreDrawnAtOnce)
{
    Spline* spline = AddSpline({{-8, -3}, {0, -3}, {8, -3}});
    spline->SetColor(0, 0, 200);
    // Counts the samples in the spline's colour along a level line. At 20 pixels to the metre, the
    // step of 0.05 m is one pixel.
    auto inkAcross = [&](double y)
    {
        int blue = 0;
        for (double x = -6; x <= 6; x += 0.05)
            blue += scene.PixelAt(x, y) == QColor(0, 0, 200) ? 1 : 0;
        return blue;
    };
    scene.Paint();
    EXPECT_EQ(inkAcross(-2.85), 0) << "0.1 wide at first";
    const int solid = inkAcross(-3.0);
    // The colour stays (0, 0, 200), because the counting function matches that exact colour and
    // would find nothing after a recolouring.
    dialogs.parametersAnswer = ParamDialogValues{0, 0, 200, 50, true, 0.5, 1};
    ClickWithTool(0, -3);
    scene.Paint();
    // Half a metre wide, dashed: ink off the centre line, gaps along it.
    EXPECT_GT(inkAcross(-2.85), 0);
    // The gaps must cost more than a tenth of the solid count, which leaves room for a few edge
    // pixels.
    EXPECT_LT(inkAcross(-3.0), solid * 9 / 10);
}

TEST_F(ChangeParamTest, ALayerChangedOnOneOfTwoOverlappingAreasChangesWhichOneIsSeen)
{
    AddArea({1, 1}, {5, 4}, 255, 0, 0);
    // The areas share x from 3 to 5 and y from 2 to 4, so (4, 3) lies in both.
    AddArea({3, 2}, {7, 5}, 0, 0, 255);
    scene.Paint();
    EXPECT_EQ(scene.PixelAt(4, 3), QColor(0, 0, 255)) << "the later area is drawn over the earlier";
    // A click in the overlap finds the first area of the list.
    dialogs.parametersAnswer = ParamDialogValues{255, 0, 0, 60, false, 0.0, 0};
    ClickWithTool(4, 3);
    ASSERT_EQ(dialogs.parametersShown.size(), 1u);
    EXPECT_EQ(dialogs.parametersShown[0].r, 255);
    scene.LeaveTool();
    scene.Paint();
    EXPECT_EQ(scene.PixelAt(4, 3), QColor(255, 0, 0));
}

TEST_F(ChangeParamTest, ACancelledDialogAndAClickBesideEveryShapeChangeNothing)
{
    Sline* line = AddLine({-8, -5}, {-2, -5});
    Add(new Arc1(PointD(-5, 2), 2.0, 0.0f, 90.0f, false));
    AddArea({5, -6}, {8, -4}, 0, 128, 0);
    AddSpline({{-8, 5}, {-6, 6}, {-4, 5}});
    scene.Stereo(5, 6, 5);
    // Each point misses its figure by a clear margin: (-5, -4.5) is 0.5 above the line, (-2.5, 2)
    // is 2.5 from the centre of an arc of radius 2, and (8.5, -5) is 0.5 right of the area.
    const PointD beside[] = {{-5, -4.5}, {-2.5, 2}, {8.5, -5}, {-6, 4}, {7, 6}, {0, -6}};
    for (PointD click : beside)
    {
        scene.user.ClearRecords();
        ClickWithTool(click.x, click.y);
        EXPECT_EQ(scene.user.Texts(), std::vector<std::string>{"Укажите объект для редактирования."})
            << click.x << ", " << click.y;
    }
    EXPECT_TRUE(dialogs.parametersShown.empty());
    EXPECT_TRUE(dialogs.nodesShown.empty());

    // Cancel: the line as it was, and nothing recorded.
    ClickWithTool(-5, -5);
    ASSERT_EQ(dialogs.parametersShown.size(), 1u);
    EXPECT_EQ(line->picsPlan, 0.1);
    EXPECT_EQ(line->layer, 50);
    EXPECT_EQ(scene.shell.Count("CommitPlanEdit"), 0);
}

TEST_F(ChangeParamTest, UndoTakesBackTheColourChangeAloneAndRedoBringsItBack)
{
    AddLine({1, -5}, {9, -5})->SetColor(0, 0, 0);
    scene.plan.CommitUndo();
    AddLine({1, -3}, {9, -3});
    scene.plan.CommitUndo();
    // Layer 50 and width 0.1 repeat the line's own values, so the colour is what this edit
    // changes.
    dialogs.parametersAnswer = ParamDialogValues{200, 0, 0, 50, true, 0.1, 0};
    ClickWithTool(5, -5);
    scene.LeaveTool();
    // What the document does with a finished plan edit.
    ASSERT_EQ(scene.shell.Count("CommitPlanEdit"), 1);
    // The scene's shell only records the commit request, so the test makes the undo step itself.
    // Without it, Undo would take back the second line instead of the colour.
    scene.plan.CommitUndo();

    scene.plan.Undo();
    ASSERT_EQ(scene.plan.FigureList().size(), 2u) << "the line drawn before stays";
    // The line is looked up by its place in the list after each step, so the check does not rely
    // on the old object surviving an undo.
    EXPECT_EQ(Colour(*scene.Figure<Sline>(0)), (std::vector<int>{0, 0, 0}));
    scene.plan.Redo();
    EXPECT_EQ(Colour(*scene.Figure<Sline>(0)), (std::vector<int>{200, 0, 0}));
}

TEST_F(ChangeParamTest, ANodesDescriptionReachesItsPhotographsAndAnEmptyOneUnticksIt)
{
    Manag* first = scene.photos.At(0);
    Manag* second = scene.photos.At(1);
    first->photoNumber = 1;
    second->photoNumber = 2;
    auto* left = new MapNode;
    auto* right = new MapNode;
    // Both counterparts carry number 5, like the plan node. Each is given the other photograph's
    // list and the number of the photograph that holds it.
    left->SetNumberOnPhoto(5, &second->MainList(), 1);
    right->SetNumberOnPhoto(5, &first->MainList(), 2);
    first->MainList().Add(left);
    second->MainList().Add(right);
    MapNode* node = scene.Stereo(5, 6, 5);
    node->SetLabel("5");

    // In order: caption, description, show number, show description. Both flags are the reverse of
    // what the node shows at first, so each has to change.
    dialogs.nodeAnswer = NodeDialogValues{"", "бордюр\nкамень", false, true};
    ClickWithTool(6, 5);
    ASSERT_EQ(dialogs.nodesShown.size(), 1u);
    EXPECT_EQ(dialogs.nodesShown[0].caption, "Узел 5");
    EXPECT_TRUE(dialogs.nodesShown[0].showNumber);
    EXPECT_FALSE(dialogs.nodesShown[0].showDescription);
    EXPECT_EQ(node->str2, "бордюр\nкамень");
    EXPECT_FALSE(node->bShowNomer);
    EXPECT_TRUE(node->bShowInfo);
    for (const MapNode* counterpart : {left, right})
    {
        EXPECT_EQ(counterpart->str2, "бордюр\nкамень");
        EXPECT_TRUE(counterpart->bShowInfo);
    }
    EXPECT_EQ(scene.shell.Count("RedrawAllViews"), 1);
    EXPECT_EQ(scene.shell.Count("CommitPlanEdit"), 0) << "the nodes have no undo history";

    // Cleared: "Описание" unticked whatever the box showed; what windows-1251
    // cannot hold does not reach the file.
    dialogs.nodeAnswer = NodeDialogValues{"", "", true, true};
    ClickWithTool(6, 5);
    EXPECT_EQ(dialogs.nodesShown[1].description, "бордюр\nкамень");
    EXPECT_FALSE(node->bShowInfo);
    EXPECT_FALSE(right->bShowInfo);
    // Applied directly, without a dialog. The Greek letter takes two bytes in UTF-8 but leaves a
    // single question mark, so the replacement goes by character, and the rest of the text is
    // kept.
    ChangeParam::ApplyNodeInfo(*node, NodeDialogValues{"", "α-1", true, true});
    EXPECT_EQ(node->str2, "?-1");

    // A camera station's caption.
    TsNode station;
    station.SetLabel("2");
    EXPECT_EQ(ChangeParam::NodeInfoOf(station).caption, "Точка съемки 2");
    scene.LeaveTool();
    first->DeleteAllShapes();
    second->DeleteAllShapes();
}

TEST_F(ChangeParamTest, APhotographsDimensionLineIsRecolouredWithoutAnUndoStep)
{
    Manag* photo = scene.photos.At(1);
    MapNode a, b;
    a.position = PointD(20, 50);
    b.position = PointD(220, 50);
    DimLine* dimension = PhotoDimension(*photo, a, b, 12.345);

    ViewPort view;
    view.Resize(300, 200);
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    Graphics g(&image);
    // The label box is read after drawing, so it belongs to this view. Averaging two opposite
    // corners gives the middle of the label, in the view's pixels, as the click point.
    dimension->Draw(g, view);
    const auto& box = dimension->LabelBox();
    view.mouseDevice = PointD((box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2);

    photo->StartNewShape(26);
    photo->CurrentMode()->Hover(g, view);
    dialogs.parametersAnswer = ParamDialogValues{0, 255, 0, 90, false, 0.0, 0};
    photo->CurrentMode()->OnClick(view);
    ASSERT_EQ(dialogs.parametersShown.size(), 1u);
    EXPECT_FALSE(dialogs.parametersShown[0].lineMode);
    EXPECT_EQ(Colour(*dimension), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(scene.shell.Count("CommitPlanEdit"), 0);
    photo->EndTool();
    // The dimension is deleted while the local nodes it was built from still exist.
    photo->DeleteAllShapes();
}
