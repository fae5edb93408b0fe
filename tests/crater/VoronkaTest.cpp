#include "crater/Voronka.h"

#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "common/ScopedProject.h"
#include "crater/CraterWizardService.h"
#include "model/Draw.h"
#include "model/EditVoronka.h"
#include "model/ManagPlan.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "model/PhotoSet.h"
#include "model/ViewPort.h"
#include "platform/Graphics.h"
#include "platform/ScriptedUserService.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <optional>

namespace
{
constexpr std::uint32_t kCraterColour = 0xFFFC3CD9u;

// The crater wizard as the crater sees it: what it was told, in order.
class RecordingWizard : public CraterWizardService
{
public:
    RecordingWizard() { RegisterCraterWizard(this); }
    ~RecordingWizard() override { RegisterCraterWizard(nullptr); }
    void SetPrompt(const std::string& text) override { events.push_back("prompt " + text); }
    void OnCraterCreated() override { events.push_back("created"); }
    void SetCrater(const std::array<Point3D, 5>& p, Voronka* c) override
    {
        events.push_back("crater " + std::to_string(c->craterNumber));
        points = p;
        crater = c;
    }
    std::vector<std::string> events;
    std::array<Point3D, 5> points{};
    Voronka* crater = nullptr;
};

// Plan 1 shown, its measuring triangle A (0, 0), B (3, 0), C (3, 4) and a 400 x
// 400 view of one metre per pixel.
class VoronkaTest : public ::testing::Test
{
protected:
    VoronkaTest()
    {
        photos.sides[0] = 3.0;
        photos.sides[1] = 4.0;
        photos.sides[2] = 5.0;
        photos.At(0)->MainList().Add(new Orientir);
        plan.EnsureOrientir();
        shell.plan = &plan;
        shell.planNodes = &plan.NodeList();
        shell.planFigures = &plan.FigureList();
        vp.InitMatrix();
        vp.Resize(400, 400);
    }
    ~VoronkaTest() override
    {
        plan.Clear();
        photos.At(0)->DeleteAllShapes();
    }

    MapNode* Stereo(int number, double x, double y, double z = 0.0)
    {
        plan.AddStereoNode(Point3D{x, y, z}, number, 1, 2, nullptr, nullptr);
        return static_cast<MapNode*>(plan.NodeList().back());
    }
    MapNodeMono* Mono(int number, int photo, double x, double y)
    {
        plan.AddMonoNode(Point3D{x, y, 0.0}, photo, nullptr);
        auto* node = static_cast<MapNodeMono*>(plan.NodeList().back());
        node->SetNumberAndPhoto(number, photo);
        return node;
    }
    MapNode* VertexA() { return plan.FindOrientir()->GetVertex(-1); }

    // A complete crater of the plan on five nodes.
    Voronka* Crater(std::array<MapNode*, 5> nodes)
    {
        auto* crater = new Voronka;
        for (int i = 0; i < 5; ++i)
        {
            crater->SetNode(i, nodes[std::size_t(i)]);
            crater->nodeNumbers[std::size_t(i)] = nodes[std::size_t(i)]->number;
        }
        crater->complete = true;
        crater->onPlan = true;
        crater->SetOwnerList(&plan.NodeList());
        plan.FigureList().PushBack(crater);
        return crater;
    }
    // The rim (50 m about (200, 200), n1 east, then north, west, south) and
    // its bottom at the centre.
    std::array<MapNode*, 5> Bowl(int firstNumber = 1)
    {
        return {Stereo(firstNumber, 250, 200), Stereo(firstNumber + 1, 200, 250), Stereo(firstNumber + 2, 150, 200),
                Stereo(firstNumber + 3, 200, 150), Stereo(firstNumber + 4, 200, 200, -1.5)};
    }

    void MouseAt(double x, double y) { vp.SetMousePoint({x, 400 - y}); }
    // The mouse on a world point, the plan's hover pass, then the click.
    void ClickAt(PointD world)
    {
        MouseAt(world.x, world.y);
        plan.CurrentMode()->Hover(g, vp);
        plan.CurrentMode()->OnClick(vp);
    }

    ScriptedUserService user;
    Registered<PhotoSet> photos;
    RecordingShell shell;
    ManagPlan plan{1};
    Graphics g{static_cast<QPaintDevice*>(nullptr)};
    ViewPort vp;
};
} // namespace

TEST_F(VoronkaTest, FiveClicksOnStereoMonoAndVertexNodesPlaceTheCrater)
{
    MapNode* first = Stereo(1, 150, 100);
    MapNode* second = Stereo(2, 100, 150, 0.5);
    MapNodeMono* mono = Mono(3, 2, 50, 100);
    MapNode* bottom = Stereo(4, 100, 100, -2.0);
    RecordingWizard wizard;

    plan.StartNewShape(19);
    auto* crater = static_cast<Voronka*>(plan.ShapeBeingCreated());
    ASSERT_NE(crater, nullptr);
    ClickAt({300, 300}); // on no node
    EXPECT_EQ(user.Texts(), (std::vector<std::string>{"Укажите точку."}));
    EXPECT_TRUE(crater->GetPointVector().empty());

    for (MapNode* node : {first, second, static_cast<MapNode*>(mono), VertexA(), bottom})
        ClickAt(node->position);
    EXPECT_EQ(wizard.events,
              (std::vector<std::string>{"prompt Укажите соседнюю верхнюю точку воронки",
                                        "prompt Укажите нижнюю точку воронки", "created", "crater 1"}));
    EXPECT_TRUE(crater->IsComplete());
    ASSERT_EQ(plan.FigureList().size(), 1u);
    EXPECT_EQ(plan.FigureList().front(), crater);
    EXPECT_EQ(plan.CurrentMode(), plan.DrawMode());
    EXPECT_EQ(plan.History().Count(), 2u);
    EXPECT_EQ(plan.History().Current().size(), 1u);
    EXPECT_EQ(wizard.crater, crater);
    EXPECT_EQ(wizard.points[1], (Point3D{100, 150, 0.5}));
    EXPECT_EQ(wizard.points[4], (Point3D{100, 100, -2.0}));

    const std::vector<DimPoint>& points = crater->GetPointVector();
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[0].nodeNumber, 1);
    EXPECT_EQ((std::array{points[0].page1, points[0].page2, points[0].page3}), (std::array{1, 2, -1000}));
    EXPECT_EQ(points[1].z, 0.5);
    EXPECT_EQ(points[2].nodeNumber, 3);
    EXPECT_EQ((std::array{points[2].page1, points[2].page2, points[2].page3}), (std::array{-1000, -1000, 2}));
    EXPECT_EQ(points[3].nodeNumber, -1);
    EXPECT_EQ(crater->nodeNumbers, (std::array<std::int32_t, 5>{1, 2, 3, -1, 4}));
    EXPECT_EQ(crater->Node(3), VertexA());
    EXPECT_EQ(crater->n5, bottom);

    // Five points held: a further click changes nothing and says nothing.
    user.ClearRecords();
    crater->OnClick(vp);
    EXPECT_EQ(points.size(), 5u);
    EXPECT_TRUE(user.Texts().empty());

    // The second crater of the plan is number 2; with the wizard closed a
    // crater is placed all the same.
    plan.StartNewShape(19);
    for (MapNode* node : {first, second, static_cast<MapNode*>(mono), VertexA(), bottom})
        ClickAt(node->position);
    EXPECT_EQ(wizard.events.back(), "crater 2");
    EXPECT_EQ(wizard.crater->craterNumber, 2);

    RegisterCraterWizard(nullptr);
    plan.StartNewShape(19);
    auto* unattended = static_cast<Voronka*>(plan.ShapeBeingCreated());
    for (MapNode* node : {first, second, static_cast<MapNode*>(mono), VertexA(), bottom})
        ClickAt(node->position);
    EXPECT_TRUE(unattended->IsComplete());
    EXPECT_EQ(plan.FigureList().size(), 3u);
    EXPECT_EQ(unattended->craterNumber, 0);
}

TEST_F(VoronkaTest, ScreenColourPrintLookAndBackWithTheCurrentLineThickness)
{
    ScopedProject project;
    project->lineThickness = 3.0;
    Voronka* crater = Crater(Bowl());
    EXPECT_EQ(crater->linePen.GetColor().GetValue(), kCraterColour);
    EXPECT_EQ(crater->linePen.GetWidth(), 3.0f);
    EXPECT_EQ(crater->hoverPen.GetWidth(), 7.5f);

    auto pixelOnSpoke = [&]
    {
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            Graphics painted(&image);
            crater->Draw(painted, vp);
        }
        return image.pixel(225, 200); // halfway along n1-n5
    };
    EXPECT_EQ(pixelOnSpoke(), kCraterColour);

    crater->SetPrintLook(true);
    EXPECT_EQ(crater->linePen.GetColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(crater->hoverPen.GetColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(crater->linePen.GetWidth(), 3.0f); // not 2 m, which blots out a plan in metres
    EXPECT_EQ(crater->hoverPen.GetWidth(), 7.5f);
    EXPECT_EQ(pixelOnSpoke(), 0xFF000000u);

    project->lineThickness = 0.5; // changed while printing
    crater->SetPrintLook(false);
    EXPECT_EQ(crater->linePen.GetColor().GetValue(), kCraterColour);
    EXPECT_EQ(crater->linePen.GetWidth(), 0.5f);
    EXPECT_EQ(crater->hoverPen.GetWidth(), 1.25f);

    // The generic colour operation stores r, g, b and leaves the drawing.
    crater->SetColor(1, 2, 3);
    EXPECT_EQ(crater->r, 1);
    EXPECT_EQ(crater->linePen.GetColor().GetValue(), kCraterColour);
}

TEST_F(VoronkaTest, HoverTestsTheRimAtTheDefaultTensionAndTheSpokes)
{
    Voronka* crater = Crater(Bowl());
    const struct
    {
        PointD mouse;
        bool hit;
    } cases[] = {
        {{231.25, 231.25}, true}, // on the tested rim (tension 0.5), halfway from n1 to n2
        {{235.0, 235.0}, false},  // on the drawn rim (tension 0.8), 5 px outside the tested one
        {{225.0, 200.0}, true},   // on the spoke n1-n5
        {{200.0, 180.0}, true},   // on the spoke n4-n5
        {{215.0, 215.0}, false},  // inside, between the spokes
    };
    for (const auto& c : cases)
    {
        MouseAt(c.mouse.x, c.mouse.y);
        EXPECT_EQ(crater->HitTest(g, vp), c.hit) << c.mouse.x << ", " << c.mouse.y;
        EXPECT_EQ(crater->hovered, c.hit);
    }
    // A crater being dragged or created is never hovered.
    MouseAt(225.0, 200.0);
    crater->editState = 1;
    EXPECT_FALSE(crater->HitTest(g, vp));
}

TEST_F(VoronkaTest, BoundsAreTheRimsCurveWithoutTheBottom)
{
    std::array<MapNode*, 5> nodes = Bowl();
    nodes[4] = Stereo(9, 390, 390);
    const std::vector<PointD> bounds = Crater(nodes)->GetBoundPoints();
    // The rim's tangents at its four nodes are vertical and horizontal.
    const PointD expected[] = {{150, 150}, {250, 150}, {250, 250}, {150, 250}};
    ASSERT_EQ(bounds.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(bounds[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(bounds[i].y, expected[i].y, 1e-3) << i;
    }
}

TEST_F(VoronkaTest, PickingHandsEveryHoveredCraterToTheWizardInListOrder)
{
    const std::array<MapNode*, 5> nodes = Bowl();
    Voronka* first = Crater(nodes);
    Voronka* second = Crater(nodes); // the same rim: both under the mouse
    plan.SetCurrentMode(plan.EditVoronkaMode());
    MouseAt(225.0, 200.0);

    // With the wizard closed a click changes nothing.
    plan.CurrentMode()->Hover(g, vp);
    plan.CurrentMode()->OnClick(vp);
    EXPECT_EQ(first->craterNumber, 0);

    RecordingWizard wizard;
    plan.CurrentMode()->Hover(g, vp);
    plan.CurrentMode()->OnClick(vp);
    EXPECT_EQ(wizard.events, (std::vector<std::string>{"crater 1", "crater 2"}));
    EXPECT_EQ(wizard.crater, second);
    EXPECT_EQ(wizard.points[4], (Point3D{200, 200, -1.5}));

    // A crater not under the mouse stays out of it.
    wizard.events.clear();
    MouseAt(10.0, 390.0);
    plan.CurrentMode()->Hover(g, vp);
    plan.CurrentMode()->OnClick(vp);
    EXPECT_TRUE(wizard.events.empty());
}

TEST_F(VoronkaTest, ACopyKeepsValuesLinksAndPens)
{
    ScopedProject project;
    project->lineThickness = 0.1;
    Voronka* crater = Crater(Bowl());
    crater->bSetParam = true;
    crater->rPrin = 2.5;
    crater->hPrin = 1.25;
    crater->glubina = 0.75;
    crater->craterNumber = 3;
    crater->layers = {{5, 1.0, 1.225, false}, {2, 0.25, 1.0, true}};
    crater->orientNumber = 4;
    crater->SetPrintLook(true);
    plan.UpdateVoronkas();

    project->lineThickness = 9.0; // a copy's pens are the source's, not new ones
    std::unique_ptr<Shape> copy(CloneShapeByType(crater));
    auto* c = dynamic_cast<Voronka*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->bSetParam);
    EXPECT_EQ((std::array{c->rPrin, c->hPrin, c->glubina}), (std::array{2.5, 1.25, 0.75}));
    EXPECT_EQ(c->layers, crater->layers);
    EXPECT_EQ(c->craterNumber, 3);
    EXPECT_EQ(c->nodeNumbers, crater->nodeNumbers);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c->Node(i), crater->Node(i)) << i;
    EXPECT_EQ(c->linePen.GetColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(c->linePen.GetWidth(), 0.1f);
    EXPECT_EQ(c->hoverPen.GetWidth(), 0.25f);
    EXPECT_EQ(c->GetPointVector(), crater->GetPointVector());
    EXPECT_TRUE(c->IsComplete());
    EXPECT_EQ(c->orientNumber, 4);
    EXPECT_EQ(c->layer, 50);
    EXPECT_EQ(c->ownerList, nullptr);
}
