// The text tool and the text dialog "Тект" as a person uses them: the command,
// the modal dialog filled in and confirmed or cancelled, the clicks that place
// a text and its leader, and the move tool's edit of a placed text; the
// assertions are on the plan's texts and the project record.
#include "ModalDialog.h"
#include "PlanClicks.h"

#include "app/TextInsDlg.h"
#include "model/MapNode.h"
#include "plan/MyText.h"
#include "platform/ColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <optional>
#include <string>

namespace
{
// The dialog as a person fills it in.
class TextForm
{
public:
    explicit TextForm(TextInsDlg& dialog) : dialog_(dialog) {}

    template <class T>
    T* Control(const char* id) const
    {
        T* control = dialog_.findChild<T*>(id);
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    QPlainTextEdit* Field() const { return Control<QPlainTextEdit>("10123"); }
    QComboBox* Sizes() const { return Control<QComboBox>("10125"); }
    QPushButton* Ok() const { return Control<QPushButton>("1016"); }
    QCheckBox* LeaderCheck() const { return Control<QCheckBox>("10133"); }
    QRadioButton* Radio(int anchor) const
    {
        static const char* const ids[] = {"10127", "10128", "10129", "10130", "10131", "10132"};
        return Control<QRadioButton>(ids[anchor - 1]);
    }
    int CheckedAnchor() const
    {
        for (int a = 1; a <= 6; ++a)
            if (Radio(a)->isChecked())
                return a;
        return 0;
    }

    // Typed at the end of what the field holds; "\n" is the Enter key.
    void Type(const std::string& utf8)
    {
        QPlainTextEdit* field = Field();
        field->setFocus();
        field->moveCursor(QTextCursor::End);
        const QStringList lines = QString::fromStdString(utf8).split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
        {
            if (i > 0)
                QTest::keyClick(field, Qt::Key_Return);
            // Letters as a keyboard gives them, whatever the alphabet
            // (QTest's own key clicks take ASCII only).
            for (QChar letter : lines[i])
                for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
                {
                    QKeyEvent key(type, Qt::Key_unknown, Qt::NoModifier, QString(letter));
                    QApplication::sendEvent(field, &key);
                }
        }
    }
    void ChooseSize(const char* shown)
    {
        QComboBox* list = Sizes();
        const int index = list->findText(shown);
        ASSERT_GE(index, 0) << shown;
        list->setFocus();
        if (list->currentIndex() < 0)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() < index)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > index)
            QTest::keyClick(list, Qt::Key_Up);
    }
    void ChooseAnchor(int anchor)
    {
        QRadioButton* radio = Radio(anchor);
        QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(6, radio->height() / 2));
    }
    void SetLeader(bool on)
    {
        if (LeaderCheck()->isChecked() != on)
            QTest::mouseClick(LeaderCheck(), Qt::LeftButton, Qt::NoModifier, QPoint(6, LeaderCheck()->height() / 2));
    }
    void ChooseColour(const char* entry)
    {
        auto* button = Control<ColorButton>("10405");
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_NE(button->Palette(), nullptr);
        QTest::mouseClick(button->Palette()->findChild<QAbstractButton*>(entry), Qt::LeftButton);
    }
    void PressOk() { QTest::mouseClick(Ok(), Qt::LeftButton); }
    void PressCancel() { QTest::mouseClick(Control<QPushButton>("10124"), Qt::LeftButton); }

private:
    TextInsDlg& dialog_;
};

struct Entry
{
    std::string text;
    const char* size = nullptr; // the list's item, none: as it opened
    int anchor = 0;             // 0: as it opened
    std::optional<bool> leader;
};

class TextInsDlgTest : public PlanClicks
{
protected:
    TextInsDlgTest() : PlanClicks("text_ins_dlg_") {}

    // The next text dialog filled in with the entry and confirmed.
    std::shared_ptr<ModalHandle> Answer(const Entry& entry)
    {
        return OnNextModal<TextInsDlg>(
            [entry](TextInsDlg& dialog)
            {
                TextForm form(dialog);
                if (!entry.text.empty())
                {
                    form.Field()->clear();
                    form.Type(entry.text);
                }
                if (entry.size)
                    form.ChooseSize(entry.size);
                if (entry.anchor)
                    form.ChooseAnchor(entry.anchor);
                if (entry.leader)
                    form.SetLeader(*entry.leader);
                form.PressOk();
            });
    }
    std::shared_ptr<ModalHandle> Cancel()
    {
        return OnNextModal<TextInsDlg>([](TextInsDlg& dialog) { TextForm(dialog).PressCancel(); });
    }
    // The text tool with its first dialog answered; the next dialog (after a
    // placed text) is cancelled, which ends the tool.
    MyText* StartText(const Entry& entry)
    {
        auto script = Answer(entry);
        frame.OnCommand(32799);
        EXPECT_TRUE(script->ran);
        FocusPlan();
        return dynamic_cast<MyText*>(plan.ShapeBeingCreated());
    }
    MyText* Place(const Entry& entry, PointD at, std::optional<PointD> leaderEnd = std::nullopt)
    {
        MyText* text = StartText(entry);
        EXPECT_NE(text, nullptr);
        auto next = Cancel();
        Click(at.x, at.y);
        if (leaderEnd)
            Click(leaderEnd->x, leaderEnd->y);
        EXPECT_TRUE(next->ran) << "the next text's dialog";
        EXPECT_EQ(doc.toolMode, 0);
        Hover(-3, -8);
        return text;
    }
    // A point of a text's box a tenth of a metre in from its top-left corner.
    static PointD InText(const MyText& text)
    {
        return PointD(text.LabelBox()[0].x + 0.1, -(text.LabelBox()[0].y + 0.1));
    }
};

void ExpectNear(PointD actual, PointD expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
} // namespace

TEST_F(TextInsDlgTest, ANewTextTakesTheDialogsValuesWhichStayInTheProjectForTheNext)
{
    ASSERT_TRUE(started.started);
    doc.project.rText = 0;
    doc.project.gText = 0;
    doc.project.bText = 200;
    doc.project.iTextAnchor = 5;
    doc.project.bTextLeader = false;
    bool okWhileEmpty = true;
    bool okWithText = false;
    auto script = OnNextModal<TextInsDlg>(
        [&](TextInsDlg& dialog)
        {
            TextForm form(dialog);
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Тект"));
            ASSERT_EQ(form.Sizes()->count(), 23);
            EXPECT_EQ(form.Sizes()->itemText(0), "0.5");
            EXPECT_EQ(form.Sizes()->itemText(22), "40");
            EXPECT_EQ(form.Sizes()->currentText(), "16");
            EXPECT_EQ(form.Control<ColorButton>("10405")->GetColor(), Color::FromRgb(0, 0, 200));
            EXPECT_EQ(form.CheckedAnchor(), 5);
            EXPECT_FALSE(form.LeaderCheck()->isChecked());
            okWhileEmpty = form.Ok()->isEnabled();
            form.Type("Т-1\nвторая");
            okWithText = form.Ok()->isEnabled();
            form.ChooseSize("8");
            form.ChooseAnchor(4);
            form.SetLeader(true);
            form.ChooseColour("color13");
            form.PressOk();
        });
    frame.OnCommand(32799);
    ASSERT_TRUE(script->ran);
    EXPECT_FALSE(okWhileEmpty);
    EXPECT_TRUE(okWithText);
    EXPECT_EQ(doc.toolMode, 17);
    auto* text = dynamic_cast<MyText*>(plan.ShapeBeingCreated());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->onPlan);
    EXPECT_EQ(text->Text(), "Т-1\nвторая");
    EXPECT_FLOAT_EQ(text->shHeight, 0.5f);
    EXPECT_EQ(text->iRadio, 4);
    EXPECT_TRUE(text->bVinLine);
    EXPECT_EQ(text->colref, 0x000000FFu);
    EXPECT_FLOAT_EQ(doc.project.textSize, 8.0f);
    EXPECT_EQ(doc.project.iTextAnchor, 4);
    EXPECT_TRUE(doc.project.bTextLeader);
    EXPECT_EQ((std::array{doc.project.rText, doc.project.gText, doc.project.bText}), (std::array{255, 0, 0}));

    // The anchor, then the leader's end: the text joins the plan with one undo
    // step, and the next text's dialog opens with what this one left.
    int nextAnchor = 0;
    bool nextLeader = false;
    QString nextSize;
    auto next = OnNextModal<TextInsDlg>(
        [&](TextInsDlg& dialog)
        {
            TextForm form(dialog);
            nextAnchor = form.CheckedAnchor();
            nextLeader = form.LeaderCheck()->isChecked();
            nextSize = form.Sizes()->currentText();
            form.PressCancel();
        });
    Click(4, 4);
    EXPECT_TRUE(plan.FigureList().empty()) << "the leader's end is still to come";
    Click(1, 1);
    ASSERT_TRUE(next->ran);
    EXPECT_EQ(nextAnchor, 4);
    EXPECT_TRUE(nextLeader);
    EXPECT_EQ(nextSize, "8");
    ASSERT_EQ(plan.FigureList().size(), 1u);
    EXPECT_EQ(plan.History().Count(), 2u);
    ExpectNear(PointD(text->DimPoint1.x, text->DimPoint1.y), {4, 4});
    ExpectNear(PointD(text->DimPoint2.x, text->DimPoint2.y), {1, 1});
    // Cancel in the next text's dialog ended the tool.
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_EQ(plan.ShapeBeingCreated(), nullptr);
}

TEST_F(TextInsDlgTest, TheFieldHoldsOnlyWhatTheFilesCodePageHoldsAndTheCloseBoxEndsTheTool)
{
    ASSERT_TRUE(started.started);
    QString shown;
    int cursorAt = -1;
    auto script = OnNextModal<TextInsDlg>(
        [&](TextInsDlg& dialog)
        {
            TextForm form(dialog);
            form.Type("Б");
            // Pasted: the euro sign is in windows-1251, the others are not.
            form.Field()->insertPlainText(QString::fromUtf8("€中😀"));
            form.Type("Ж");
            shown = form.Field()->toPlainText();
            cursorAt = form.Field()->textCursor().position();
            form.PressOk();
        });
    frame.OnCommand(32799);
    ASSERT_TRUE(script->ran);
    FocusPlan();
    auto* text = dynamic_cast<MyText*>(plan.ShapeBeingCreated());
    EXPECT_EQ(shown, QString::fromUtf8("Б€??Ж"));
    EXPECT_EQ(cursorAt, 5) << "typing goes on where it was";
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text(), "Б€??Ж");

    // The close box of a new text's dialog ends the tool, as Cancel does.
    frame.CloseTools(false);
    auto closed = OnNextModal<TextInsDlg>([](TextInsDlg& dialog) { dialog.close(); });
    frame.OnCommand(32799);
    ASSERT_TRUE(closed->ran);
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_EQ(plan.ShapeBeingCreated(), nullptr);
    auto cancelled = Cancel();
    frame.OnCommand(32799);
    ASSERT_TRUE(cancelled->ran);
    EXPECT_EQ(doc.toolMode, 0);
    EXPECT_EQ(plan.ShapeBeingCreated(), nullptr);
}

// A size the list does not hold selects nothing; OK then keeps the size the
// dialog opened with, never 0.
TEST_F(TextInsDlgTest, WithNoSizeSelectedOkKeepsTheSizeTheDialogOpenedWith)
{
    ASSERT_TRUE(started.started);
    doc.project.textSize = 5.0f;
    QString selected = "?";
    auto script = OnNextModal<TextInsDlg>(
        [&](TextInsDlg& dialog)
        {
            TextForm form(dialog);
            selected = form.Sizes()->currentText();
            form.Type("Пять");
            form.PressOk();
        });
    frame.OnCommand(32799);
    ASSERT_TRUE(script->ran);
    FocusPlan();
    auto* text = dynamic_cast<MyText*>(plan.ShapeBeingCreated());
    EXPECT_EQ(selected, "");
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->shHeight, 5.0f / 16.0f);
    EXPECT_FLOAT_EQ(doc.project.textSize, 5.0f);

    // An edited text whose height is off the list keeps it too.
    auto next = Cancel();
    Click(2, 2);
    ASSERT_TRUE(next->ran);
    text->shHeight = 0.3f; // 4.8 in the dialog's unit
    frame.OnCommand(32813);
    Hover(InText(*text).x, InText(*text).y);
    auto edit = OnNextModal<TextInsDlg>(
        [&](TextInsDlg& dialog)
        {
            TextForm form(dialog);
            selected = form.Sizes()->currentText();
            form.PressOk();
        });
    Click(InText(*text).x, InText(*text).y);
    ASSERT_TRUE(edit->ran);
    EXPECT_EQ(selected, "");
    EXPECT_FLOAT_EQ(text->shHeight, 0.3f);
    EXPECT_FLOAT_EQ(doc.project.textSize, 5.0f);
}

TEST_F(TextInsDlgTest, EachAnchorPutsTheClickedPointAtItsCornerOrMiddleOfTheBox)
{
    ASSERT_TRUE(started.started);
    // The box corners: top-left, top-right, bottom-left, bottom-right
    // (drawing coordinates); the anchor point is where the row says.
    const struct
    {
        int anchor;
        std::function<PointD(const std::array<PointD, 4>&)> at;
    } rows[] = {
        {1, [](const auto& box) { return box[0]; }},
        {2, [](const auto& box) { return box[1]; }},
        {3, [](const auto& box) { return box[2]; }},
        {4, [](const auto& box) { return box[3]; }},
        {5, [](const auto& box) { return PointD((box[0].x + box[1].x) / 2, box[0].y); }},
        {6, [](const auto& box) { return PointD((box[2].x + box[3].x) / 2, box[2].y); }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.anchor);
        MyText* text = Place(Entry{"Якорь", "16", row.anchor, false}, {5, 5});
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->iRadio, row.anchor);
        EXPECT_FLOAT_EQ(text->shHeight, 1.0f) << "size 16 is one metre";
        const auto& box = text->LabelBox();
        ExpectNear(row.at(box), {5, -5});
        EXPECT_GT(box[1].x - box[0].x, 2.0) << "five letters a metre high";
        EXPECT_NEAR(box[2].y - box[0].y, text->MeasuredHeight(), 1e-6);
        plan.FigureList().Clear();
    }
}

TEST_F(TextInsDlgTest, ALeaderTextIsFramedAndJoinedToItsEndAndAMultiLineTextIsOneBlock)
{
    ASSERT_TRUE(started.started);
    MyText* plain = Place(Entry{"Один", "16", 1, false}, {0, 9});
    MyText* framed = Place(Entry{"Два", "16", 1, true}, {8, 9}, PointD(14, 2));
    MyText* lines = Place(Entry{"Три\nчетыре\nпять", "16", 1, true}, {0, 4}, PointD(-2, -3));
    ASSERT_TRUE(plain && framed && lines);
    const QImage picture = Picture();
    auto edgeMiddle = [](const MyText& text, int a, int b)
    {
        const auto& box = text.LabelBox();
        return PointD((box[a].x + box[b].x) / 2, -(box[a].y + box[b].y) / 2);
    };
    // The right edge of a box: a frame line there, nothing without a leader.
    for (const MyText* text : {framed, lines})
    {
        const PointD right = edgeMiddle(*text, 1, 3);
        EXPECT_TRUE(InkNear(picture, right.x, right.y)) << text->Text();
    }
    const PointD plainRight = edgeMiddle(*plain, 1, 3);
    EXPECT_FALSE(InkNear(picture, plainRight.x + 0.1, plainRight.y));
    EXPECT_TRUE(InkNear(picture, 11, 5.5)) << "the leader from (14, 2) to (8, 9)";

    // Three lines are measured and framed as one block, three times as high.
    EXPECT_NEAR(lines->MeasuredHeight(), 3 * plain->MeasuredHeight(), 0.2 * plain->MeasuredHeight());
    const PointD bottom = edgeMiddle(*lines, 2, 3);
    EXPECT_TRUE(InkNear(picture, bottom.x, bottom.y)) << "the frame under the last line";
    EXPECT_NEAR(bottom.y, 4 - lines->MeasuredHeight(), 1e-4);
}

TEST_F(TextInsDlgTest, TheMoveToolEditsATextWhichFollowsTheCursorAndEscPutsItBack)
{
    ASSERT_TRUE(started.started);
    MyText* text = Place(Entry{"Надпись", "16", 1, true}, {0, 0}, PointD(0, -4));
    ASSERT_NE(text, nullptr);
    frame.OnCommand(32813);
    const std::size_t steps = plan.History().Count();

    // The dialog opens on the text's values, OK enabled at once.
    bool okAtOnce = false;
    int anchorShown = 0;
    QString sizeShown, textShown;
    auto opened = OnNextModal<TextInsDlg>(
        [&](TextInsDlg& dialog)
        {
            TextForm form(dialog);
            okAtOnce = form.Ok()->isEnabled();
            anchorShown = form.CheckedAnchor();
            sizeShown = form.Sizes()->currentText();
            textShown = form.Field()->toPlainText();
            form.Field()->clear();
            form.Type("Новая");
            form.ChooseSize("32");
            form.ChooseAnchor(3);
            form.PressOk();
        });
    Click(InText(*text).x, InText(*text).y);
    ASSERT_TRUE(opened->ran);
    EXPECT_TRUE(okAtOnce);
    EXPECT_EQ(anchorShown, 1);
    EXPECT_EQ(sizeShown, "16");
    EXPECT_EQ(textShown, QString::fromUtf8("Надпись"));
    ASSERT_EQ(text->editState, 1);
    EXPECT_EQ(MyText::TextBeingMoved(), text);
    EXPECT_EQ(text->Text(), "Новая");
    EXPECT_FLOAT_EQ(text->shHeight, 2.0f);

    // It follows the cursor, anchored bottom-left now; Esc (which closes the
    // tools) puts it back as it was.
    Hover(5, 5);
    ExpectNear(text->LabelBox()[2], {5, -5});
    frame.CloseTools(false);
    EXPECT_EQ(text->Text(), "Надпись");
    EXPECT_EQ(text->editState, 0);
    ExpectNear(PointD(text->DimPoint1.x, text->DimPoint1.y), {0, 0});
    EXPECT_EQ(MyText::TextBeingMoved(), nullptr);
    EXPECT_EQ(plan.History().Count(), steps);

    // Again, to the end: the text to the next click, the leader's end to the
    // one after, one undo step.
    frame.OnCommand(32813);
    Hover(InText(*text).x, InText(*text).y);
    auto again = Answer(Entry{});
    Click(InText(*text).x, InText(*text).y);
    ASSERT_TRUE(again->ran);
    Click(6, 6);
    EXPECT_EQ(text->editState, 2);
    Hover(9, 1);
    EXPECT_TRUE(InkNear(Picture(), 7.5, 3.5)) << "the leader to the cursor";
    Click(9, 1);
    EXPECT_EQ(text->editState, 0);
    ExpectNear(PointD(text->DimPoint1.x, text->DimPoint1.y), {6, 6});
    ExpectNear(PointD(text->DimPoint2.x, text->DimPoint2.y), {9, 1});
    EXPECT_EQ(plan.History().Count(), steps + 1);
    EXPECT_TRUE(doc.bEditAllowed);

    // Cancel leaves the text as it is.
    Hover(InText(*text).x, InText(*text).y);
    auto cancelled = Cancel();
    Click(InText(*text).x, InText(*text).y);
    ASSERT_TRUE(cancelled->ran);
    EXPECT_EQ(text->editState, 0);
    EXPECT_EQ(plan.History().Count(), steps + 1);
}

TEST_F(TextInsDlgTest, PlusAndMinusStepTheTextBeingPlacedOrMovedAndNoOther)
{
    ASSERT_TRUE(started.started);
    // Being placed: either plus and either minus, on the main keys or the pad.
    MyText* placed = StartText(Entry{"Т-2", "16", 1, false});
    ASSERT_NE(placed, nullptr);
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        float size;
    } steps[] = {
        {Qt::Key_Plus, Qt::NoModifier, 18},       {Qt::Key_Equal, Qt::NoModifier, 20},
        {Qt::Key_Plus, Qt::KeypadModifier, 22},   {Qt::Key_Minus, Qt::NoModifier, 20},
        {Qt::Key_Underscore, Qt::NoModifier, 18}, {Qt::Key_Minus, Qt::KeypadModifier, 16},
    };
    for (const auto& step : steps)
    {
        QTest::keyClick(&view, step.key, step.modifiers);
        EXPECT_FLOAT_EQ(doc.project.textSize, step.size) << step.key;
        EXPECT_FLOAT_EQ(placed->shHeight, step.size / 16) << step.key;
    }
    QTest::keyClick(&view, Qt::Key_Plus);
    auto next = Cancel();
    Click(0, 0);
    ASSERT_TRUE(next->ran);
    EXPECT_FLOAT_EQ(placed->shHeight, 18.0f / 16);

    // Moved after its dialog: it steps; once put down, nothing does.
    frame.OnCommand(32813);
    auto edited = Answer(Entry{});
    Click(InText(*placed).x, InText(*placed).y);
    ASSERT_TRUE(edited->ran);
    ASSERT_EQ(MyText::TextBeingMoved(), placed);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_FLOAT_EQ(placed->shHeight, 1.0f);
    Click(4, 4);
    EXPECT_EQ(MyText::TextBeingMoved(), nullptr);
    QTest::keyClick(&view, Qt::Key_Minus);
    EXPECT_FLOAT_EQ(placed->shHeight, 1.0f);
    EXPECT_FLOAT_EQ(doc.project.textSize, 16.0f);
}

TEST_F(TextInsDlgTest, EveryCornerOfTheBoxAnswersTheHoverAndHiddenTextsAreNeitherDrawnNorEdited)
{
    ASSERT_TRUE(started.started);
    MyText* text = Place(Entry{"Угол", "16", 1, false}, {2, 2});
    ASSERT_NE(text, nullptr);
    frame.OnCommand(32813);
    const auto box = text->LabelBox();
    const PointD centre((box[0].x + box[3].x) / 2, (box[0].y + box[3].y) / 2);
    for (PointD corner : box)
    {
        // A tenth of a metre inside the corner and outside it (world y is up).
        const double inX = corner.x + (centre.x > corner.x ? 0.1 : -0.1);
        const double inY = corner.y + (centre.y > corner.y ? 0.1 : -0.1);
        Hover(inX, -inY);
        EXPECT_TRUE(text->hovered) << corner.x << ", " << corner.y;
        Hover(corner.x + (centre.x > corner.x ? -0.1 : 0.1), -inY);
        EXPECT_FALSE(text->hovered) << corner.x << ", " << corner.y;
    }

    doc.project.bShowText = false;
    Hover(InText(*text).x, InText(*text).y);
    EXPECT_FALSE(text->hovered);
    EXPECT_FALSE(InkNear(Picture(), InText(*text).x + 0.3, InText(*text).y - 0.3, 10)) << "not drawn";
    auto never = OnNextModal<TextInsDlg>([](TextInsDlg& dialog) { dialog.reject(); }, 20);
    Click(InText(*text).x, InText(*text).y);
    QApplication::processEvents();
    EXPECT_FALSE(never->ran) << "no dialog for a hidden text";
    EXPECT_EQ(text->editState, 0);
    // Hidden while hovered, it is not taken by the delete tool's double click
    // somewhere else.
    doc.project.bShowText = true;
    Hover(InText(*text).x, InText(*text).y);
    ASSERT_TRUE(text->hovered);
    doc.project.bShowText = false;
    frame.OnCommand(32812);
    DoubleClick(-4, -6);
    EXPECT_EQ(plan.FigureList().size(), 1u);
}
