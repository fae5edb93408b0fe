// Splines, spline lengths, plan dimensions and texts drawn through the views
// on two plans, the project saved with "Сохранить как" and opened again with
// "Открыть": every figure comes back on its own plan as it was written, and a
// text placed on a measured point is still tied to it.
#include "ModalDialog.h"
#include "PlanClicks.h"
#include "TwoPhotoScene.h"

#include "app/SplineDlg.h"
#include "app/TextInsDlg.h"
#include "model/MapNode.h"
#include "plan/DimPlan.h"
#include "plan/DimSpline.h"
#include "plan/MyText.h"
#include "plan/Spline.h"
#include "photogrammetry/StereoPlacement.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <string>
#include <vector>

namespace
{
class PlanFiguresFileTest : public PlanClicks
{
protected:
    PlanFiguresFileTest() : PlanClicks("plan_figures_file_") {}

    void Press(QWidget* owner, const char* id)
    {
        auto* button = owner ? owner->findChild<QPushButton*>(id) : nullptr;
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void DrawSpline(const std::vector<PointD>& points, bool open)
    {
        doc.project.splineKind = open ? 1 : 0;
        frame.OnCommand(32798);
        for (PointD p : points)
            Click(p.x, p.y);
        Press(frame.splineDlg, "10307");
        frame.CloseTools(false);
    }
    void DrawDimension(int command, const std::vector<PointD>& clicks)
    {
        frame.OnCommand(command);
        for (PointD p : clicks)
            Click(p.x, p.y);
        frame.CloseTools(false);
    }
    // The text tool: its dialog given the text and confirmed, the click that
    // places it, and the next text's dialog cancelled, which ends the tool.
    void PlaceText(const std::string& text, PointD at)
    {
        doc.project.bTextLeader = false;
        auto typed = OnNextModal<TextInsDlg>(
            [text](TextInsDlg& dialog)
            {
                auto* field = dialog.findChild<QPlainTextEdit*>("10123");
                ASSERT_NE(field, nullptr);
                field->setPlainText(QString::fromStdString(text));
                auto* ok = dialog.findChild<QPushButton*>("1016");
                ASSERT_NE(ok, nullptr);
                QTest::mouseClick(ok, Qt::LeftButton);
            });
        frame.OnCommand(32799);
        ASSERT_TRUE(typed->ran);
        auto next = OnNextModal<TextInsDlg>([](TextInsDlg& dialog) { dialog.reject(); });
        Click(at.x, at.y);
        EXPECT_TRUE(next->ran);
        EXPECT_EQ(doc.toolMode, 0);
    }
    // The kinds of a plan's figures in their order, with their labels.
    static std::vector<std::string> Described(ManagPlan& plan)
    {
        std::vector<std::string> out;
        for (const Shape* figure : plan.FigureList())
        {
            if (auto* spline = dynamic_cast<const Spline*>(figure))
                out.push_back("spline " + std::to_string(spline->GetPointVector().size()));
            else if (auto* length = dynamic_cast<const DimSpline*>(figure))
                out.push_back("length " + length->GetLabel());
            else if (auto* dim = dynamic_cast<const DimPlan*>(figure))
                out.push_back("dimension " + dim->GetLabel());
            else if (auto* text = dynamic_cast<const MyText*>(figure))
                out.push_back("text " + text->Text());
            else
                out.push_back("other");
        }
        return out;
    }
};
} // namespace

TEST_F(PlanFiguresFileTest, TheFourKindsOnTwoPlansComeBackFromTheProjectFileOnTheirOwnPlans)
{
    ASSERT_TRUE(started.started);
    const std::string path = started.environment.root + "фигуры.tri";
    // A stereo point measured on the two photographs, whose plan node a text
    // is placed on.
    TwoPhotoScene scene(doc, started.environment.root);
    ASSERT_TRUE(scene.ok);
    Manag& left = *doc.ViewManag(ShellView::Left);
    Manag& right = *doc.ViewManag(ShellView::Right);
    for (auto [photo, partner] : {std::pair{&left, &right}, std::pair{&right, &left}})
    {
        auto* node = new MapNode;
        node->SetNumberOnPhoto(1, &partner->MainList(), photo->photoNumber);
        node->position = scene.MarkOn(photo, Point3D{2.0, 1.0, 0.0});
        photo->MainList().Add(node);
    }
    PlaceStereoNode(1);
    const MapNode* measured = doc.FindPlanMapNode(1, 1, 2);
    ASSERT_NE(measured, nullptr);
    const PointD at = measured->position;
    FocusPlan();

    // Plan 1: an open spline, its length, a dimension, a text and a text on
    // the measured point; plan 2 a
    // closed spline, its length, a dimension and a two-line text.
    DrawSpline({{0, 0}, {3, 4}}, true);
    DrawDimension(32810, {{1.5, 2}, {3, 1}});
    DrawDimension(32800, {{-6, 0}, {-2, 0}, {-4, 2}});
    PlaceText("Точка <A> & \"B\"", {2, -3});
    PlaceText("Т-1", at);
    doc.SelectPlan(2);
    DrawSpline({{0, -8}, {3, -4}, {6, -8}}, false);
    DrawDimension(32810, {{3, -4}, {4, -3}});
    DrawDimension(32800, {{8, 2}, {8, 6}, {10, 4}});
    PlaceText("Первая\nвторая", {-5, 5});
    doc.SelectPlan(1);

    const std::vector<std::string> first = Described(*doc.plans[1]), second = Described(*doc.plans[2]);
    ASSERT_EQ(first,
              (std::vector<std::string>{"spline 2", "length L=5.0", "dimension 4.00*", "text Точка <A> & \"B\"",
                                        "text Т-1"}));
    ASSERT_EQ(second,
              (std::vector<std::string>{"spline 3", "length L=16.8", "dimension 4.00*", "text Первая\nвторая"}));
    ASSERT_EQ(dynamic_cast<MyText*>(doc.plans[1]->FigureList().back())->DimPoint1.nodeNumber, 1) << "on the point";
    const std::string written = doc.SavePlans();

    started.user.ScriptFile(path);
    frame.OnCommand(32817);
    ASSERT_TRUE(started.user.Messages().empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    // Gone, so that only the opened file can bring them back.
    for (int p : {1, 2})
        doc.plans[p]->FigureList().Clear();

    started.user.ScriptFile(path);
    frame.OnCommand(57601);
    EXPECT_TRUE(started.user.Messages().empty());
    EXPECT_EQ(doc.SavePlans(), written) << "every figure as it was written";
    EXPECT_EQ(Described(*doc.plans[1]),
              (std::vector<std::string>{"spline 2", "length L=5.00м", "dimension 4.00*", "text Точка <A> & \"B\"",
                                        "text Т-1"}));
    EXPECT_EQ(Described(*doc.plans[2]),
              (std::vector<std::string>{"spline 3", "length L=16.80м", "dimension 4.00*", "text Первая\nвторая"}));
    for (int p : {0, 3, 4, 5, 6})
        EXPECT_TRUE(doc.plans[p]->FigureList().empty()) << "plan " << p;
    for (int p : {1, 2})
        for (const Shape* figure : doc.plans[p]->FigureList())
            EXPECT_EQ(figure->orientNumber, p);

    // The text on the point follows the point's plan node of the opened project.
    MapNode* node = doc.FindPlanMapNode(1, 1, 2);
    ASSERT_NE(node, nullptr);
    auto* tied = dynamic_cast<MyText*>(doc.plans[1]->FigureList().back());
    ASSERT_NE(tied, nullptr);
    EXPECT_EQ(tied->DimPoint1.nodeNumber, 1);
    node->position = PointD(at.x + 2.0, at.y - 1.0);
    doc.plans[1]->UpdateDependents(node);
    EXPECT_NEAR(tied->DimPoint1.x, at.x + 2.0, 1e-6);
    EXPECT_NEAR(tied->DimPoint1.y, at.y - 1.0, 1e-6);
}
