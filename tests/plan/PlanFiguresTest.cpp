// The plan's curves, dimensions and texts together on their plans: the whole
// plan's shift, a deleted node under the figures tied to it, and the "Plan"
// stream's text of each kind.
#include "PlanKindsFixture.h"
#include "model/Manag.h"
#include "model/PointMulti2.h"
#include "model/XmlDoc.h"
#include "plan/DimPlan.h"
#include "plan/DimSpline.h"
#include "plan/MyText.h"
#include "plan/Spline.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Gives the first figure of the kind in list order, or null. Where a test adds a second MyText
// later, this still finds the one from AddFigures.
template <class Kind>
Kind* Find(ManagPlan& plan)
{
    for (Shape* s : plan.FigureList())
        if (auto* k = dynamic_cast<Kind*>(s))
            return k;
    return nullptr;
}

// One figure of each kind, as the tools leave them.
struct PlanFiguresTest : PlanKindsFixture
{
    // With a null tie the dimension and the text stand free at (1, 1). Otherwise both start at the
    // node and carry its keys. The target's orientNumber goes into each figure, since it decides
    // which plan reads it back.
    void AddFigures(ManagPlan& target, MapNode* tie)
    {
        auto* spline = new Spline;
        spline->points = {DimPoint::FromPointD({0, 0}), DimPoint::FromPointD({2, 1}), DimPoint::FromPointD({4, 0})};
        spline->number = 1;
        spline->orientNumber = target.orientNumber;
        target.FigureList().Add(spline);

        auto* length = new DimSpline;
        length->points = {DimPoint::FromPointD({2, 1}), DimPoint::FromPointD({3, 3})};
        // Sets the label but no length, so the stream holds 0 and the label read back is
        // "L=0.00м".
        length->SetLabel("L=4.9");
        // Refers to the spline above by its number.
        length->splNum = 1;
        length->orientNumber = target.orientNumber;
        target.FigureList().Add(length);

        auto* dim = new DimPlan;
        dim->points = {tie ? tie->GetDimPoint() : DimPoint::FromPointD({1, 1}), DimPoint::FromPointD({5, 1}),
                       DimPoint::FromPointD({3, 2})};
        dim->points[0].z = 0;
        dim->linkedBeginNode = tie;
        dim->orientNumber = target.orientNumber;
        // Copies the tied node's position again, height included. That is why the stream below has
        // z 0.5 for the dimension's first point but 0 for the text's, which is not updated.
        dim->UpdateFromNodes();
        target.FigureList().Add(dim);

        auto* text = new MyText;
        text->SetText("Знак <1>", 0.5, true, 2, 0x000080FFu);
        text->DimPoint1 = tie ? tie->GetDimPoint() : DimPoint::FromPointD({1, 1});
        text->DimPoint1.z = 0;
        text->DimPoint2 = DimPoint::FromPointD({-2, -1});
        text->linkedBeginNode = tie;
        text->orientNumber = target.orientNumber;
        target.FigureList().Add(text);
        for (Shape* s : target.FigureList())
            s->onPlan = true;
    }
};

// The default keys are those of a point tied to no node; a tied point passes its own.
std::string PointText(const char* x, const char* y,
                      const char* keys = "<nodeNumber>-1000</nodeNumber>\n"
                                         "<page1>-1000</page1>\n<page2>-1000</page2>\n")
{
    return std::string("<DimPoint>\n<x>") + x + "</x>\n<y>" + y + "</y>\n<z>0</z>\n" + keys + "</DimPoint>\n";
}
} // namespace

TEST_F(PlanFiguresTest, TheStreamTextOfEachKindReadsBackTheSame)
{
    // Number 3, so the tie's key cannot be mistaken for the plan's number 1 or for the pages 1 and
    // 2.
    MapNode* node = AddStereoNode(3, {1, 1});
    AddFigures(plan, node);
    const std::string tied = "<nodeNumber>3</nodeNumber>\n<page1>1</page1>\n<page2>2</page2>\n";
    const std::string text = PlanText();
    // Compared as a whole, so the order of elements is fixed as well as their values. The text's
    // colour 0x000080FF appears as 33023.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n"
              "<Object type=\"Spline\">\n<orientNumber>1</orientNumber>\n<r>0</r>\n<g>0</g>\n<b>0</b>\n"
              "<picsPlan>0.02</picsPlan>\n<bOpenSpline>1</bOpenSpline>\n<dashType>0</dashType>\n"
              "<number>1</number>\n<vecSize>3</vecSize>\n<Points0>\n"
                  + PointText("0", "0") + "</Points0>\n<Points1>\n" + PointText("2", "1") + "</Points1>\n<Points2>\n"
                  + PointText("4", "0")
                  + "</Points2>\n</Object>\n"
                    "<Object type=\"DimSpline\">\n<orientNumber>1</orientNumber>\n<length>0</length>\n"
                    "<rc>252</rc>\n<gc>75</gc>\n<bc>217</bc>\n<splNum>1</splNum>\n<vecBeg>\n"
                  + PointText("2", "1") + "</vecBeg>\n<vecEnd>\n" + PointText("3", "3")
                  + "</vecEnd>\n</Object>\n"
                    "<Object type=\"DimPlan\">\n<orientNumber>1</orientNumber>\n<rc>252</rc>\n<gc>75</gc>\n"
                    "<bc>217</bc>\n<vecBeg>\n<DimPoint>\n<x>1</x>\n<y>1</y>\n<z>0.5</z>\n"
                  + tied + "</DimPoint>\n</vecBeg>\n<vecEnd>\n" + PointText("5", "1") + "</vecEnd>\n<real>\n"
                  + PointText("3", "2")
                  + "</real>\n</Object>\n"
                    "<Object type=\"MyText\">\n<orientNumber>1</orientNumber>\n<str>Знак <1&gt;</str>\n"
                    "<shHeight>0.5</shHeight>\n<iRadio>2</iRadio>\n<bVinLine>1</bVinLine>\n"
                    "<colref>33023</colref>\n<DimPoint1>\n"
                  + PointText("1", "1", tied.c_str()) + "</DimPoint1>\n<DimPoint2>\n" + PointText("-2", "-1")
                  + "</DimPoint2>\n</Object>\n</name>\n");

    // Read by a plan with the same nodes, in a project of today's form: the
    // same text, the ties found again.
    project->progVersion = 1;
    ManagPlan reloaded(1);
    // The new plan needs the nodes while it loads, because a tie is stored as keys and has to be
    // found in its own node list. They are returned straight afterwards.
    plan.NodeList().swap(reloaded.NodeList());
    reloaded.LoadXml(text);
    plan.NodeList().swap(reloaded.NodeList());
    ASSERT_EQ(reloaded.FigureList().size(), 4u);
    EXPECT_EQ(Find<DimPlan>(reloaded)->linkedBeginNode, node);
    EXPECT_EQ(Find<MyText>(reloaded)->linkedBeginNode, node);
    XmlDoc again;
    again.CreateRoot("name");
    reloaded.SaveXml(again);
    // The spline length read back carries its unit; everything else as written.
    EXPECT_EQ(again.ToString(), text);
    EXPECT_EQ(Find<DimSpline>(reloaded)->GetLabel(), "L=0.00м");
    // Emptied before the plan goes, so no loaded figure is left tied to the other plan's node.
    reloaded.FigureList().Clear();
}

TEST_F(PlanFiguresTest, EveryPlanKeepsItsOwnFiguresOfTheWholeText)
{
    ManagPlan second(2);
    AddFigures(plan, nullptr);
    AddFigures(second, nullptr);
    XmlDoc doc;
    doc.CreateRoot("name");
    // Both plans write into one document, so each reader meets all eight figures and must pick out
    // its own by orientNumber. Plan 0 matches none of them.
    plan.SaveXml(doc);
    second.SaveXml(doc);
    const std::string text = doc.ToString();

    project->progVersion = 1;
    ManagPlan first(1), other(2), summary(0);
    for (ManagPlan* reader : {&first, &other, &summary})
        reader->LoadXml(text);
    EXPECT_EQ(first.FigureList().size(), 4u);
    EXPECT_EQ(other.FigureList().size(), 4u);
    EXPECT_TRUE(summary.FigureList().empty());
    for (Shape* s : other.FigureList())
    {
        EXPECT_EQ(s->orientNumber, 2);
        EXPECT_TRUE(s->onPlan);
        // Loaded figures name the plan's node list as owner although they sit in the figure list,
        // since that is where their ties are looked up.
        EXPECT_EQ(s->ownerList, &other.NodeList());
    }
    XmlDoc again;
    again.CreateRoot("name");
    first.SaveXml(again);
    other.SaveXml(again);
    // Only the lengths are compared here.
    EXPECT_EQ(again.ToString().size(), text.size());
    for (ManagPlan* p : {&first, &other, &second})
        p->Clear();
}

TEST_F(PlanFiguresTest, AWholePlanShiftTakesTheCurvesLengthsAndFreeTextsAlong)
{
    MapNode* node = AddStereoNode(1, {1, 1});
    AddFigures(plan, nullptr);
    // Added after the other text, tied to the node at the same point (1, 1), to set a tied text
    // beside a free one.
    auto* tied = new MyText;
    tied->SetText("tied", 1, false, 1, 0);
    tied->DimPoint1 = DimPoint::FromPointD({1, 1});
    tied->linkedBeginNode = node;
    plan.FigureList().Add(tied);

    // Each free point moves by (10, -5): the spline's last one from (4, 0) to (14, -5), the
    // leader's end from (-2, -1) to (8, -6).
    plan.MovePlan(Point3D{10, -5, 0}, false);
    EXPECT_EQ(Find<Spline>(plan)->points[2], DimPoint::FromPointD({14, -5}));
    EXPECT_EQ(Find<DimSpline>(plan)->points[1], DimPoint::FromPointD({13, -2}));
    EXPECT_EQ(Find<DimPlan>(plan)->points[2], DimPoint::FromPointD({13, -3}));
    EXPECT_EQ(Find<MyText>(plan)->DimPoint2, DimPoint::FromPointD({8, -6}));
    EXPECT_EQ(Find<MyText>(plan)->DimPoint1, DimPoint::FromPointD({11, -4}));
    // A tied text follows its node, once.
    EXPECT_EQ(tied->DimPoint1.x, 11.0);
    EXPECT_EQ(tied->DimPoint1.y, -4.0);

    // The summary plan's copy is placed so that the plan's marked origin is (0, 0).
    auto* origin = new PointMulti2;
    // The copy constructor subtracts this position from every figure. The spline's first point,
    // shifted to (10, -5), becomes (10 - 11, -5 + 4) = (-1, -1).
    origin->position = PointD(11, -4);
    plan.FigureList().Add(origin);
    ManagPlan copy(plan);
    EXPECT_EQ(Find<Spline>(copy)->points[0], DimPoint::FromPointD({-1, -1}));
    EXPECT_EQ(Find<DimSpline>(copy)->points[0], DimPoint::FromPointD({1, 0}));
    EXPECT_EQ(Find<MyText>(copy)->DimPoint2, DimPoint::FromPointD({-3, -2}));
    EXPECT_EQ(Find<Spline>(plan)->points[0], DimPoint::FromPointD({10, -5})) << "the plan itself stays";
    copy.Clear();
}

TEST_F(PlanFiguresTest, ADeletedNodeLeavesItsTextsAndLengthsWhereTheyAreUntied)
{
    MapNode* node = AddStereoNode(1, {1, 1});
    // Takes number 1 once the first node is deleted, so a key left behind would tie a figure to
    // the wrong node.
    AddStereoNode(2, {6, 6});
    AddFigures(plan, node);
    // A spline length read from a file may name a node too.
    auto* length = Find<DimSpline>(plan);
    length->linkedEndNode = node;
    length->points[1] = node->GetDimPoint();
    // Committed after all ties are made, so the history too holds copies that point at the node.
    plan.CommitUndo();
    auto* text = Find<MyText>(plan);

    // A text being placed from the node, with its leader still to go.
    plan.StartNewShape(17);
    // This text is not in the figure list yet, so the deletion has to reach it through the tool.
    auto* placing = static_cast<MyText*>(plan.ShapeBeingCreated());
    placing->DimPoint1 = node->GetDimPoint();
    placing->linkedBeginNode = node;

    // The deletion must clear the node from the figures, the undo history and the shape in
    // progress, or they would keep pointers to a node that is gone.
    plan.DeleteStereoNode(&photoNodes[0]);
    EXPECT_EQ(Find<DimPlan>(plan), nullptr) << "a dimension goes with its node";
    // The same object stays in place, freed from its node, while the dimension is removed.
    ASSERT_EQ(Find<MyText>(plan), text);
    EXPECT_EQ(text->linkedBeginNode, nullptr);
    EXPECT_EQ(text->DimPoint1, DimPoint::FromPointD({1, 1}));
    EXPECT_EQ(length->linkedEndNode, nullptr);
    EXPECT_EQ(length->points[1].nodeNumber, DimPoint::kNone);
    EXPECT_EQ(placing->linkedBeginNode, nullptr);
    for (Shape* s : plan.History().Current())
    {
        EXPECT_EQ(s->linkedBeginNode, nullptr);
        EXPECT_EQ(s->linkedEndNode, nullptr);
    }
    // Drops the half-placed text, which must not appear in the saved plan.
    plan.EndTool();

    // The node that was 2 is 1 now: nothing may come back tied to it.
    const std::string saved = PlanText();
    EXPECT_EQ(saved.find("<nodeNumber>1</nodeNumber>"), std::string::npos);
    // Gives Undo a later step to leave, so that it lands on the one recorded before the deletion.
    plan.CommitUndo();
    plan.Undo(); // back to the step taken while the node was there: its copies come back untied
    ASSERT_NE(Find<MyText>(plan), nullptr);
    EXPECT_EQ(Find<MyText>(plan)->linkedBeginNode, nullptr);
    EXPECT_EQ(Find<MyText>(plan)->DimPoint1.x, 1.0);
    // The keys are checked as well as the pointers, since a reload would make the tie again from
    // the keys alone.
    EXPECT_EQ(PlanText().find("<nodeNumber>1</nodeNumber>"), std::string::npos);
}

TEST(PhotoStreamTextTest, ThePhotographsNodesPassReadsItsTexts)
{
    ScopedProject project;
    project->progVersion = 1;
    Manag photo;
    // The point names node 4 on purpose, to show that a photograph's text ignores such a key.
    photo.xmlDoc.LoadString("<?xml version=\"1.0\"?>\n<name>\n<Object type=\"MyText\">\n<str>Фото</str>\n"
                            "<shHeight>20</shHeight>\n<iRadio>1</iRadio>\n<colref>255</colref>\n<DimPoint1>\n"
                            "<DimPoint>\n<x>100</x>\n<y>50</y>\n<nodeNumber>4</nodeNumber>\n</DimPoint>\n"
                            "</DimPoint1>\n</Object>\n</name>\n");
    // Lines and nodes are read from the same document in separate passes. A text belongs to the
    // second, so reading it in both would give two.
    photo.LoadLinesXml();
    EXPECT_TRUE(photo.MainList().empty()) << "not a pass of the lines";
    photo.LoadNodesXml({});
    ASSERT_EQ(photo.MainList().size(), 1u);
    auto* text = dynamic_cast<MyText*>(photo.MainList().front());
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "Фото");
    EXPECT_EQ(text->DimPoint1.x, 100.0);
    EXPECT_EQ(text->linkedBeginNode, nullptr) << "a photograph's text is tied to no plan's node";
    photo.DeleteAllShapes();
}
