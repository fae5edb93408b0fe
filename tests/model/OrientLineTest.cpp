/*
 * Checks the three ways a linking line gets its state: colours and width from the project settings
 * at construction, points and node links from clicks on snapped nodes, and the same links rebuilt
 * from XML. Clicks and reading both fill the point vector and the two linked-node pointers, so the
 * tests look there. Reading resolves node numbers against the photograph handed to CreateFromXml,
 * so the nodes must be in its list beforehand.
 */
#include "model/OrientLine.h"

#include "common/Registered.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/PhotoSet.h"
#include "model/ViewPort.h"
#include "platform/ScriptedUserService.h"
#include "settings/ProjectSettings.h"

#include <gtest/gtest.h>

#include <memory>

TEST(OrientLineTest, NewLineTakesTheProjectLineSettings)
{
    ProjectSettings& project = Project();
    OrientLine plain;
    EXPECT_EQ(plain.width, -1.0);
    EXPECT_EQ(plain.GetArrowPen().GetColor(), Color(0xFFFFFF00u));
    EXPECT_FLOAT_EQ(plain.GetArrowPen().GetWidth(), project.dimWid * 3.0f);
    plain.GetPointVector() = {DimPoint(PointD(1, 2)), DimPoint(PointD(3, 4))};
    EXPECT_EQ(plain.GetBoundPoints(), (std::vector<PointD>{{1, 2}, {3, 4}}));

    // The flag is read while the line is constructed, so it can go back to true before the checks.
    // With it off, the width is the project's lineWidth instead of -1 and the bounds are four
    // default points, although nothing has been placed.
    project.bLine1Pic = false;
    OrientLine band;
    project.bLine1Pic = true;
    EXPECT_EQ(band.width, project.lineWidth);
    EXPECT_EQ(band.GetBoundPoints(), std::vector<PointD>(4));

    // SetColor changes the brush and leaves the arrow pen yellow.
    band.SetColor(255, 0, 0);
    EXPECT_EQ(band.GetBrush().GetColor(), Color::FromRgb(255, 0, 0));
    EXPECT_EQ(band.GetArrowPen().GetColor(), Color(0xFFFFFF00u));
    std::unique_ptr<Shape> copy(band.Clone());
    EXPECT_EQ(copy->r, 255);
}

TEST(OrientLineTest, ClicksAskForTheDuePointAndMonoNodesGiveNoLink)
{
    ScriptedUserService user;
    ViewPort view;
    OrientLine line;
    line.OnClick(view);
    MapNode node;
    node.number = 7;
    node.page1 = 1;
    node.page2 = 2;
    MapNodeMono mono;
    mono.managNumber = 3;
    for (MapNode* n : std::initializer_list<MapNode*>{&node, &mono})
    {
        line.snapped = true;
        line.snappedNode = n;
        line.OnClick(view);
    }
    line.snapped = false;
    line.OnClick(view);
    // An unsnapped click adds no point; its prompt follows from the points in place: none asks for
    // the first, two ask for the third. The snapped clicks raise no prompt.
    EXPECT_EQ(user.Texts(),
              (std::vector<std::string>{"Укажите первую сходственную точку для связывания мерных объектов.",
                                        "Укажите третью сходственную точку для связывания мерных объектов."}));
    ASSERT_EQ(line.GetPointVector().size(), 2u);
    EXPECT_EQ(line.GetPointVector()[0].page2, 2);
    EXPECT_EQ(line.GetPointVector()[1].page3, 3);
    EXPECT_EQ(line.linkedBeginNode, &node);
    // The mono node still supplied a point, with its managNumber 3 as page3, and two points are
    // enough for completion.
    EXPECT_EQ(line.linkedEndNode, nullptr);
    line.UpdateComplete();
    EXPECT_TRUE(line.complete);
}

TEST(OrientLineTest, ReadingNeedsTheNumbersAndThePartner)
{
    Registered<PhotoSet> photos;
    Manag& p = *photos.At(0);
    Manag& q = *photos.At(1);
    p.photoNumber = 1;
    q.photoNumber = 2;
    auto* node = new MapNode;
    node->SetNumberOnPhoto(3, &q.MainList(), 1);
    node->position = PointD(8, 9);
    p.MainList().Add(node);

    auto read = [&](const std::string& leaves)
    {
        XmlDoc doc;
        doc.LoadString("<?xml version=\"1.0\"?>\n<name>\n<Object type=\"OrientLine\">\n" + leaves
                       + "</Object>\n</name>\n");
        const XmlRange object = doc.FindChildren(doc.GetRoot(), "Object").front();
        return std::unique_ptr<OrientLine>(OrientLine::CreateFromXml(doc, object, p));
    };
    // Both node numbers are given, but without zavodNumber no line is created.
    EXPECT_EQ(read("<nodeNumber1>3</nodeNumber1>\n<nodeNumber2>3</nodeNumber2>\n"), nullptr);
    const auto line = read("<r>9</r>\n<g>8</g>\n<b>7</b>\n<zavodNumber>2</zavodNumber>\n"
                           "<nodeNumber1>3</nodeNumber1>\n<nodeNumber2>4</nodeNumber2>\n");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->linkedBeginNode, node);
    EXPECT_EQ(line->linkedEndNode, nullptr); // no node 4: no link, no point
    EXPECT_EQ(line->GetPointVector().size(), 1u);
    EXPECT_EQ(line->b, 7);
    p.DeleteAllShapes();
}
