/*
 * Checks the hidden line shape in two settings: read from and written to the photograph's XML, and
 * placed on a plan among the figures that the mouse searches go through. The first test loads a
 * whole document into a Manag and compares the saved text with the input, so the order and
 * spelling of the elements count. The second puts the cursor on the line and shows that searches,
 * clicks and a shift leave it alone.
 */
#include "plan/SlineHide.h"

#include "common/RecordingShell.h"
#include "common/ScopedProject.h"
#include "common/TestShapes.h"
#include "model/Manag.h"
#include "model/ShapeList.h"
#include "model/Snapping.h"
#include "model/ViewPort.h"
#include "plan/LinePicking.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
const std::string kHead = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<name>\n";
const std::string kPicture =
    "<BmpRect>\n<name></name>\n<filePath></filePath>\n<titleName></titleName>\n"
    "<bOrientChange>0</bOrientChange>\n<orientNumber>1</orientNumber>\n<rotCount>0</rotCount>\n"
    "</BmpRect>\n";
// The hidden line of the photograph stream: band 0.5, pen 30 pixels.
const std::string kHiddenLine = "<Object type=\"SlineHide\">\n<orientNumber>1</orientNumber>\n<wdt>0.5</wdt>\n"
                                "<r>10</r>\n<g>20</g>\n<b>30</b>\n<picsHideLine>30</picsHideLine>\n"
                                "<dashType>1</dashType>\n<bModify>0</bModify>\n"
                                "<vecBeg>\n<DimPoint>\n<x>100</x>\n<y>200</y>\n<z>0</z>\n"
                                "<nodeNumber>-1000</nodeNumber>\n<page1>-1000</page1>\n<page2>-1000</page2>\n"
                                "</DimPoint>\n</vecBeg>\n"
                                "<vecEnd>\n<DimPoint>\n<x>400</x>\n<y>200</y>\n<z>0</z>\n"
                                "<nodeNumber>-1000</nodeNumber>\n<page1>-1000</page1>\n<page2>-1000</page2>\n"
                                "</DimPoint>\n</vecEnd>\n</Object>\n";
} // namespace

TEST(SlineHideTest, ThePhotographStreamsHiddenLineReadsAndWritesBackAsItWas)
{
    ScopedProject project;
    Manag photo;
    // A second element without its end is passed over.
    const std::string noEnd = "<Object type=\"SlineHide\">\n<vecBeg>\n<DimPoint>\n<x>1</x>\n</DimPoint>\n"
                              "</vecBeg>\n</Object>\n";
    // The text ends with an element that has vecBeg but no vecEnd. It must leave no shape behind,
    // so the list holds one line and the saved text below lacks that element.
    photo.xmlDoc.LoadString(kHead + kPicture + kHiddenLine + noEnd + "</name>\n");
    photo.LoadLinesXml();
    ASSERT_EQ(photo.MainList().size(), 1u);
    auto* line = dynamic_cast<SlineHide*>(photo.MainList().front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->wdt, 0.5);
    EXPECT_EQ(line->picsPlan, 30.0);
    EXPECT_EQ(line->dashType, 1);
    EXPECT_EQ(line->layer, 0);
    const std::vector<PointD> bound = line->GetBoundPoints();
    // Half of wdt 0.5 goes to each side of y = 200, giving 200.25 and 199.75; the two corners at
    // the begin come before the two at the end.
    const std::vector<PointD> band{{100, 200.25}, {100, 199.75}, {400, 200.25}, {400, 199.75}};
    EXPECT_EQ(bound, band);

    EXPECT_EQ(photo.SaveXml(), kHead + kPicture + kHiddenLine + "</name>\n");
    photo.DeleteAllShapes();
}

TEST(SlineHideTest, ItIsNeitherHoveredNorMovedNorAPlanLineToTheSearches)
{
    ScopedProject project;
    RecordingShell shell;
    ShapeList figures;
    shell.planFigures = &figures;
    auto* line = new SlineHide;
    EXPECT_EQ(line->picsPlan, 30.0); // the project's hideLineThickness
    line->SetPoints(DimPoint(PointD(10, 10)), DimPoint(PointD(90, 10)));
    figures.Add(line);
    ViewPort vp;
    vp.InitMatrix();
    vp.Resize(200, 200);
    // Device y runs downwards: in a view 200 pixels high, plan y = 10 lies at device y = 200 - 10
    // = 190.
    vp.SetMousePoint({50, 190}); // on the segment
    Graphics g(static_cast<QPaintDevice*>(nullptr));

    EXPECT_FALSE(line->HitTest(g, vp));
    EXPECT_EQ(FindSlineAt(g, vp), nullptr);
    EXPECT_EQ(FindLineAt(g, vp), nullptr);
    vp.SetMousePoint({90, 190}); // on its end
    ProbeShape snapping;
    EXPECT_FALSE(SnapToSlineEnd(snapping, g, vp));

    // The flag is set by hand because HitTest refuses the line. Even then the clicks must leave
    // editState at 0, and the shift by (5, 5) must leave the begin at (10, 10).
    line->hovered = true;
    line->OnEditClick(vp);
    line->OnClick(vp);
    line->Shift(Point3D{5, 5, 0});
    EXPECT_EQ(line->editState, 0);
    EXPECT_EQ(line->GetPointVector().size(), 2u);
    EXPECT_EQ(line->Begin(), PointD(10, 10));
    std::unique_ptr<Shape> copy(line->Clone());
    ASSERT_NE(dynamic_cast<SlineHide*>(copy.get()), nullptr);
    EXPECT_EQ(copy->GetBoundPoints(), line->GetBoundPoints());
    figures.Clear();
}
