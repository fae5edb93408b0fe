/*
 * Drives MyText with scripted clicks and dialog answers, then checks where it is drawn, how it is
 * sized, edited and tied to nodes, and how it is stored as XML. Most plan tests begin with Place,
 * which goes from starting the tool through the dialog and clicks to the finished figure, and
 * those that edit then call MoveMode. An answer has to be queued before the click that opens the
 * dialog, because an empty queue means cancel. World y points up and drawing y down, so a label
 * box's y is negated before it serves as a mouse position.
 */
#include "plan/MyText.h"

#include "PlanKindsFixture.h"
#include "model/EditShapePlan.h"
#include "model/NewShape.h"
#include "plan/TextDialogService.h"
#include "platform/Font.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace
{
// The kind number that makes StartNewShape create a MyText; the static casts below depend on it.
constexpr int kTextKind = 17;

// The text dialog as a person fills it in: answers in order, none cancels;
// what each dialog was opened with is kept.
class ScriptedTextDialog : public TextDialogService
{
public:
    // Registered for exactly its own lifetime, so no text can reach a destroyed dialog. The
    // destructor clears the registration completely, so two of these must not overlap.
    ScriptedTextDialog() { RegisterTextDialog(this); }
    ~ScriptedTextDialog() override { RegisterTextDialog(nullptr); }

    std::optional<TextDialogValues> AskNewText() override
    {
        newTexts++;
        return Next();
    }
    std::optional<TextDialogValues> AskEditText(const TextDialogValues& shown) override
    {
        edited.push_back(shown);
        return Next();
    }

    // The front is the next answer. A queued nullopt cancels one dialog and lets later answers
    // stand.
    std::vector<std::optional<TextDialogValues>> answers;
    int newTexts = 0;
    std::vector<TextDialogValues> edited;

private:
    std::optional<TextDialogValues> Next()
    {
        if (answers.empty())
            return std::nullopt;
        // Copied before the erase, which would destroy or overwrite the element a reference points
        // to.
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

struct MyTextTest : PlanKindsFixture
{
    // The text tool: started on the plan, its dialog answered.
    MyText* StartTool(const TextDialogValues& values)
    {
        // The tool makes the text and the plan holds it, so the returned pointer is not to be
        // deleted by the test.
        plan.StartNewShape(kTextKind);
        auto* text = static_cast<MyText*>(plan.ShapeBeingCreated());
        text->onPlan = true;
        // Queued first, since EditWithDialog asks at once.
        dialog.answers.push_back(values);
        EXPECT_TRUE(text->EditWithDialog());
        return text;
    }
    // Placed by its click (and the leader's), then handed to the plan.
    MyText* Place(const TextDialogValues& values, PointD at, std::optional<PointD> leaderEnd = std::nullopt)
    {
        MyText* text = StartTool(values);
        ClickAt(at.x, at.y);
        // The second click is needed only for a text with a leader; without one the text is
        // complete after the first.
        if (leaderEnd)
            ClickAt(leaderEnd->x, leaderEnd->y);
        EXPECT_TRUE(text->IsComplete());
        // The order matters: EndTool keeps the text because it is complete, CommitUndo records the
        // plan with it, and the paint lets tests read the label box and look for ink.
        plan.EndTool();
        plan.CommitUndo();
        Paint();
        return text;
    }
    void MoveMode()
    {
        // The plan's mode and the shell's tool number are set together, as the clicks that follow
        // need both to agree.
        plan.SetCurrentMode(plan.EditShapePlanMode());
        shell.toolMode = 15;
    }

    ScriptedTextDialog dialog;
};

// Anchor 1 puts the text's top-left corner at the clicked point, which the tests count on when
// they work out positions.
TextDialogValues Values(const std::string& text, float size = 16.0f, bool leader = false)
{
    return TextDialogValues{text, size, leader, 1, 0x000000FFu};
}

// Text is measured in floats while points hold doubles, so exact equality would fail on rounding.
void ExpectNear(PointD p, PointD q, double tolerance = 1e-5)
{
    EXPECT_NEAR(p.x, q.x, tolerance);
    EXPECT_NEAR(p.y, q.y, tolerance);
}
} // namespace

TEST_F(MyTextTest, TheSixAnchorsPutTheAnchorPointAtTheirCornerOrMiddle)
{
    // The box's top-left corner (drawing coordinates) for an anchor at world
    // (2, 1), drawing (2, -1), with W x H the measured text.
    const Font font("Arial", 1.0f);
    // Measured with the font at height 1, the same height SetText is given below, so w and h need
    // no scaling.
    const RectF m = font.MeasureString("Текст");
    const double w = m.width, h = m.height;
    // Anchors 1 and 3 hold the box's left side at the point, 2 and 4 its right side, 5 and 6 its
    // middle. With 3, 4 and 6 the box lies above the point, so h is subtracted. Anchor 0 acts as
    // 1.
    const struct
    {
        int anchor;
        PointD topLeft;
    } rows[] = {
        {1, {2, -1}},         {2, {2 - w, -1}},         {3, {2, -1 - h}}, {4, {2 - w, -1 - h}},
        {5, {2 - w / 2, -1}}, {6, {2 - w / 2, -1 - h}}, {0, {2, -1}},
    };
    for (const auto& row : rows)
    {
        MyText text;
        text.SetText("Текст", 1.0, false, row.anchor, 0);
        text.DimPoint1 = DimPoint::FromPointD({2, 1});
        Paint();
        {
            Graphics g(&image);
            // This text is not in the plan, so it is drawn by hand before its origin and box are
            // read.
            text.Draw(g, vp);
        }
        ExpectNear(PointD(text.TextOrigin().x, text.TextOrigin().y), row.topLeft);
        // Corners are kept as top-left, top-right, bottom-left, bottom-right, so index 3 lies
        // opposite the origin.
        ExpectNear(text.LabelBox()[3], PointD(row.topLeft.x + w, row.topLeft.y + h));
    }
}

TEST_F(MyTextTest, SizeSixteenIsOneMetreAndAMultiLineTextIsOneBlock)
{
    MyText* text = Place(Values("Первая строка\nвторая", 16.0f), {0, 0});
    // One dialog unit is 0.0625 m: 16 * 0.0625 = 1, and the 8 further down gives 0.5.
    EXPECT_FLOAT_EQ(text->shHeight, 1.0f);
    const Font font("Arial", 1.0f);
    // Two lines take two line spacings, and the block is as wide as its longer line, the first.
    EXPECT_FLOAT_EQ(text->MeasuredHeight(), 2 * font.GetLineSpacing());
    EXPECT_FLOAT_EQ(text->MeasuredWidth(), font.MeasureString("Первая строка").width);
    EXPECT_FLOAT_EQ(float(text->LabelBox()[2].y - text->LabelBox()[0].y), 2 * font.GetLineSpacing());

    MyText* small = Place(Values("x", 8.0f), {5, 5});
    EXPECT_FLOAT_EQ(small->shHeight, 0.5f);
}

TEST_F(MyTextTest, ALeaderTextHasItsFrameAndLeaderAPlainTextOnlyItsLetters)
{
    MyText* plain = Place(Values("ABC"), {-6, 0});
    // The frame's left edge runs through the anchor's x below the first line.
    const double frameX = -6.0;
    EXPECT_FALSE(InkNear({frameX, -0.9}, 0)) << "no frame";

    MyText* framed = Place(Values("ABC", 16.0f, true), {2, 0}, PointD(6, -6));
    EXPECT_TRUE(framed->bVinLine);
    EXPECT_EQ(framed->DimPoint2, DimPoint::FromPointD({6, -6}));
    EXPECT_TRUE(InkNear({2.0, -0.5}, 0)) << "the frame's left edge";
    // Halfway along the leader from (2, 0) to (6, -6).
    EXPECT_TRUE(InkNear({4.0, -3.0}, 1)) << "the leader";
    EXPECT_FALSE(plain->bVinLine);
}

TEST(MyTextSizeTest, TheKeysStepThroughTheListAndStopAtItsEnds)
{
    ScopedProject project;
    const struct
    {
        float size;
        bool up;
        float expected;
    } rows[] = {
        {16, true, 18}, {16, false, 14}, {4, true, 6},    {6, false, 4},       {40, true, 40}, {1, false, 1},
        {1, true, 2},   {40, false, 38}, {0.5f, true, 1}, {0.5f, false, 0.5f}, // off the list, below it
        {5, true, 6},   {5, false, 4},   {50, false, 40}, {50, true, 50},      // inside and beyond it
        {0, true, 1},   {0, false, 0},
    };
    // A step goes to the nearest list entry in its direction, so 5 becomes 6 or 4. Where there is
    // none the size stays: 50 cannot go up but comes down to 40. The project's size and the text's
    // height change together, so 18 gives 18 * 0.0625 = 1.125.
    for (const auto& row : rows)
    {
        project->textSize = row.size;
        MyText text;
        text.StepSize(row.up);
        EXPECT_FLOAT_EQ(project->textSize, row.expected) << row.size << (row.up ? " up" : " down");
        EXPECT_FLOAT_EQ(text.shHeight, row.expected * 0.0625f);
    }
}

TEST_F(MyTextTest, HoverAnswersNearEveryCornerOfTheBox)
{
    MyText* text = Place(Values("Угол"), {0, 0});
    // The hit test takes a Graphics, but nothing is painted here, so it needs no device.
    Graphics g(static_cast<QPaintDevice*>(nullptr));
    const auto& [topLeft, topRight, bottomLeft, bottomRight] = text->LabelBox();
    for (PointD corner : {topLeft, topRight, bottomLeft, bottomRight})
    {
        // A tenth of a metre inside the box from the corner (drawing to world: y negated).
        const PointD centre((topLeft.x + bottomRight.x) / 2, (topLeft.y + bottomRight.y) / 2);
        const PointD inside(corner.x + (centre.x > corner.x ? 0.1 : -0.1),
                            corner.y + (centre.y > corner.y ? 0.1 : -0.1));
        MouseAt(inside.x, -inside.y);
        EXPECT_TRUE(text->HitTest(g, vp)) << corner.x << ", " << corner.y;
        // Moved out along x alone. The hit area must therefore reach less than 0.1 m past the box.
        const PointD outside(corner.x + (centre.x > corner.x ? -0.1 : 0.1), corner.y);
        MouseAt(outside.x, -outside.y);
        EXPECT_FALSE(text->HitTest(g, vp));
    }
}

TEST_F(MyTextTest, AnEditClickOpensTheDialogThenTheTextFollowsTheCursorToItsPlace)
{
    MyText* text = Place(Values("Надпись", 16.0f, true), {0, 0}, PointD(0, -4));
    MoveMode();
    // A point 0.2 m in from the top-left corner, where a click is sure to hit the text.
    const PointD inText(text->LabelBox()[0].x + 0.2, -(text->LabelBox()[0].y + 0.2));

    // Cancel leaves the text as it was.
    ClickAt(inText.x, inText.y);
    // No answer was queued, so the dialog opened and was cancelled. It was shown the text's
    // present values, with the height turned back into dialog units: 1 / 0.0625 = 16.
    ASSERT_EQ(dialog.edited.size(), 1u);
    EXPECT_EQ(dialog.edited[0].text, "Надпись");
    EXPECT_FLOAT_EQ(dialog.edited[0].size, 16.0f);
    EXPECT_TRUE(dialog.edited[0].leader);
    EXPECT_EQ(dialog.edited[0].colref, 0x000000FFu);
    EXPECT_EQ(text->editState, 0);
    EXPECT_TRUE(shell.editAllowed);

    dialog.answers.push_back(TextDialogValues{"Новая", 32.0f, true, 3, 0x00FF0000u});
    ClickAt(inText.x, inText.y);
    // State 1 means the text follows the cursor. The dialog's values are already applied, size 32
    // giving a height of 2, and further edits are barred until the move ends.
    ASSERT_EQ(text->editState, 1);
    EXPECT_EQ(text->Text(), "Новая");
    EXPECT_FLOAT_EQ(text->shHeight, 2.0f);
    EXPECT_EQ(text->iRadio, 3);
    EXPECT_EQ(MyText::TextBeingMoved(), text);
    EXPECT_FALSE(shell.editAllowed);

    MoveTo(5, 5);
    ExpectNear(text->LabelBox()[2], PointD(5, -5)); // anchored bottom-left at the cursor
    // Takes back the dialog's changes as well as the move.
    text->CancelEdit();                             // Esc mid-move
    EXPECT_EQ(text->Text(), "Надпись");
    EXPECT_EQ(text->DimPoint1, DimPoint::FromPointD({0, 0}));
    EXPECT_EQ(text->editState, 0);
    EXPECT_EQ(MyText::TextBeingMoved(), nullptr);

    // Set by hand so that the next click can start an edit, whatever state the cancelled one left
    // behind.
    shell.editAllowed = true;
    MoveTo(inText.x, inText.y);
    dialog.answers.push_back(Values("Надпись", 16.0f, true));
    ClickAt(inText.x, inText.y);
    // The first click fixes the text; because it has a leader, one more is needed before the edit
    // is over.
    ClickAt(5, 5);
    EXPECT_EQ(text->editState, 2) << "then the leader's end";
    EXPECT_EQ(text->DimPoint1, DimPoint::FromPointD({5, 5}));
    ClickAt(7, 1);
    EXPECT_EQ(text->editState, 0);
    EXPECT_EQ(text->DimPoint2, DimPoint::FromPointD({7, 1}));
    // One commit for the finished edit: neither the cancelled dialog nor the abandoned move made
    // one.
    EXPECT_EQ(shell.Count("CommitPlanEdit"), 1);
    EXPECT_TRUE(shell.editAllowed);
    EXPECT_FALSE(text->IsEditing());
}

TEST_F(MyTextTest, WithTextsHiddenTheyAreNeitherDrawnNorEdited)
{
    MyText* text = Place(Values("Скрыт"), {0, 0});
    const PointD inText(text->LabelBox()[0].x + 0.2, -(text->LabelBox()[0].y + 0.2));
    // Hidden only after placing, so the box had been measured and the click lands where the
    // letters would be.
    project->bShowText = false;
    MoveMode();
    ClickAt(inText.x, inText.y);
    EXPECT_FALSE(InkAnywhere());
    EXPECT_FALSE(text->hovered);
    EXPECT_TRUE(dialog.edited.empty());
    EXPECT_EQ(text->editState, 0);
}

TEST_F(MyTextTest, CancellingANewTextsDialogEndsTheTool)
{
    plan.StartNewShape(kTextKind);
    auto* text = static_cast<MyText*>(plan.ShapeBeingCreated());
    // Nothing is queued, so the dialog is cancelled. The text itself asks the shell to close the
    // tool, and the dialog must not open a second time.
    EXPECT_FALSE(text->EditWithDialog());
    EXPECT_EQ(shell.Count("CloseTools"), 1);
    EXPECT_FALSE(text->creationActive);
    EXPECT_EQ(dialog.newTexts, 1);
    plan.EndTool();
}

TEST_F(MyTextTest, ATiedTextFollowsItsNodeAndIsStillTiedAfterReload)
{
    MapNode* stereo = AddStereoNode(1, {1, 1});
    MapNodeMono* mono = AddMonoNode(2, {4, 4});
    // The click at (1.01, 1.01) is near enough to catch the node, and the text takes the node's
    // exact position. The leader's end is tied to the second node in the same way.
    MyText* text = Place(Values("Узел", 16.0f, true), {1.01, 1.01}, PointD(4, 4));
    EXPECT_EQ(text->linkedBeginNode, stereo);
    EXPECT_EQ(text->linkedEndNode, mono);
    EXPECT_EQ(text->DimPoint1.x, 1.0) << "on the node's position";
    EXPECT_EQ(text->DimPoint1.nodeNumber, 1);
    EXPECT_EQ(text->DimPoint2.page3, 3);

    // The text is not touched here: its first point must follow through the tie.
    plan.MoveStereoNode(&photoNodes[0], &photoNodes[1], Point3D{2, 3, 0});
    EXPECT_EQ(text->DimPoint1.x, 2.0);
    EXPECT_EQ(text->DimPoint1.y, 3.0);

    ManagPlan copy(1);
    // Ties are looked up in the loading plan's own node list, so the copy borrows the nodes while
    // it loads. They go back at once, which lets the ties be compared by address with the original
    // nodes.
    plan.NodeList().swap(copy.NodeList());
    copy.LoadXml(PlanText());
    plan.NodeList().swap(copy.NodeList());
    ASSERT_EQ(copy.FigureList().size(), 1u);
    EXPECT_EQ(copy.FigureList().front()->linkedBeginNode, stereo);
    EXPECT_EQ(copy.FigureList().front()->linkedEndNode, mono);
    copy.FigureList().Clear();
}

TEST_F(MyTextTest, ATextMovedOntoAMonoPointStaysTiedToItAfterReload)
{
    MapNodeMono* mono = AddMonoNode(5, {3, -2});
    MyText* text = Place(Values("Моно"), {0, 0});
    MoveMode();
    const PointD inText(text->LabelBox()[0].x + 0.2, -(text->LabelBox()[0].y + 0.2));
    dialog.answers.push_back(Values("Моно"));
    ClickAt(inText.x, inText.y);
    ASSERT_EQ(text->editState, 1);
    // The text has no leader, so this one click ends the edit, and it lands on the node.
    ClickAt(3, -2);
    ASSERT_EQ(text->linkedBeginNode, mono);
    EXPECT_EQ(text->DimPoint1.nodeNumber, 5);
    EXPECT_EQ(text->DimPoint1.page3, 3) << "the key a mono point is found by";
    EXPECT_EQ(text->DimPoint1.page1, DimPoint::kNone);

    ManagPlan copy(1);
    plan.NodeList().swap(copy.NodeList());
    copy.LoadXml(PlanText());
    plan.NodeList().swap(copy.NodeList());
    ASSERT_EQ(copy.FigureList().size(), 1u);
    EXPECT_EQ(copy.FigureList().front()->linkedBeginNode, mono);
    copy.FigureList().Clear();
}

TEST(MyTextXmlTest, TextIsEscapedOnWritingAndHeightsOfOlderFilesAreScaled)
{
    ScopedProject project;
    // With this version heights are stored in metres and read back unscaled.
    project->progVersion = 1;
    MyText text;
    text.SetText("a<b> & \"c\"\nвторая", 0.75, true, 4, 0x00123456u);
    text.orientNumber = 3;
    text.DimPoint1 = DimPoint::FromPointD({1, 2});
    text.DimPoint2 = DimPoint::FromPointD({3, 4});
    XmlDoc doc;
    doc.CreateRoot("name");
    text.SaveXml(doc);
    const std::string written = doc.ToString();
    // The writer escapes > and & but leaves < and quotes as they are, and the reader has to take
    // that form back unchanged.
    EXPECT_NE(written.find("<str>a<b&gt; &amp; \"c\"\nвторая</str>"), std::string::npos) << written;
    // 0x00123456 in decimal.
    EXPECT_NE(written.find("<colref>1193046</colref>"), std::string::npos);

    // The version is set before the read because CreateFromXml interprets the height by it. The
    // caller owns the result, which is null when a required element is missing.
    auto read = [](const std::string& textOfFile, int version) -> std::unique_ptr<MyText>
    {
        Project().progVersion = version;
        XmlDoc in;
        in.LoadString(textOfFile);
        return std::unique_ptr<MyText>(
            MyText::CreateFromXml(in, in.FindChildren(in.GetRoot(), "Object").front(), nullptr));
    };
    const auto back = read(written, 1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Text(), "a<b> & \"c\"\nвторая");
    EXPECT_FLOAT_EQ(back->shHeight, 0.75f);
    EXPECT_EQ(back->iRadio, 4);
    EXPECT_EQ(back->colref, 0x00123456u);
    EXPECT_EQ(back->orientNumber, 3);
    EXPECT_EQ(back->DimPoint2, DimPoint::FromPointD({3, 4}));
    XmlDoc again;
    again.CreateRoot("name");
    back->SaveXml(again);
    EXPECT_EQ(again.ToString(), written);

    // A file of the older form: no escapes, the height in the dialog's unit.
    const std::string older = "<?xml version=\"1.0\"?>\n<name>\n<Object type=\"MyText\">\n<str>R&D</str>\n"
                              "<shHeight>16</shHeight>\n<iRadio>1</iRadio>\n<colref>0</colref>\n</Object>\n</name>\n";
    // Version -1 reads 16 as dialog units, 16 * 0.0625 = 1. The same text read as version 2 keeps
    // 16 as the height. The bare & must survive too.
    const auto old = read(older, -1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->Text(), "R&D");
    EXPECT_FLOAT_EQ(old->shHeight, 1.0f);
    EXPECT_FALSE(old->bVinLine);
    EXPECT_FLOAT_EQ(read(older, 2)->shHeight, 16.0f);

    // Without any of "str", "shHeight", "iRadio" or "colref" there is no text.
    for (const char* key :
         {"<str>R&D</str>\n", "<shHeight>16</shHeight>\n", "<iRadio>1</iRadio>\n", "<colref>0</colref>\n"})
    {
        // Each round removes one element from a fresh copy, so every failure is due to that
        // element alone.
        std::string missing = older;
        missing.erase(missing.find(key), std::string(key).size());
        EXPECT_FALSE(read(missing, 2)) << key;
    }
}

TEST(MyTextXmlTest, TheTextKeepsWhatItsFilesCodePageHolds)
{
    ScopedProject project;
    MyText text;
    // The first two characters exist in windows-1251. The check mark does not, and is replaced as
    // soon as the text is set, not on saving.
    text.SetText("Ж€✓", 1.0, false, 1, 0);
    EXPECT_EQ(text.Text(), "Ж€?");
}
