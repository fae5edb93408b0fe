/*
 * Checks a station's colours on screen and in print, its label, its visibility and the fact that
 * it stays where it is. Colours are compared as alpha, red, green, blue values, either on the pens
 * and brushes or by counting pixels inside a box of a painted canvas. Each test sets up a project
 * before its station, and the display settings that bounds and drawing obey are changed on that
 * project.
 */
#include "model/TsNode.h"

#include "MapNodeTestSupport.h"
#include "model/ShapeList.h"

#include <gtest/gtest.h>

TEST(TsNodeTest, OrangeOnlyByItsExactName)
{
    ScopedProject project;
    TsNode station;
    EXPECT_EQ(station.crossPen->GetColor().GetValue(), 0xFFFFA500u);
    EXPECT_EQ(station.labelBrush->GetColor().GetValue(), 0xFFFFA500u);
    EXPECT_EQ(station.altLabelBrush->GetColor().GetValue(), 0xFFFF0000u);

    // Blue comes first so that the ignored lower-case name is visible: without it, the orange set
    // at construction would look like a match.
    station.SetColor(0, 0, 255);
    station.SetColorByName("orange");
    EXPECT_EQ(station.crossPen->GetColor().GetValue(), 0xFF0000FFu);
    station.SetColorByName("Orange");
    EXPECT_EQ(station.crossPen->GetColor().GetValue(), 0xFFFFA500u);

    // A new width keeps the station orange.
    station.SetOnPlan();
    EXPECT_EQ(station.crossPen->GetColor().GetValue(), 0xFFFFA500u);
}

TEST(TsNodeTest, PrintLookIsBlackAndBackToOrange)
{
    ScopedProject project;
    TsNode station;
    station.SetPrintLook(true);
    EXPECT_EQ(station.crossPen->GetColor().GetValue(), 0xFF000000u);
    EXPECT_EQ(station.labelBrush->GetColor().GetValue(), 0xFF000000u);
    station.SetPrintLook(false);
    EXPECT_EQ(station.crossPen->GetColor().GetValue(), 0xFFFFA500u);
    EXPECT_EQ(station.labelBrush->GetColor().GetValue(), 0xFFFFA500u);
    EXPECT_EQ(station.altLabelBrush->GetColor().GetValue(), 0xFFFF0000u);
}

TEST(TsNodeTest, Labels)
{
    ScopedProject project;
    TsNode station;
    station.number = 4;
    station.point3D = Point3D{1, -2.5, 3};
    station.UpdateLabel(false);
    EXPECT_EQ(station.label, "4");
    station.UpdateLabel(true);
    // Coordinates are appended with two decimals, so -2.5 becomes -2.50.
    EXPECT_EQ(station.label, "4(1.00, -2.50, 3.00)");
}

TEST(TsNodeTest, MarkedStationHasABoldLargerRedLabel)
{
    ScopedProject project;
    TsNode station;
    // The pixel boxes below lie around this point: 93 to 107 across for the cross, and the area up
    // and to the right for the label.
    station.position = PointD(100, 100);
    station.SetLabel("2");

    Canvas plain;
    plain.Paint([&](Graphics& g) { station.Draw(g, plain.view); });
    // Drawing refreshes labelBox, so the height is read after each paint; the difference between
    // corners 0 and 2 gives it.
    const double plainHeight = station.labelBox[2].y - station.labelBox[0].y;
    EXPECT_GT(plain.Count(0xFFFFA500u, 93, 98, 107, 102), 8);

    station.mark = 2;
    Canvas marked;
    marked.Paint([&](Graphics& g) { station.Draw(g, marked.view); });
    const double markedHeight = station.labelBox[2].y - station.labelBox[0].y;
    // 20 / 16 is a growth of 1.25; the tolerance allows for text height not following the font
    // size exactly.
    EXPECT_NEAR(markedHeight / plainHeight, 20.0 / 16.0, 0.05);
    // The label is drawn with the red brush; the cross stays orange.
    EXPECT_GT(marked.Count(0xFFFF0000u, 100, 75, 125, 95), 0);
    // The same box holds no red before marking, so the red is the marked label's.
    EXPECT_EQ(plain.Count(0xFFFF0000u, 100, 75, 125, 95), 0);
    EXPECT_GT(marked.Count(0xFFFFA500u, 93, 98, 107, 102), 8);
}

TEST(TsNodeTest, HiddenStations)
{
    ScopedProject project;
    TsNode station;
    station.position = PointD(100, 100);
    project->bShowTsNode = false;
    EXPECT_TRUE(station.GetBoundPoints().empty());
    Canvas canvas;
    canvas.Paint([&](Graphics& g) { station.Draw(g, canvas.view); });
    // The whole canvas is searched, so no part of the station may be drawn.
    EXPECT_EQ(canvas.Count(0xFFFFA500u, 0, 0, 199, 199), 0);
    // The nodes' own setting does not hide a station.
    project->bShowTsNode = true;
    project->bShowNode = false;
    EXPECT_FALSE(station.GetBoundPoints().empty());
}

TEST(TsNodeTest, CannotBeDraggedAndCopiesKeepTheStation)
{
    ScopedProject project;
    NodeShell shell;
    Canvas canvas;
    TsNode station;
    station.mark = 3;
    ShapeList photoList;
    station.stationList = &photoList;
    // Set by hand so that the click lands on a station under the mouse; editState 0 then means
    // that no drag began.
    station.hovered = true;
    station.OnEditClick(canvas.view);
    EXPECT_EQ(station.editState, 0);

    TsNode copy(station);
    EXPECT_EQ(copy.mark, 3);
    // The copy refers to the same list; the list itself is not duplicated.
    EXPECT_EQ(copy.stationList, &photoList);
}
