/*
 * Checks how a DimPoint is written to XML and read back. The reading tests build small documents
 * as text and pass them through ReadBack, which shows how numbers are cut, limited or replaced by
 * defaults.
 */
#include "model/DimPoint.h"
#include "model/XmlDoc.h"

#include <gtest/gtest.h>

namespace
{
DimPoint ReadBack(const std::string& text)
{
    XmlDoc doc;
    doc.LoadString(text);
    return DimPoint::CreateFromXml(doc, doc.GetRoot());
}

std::string Wrapped(const std::string& leaves) { return "<name>\n<DimPoint>\n" + leaves + "</DimPoint>\n</name>\n"; }
}

TEST(DimPoint, ConstructorsAndDefaults)
{
    DimPoint fromPoint(PointD(1.5, -2));
    EXPECT_EQ(fromPoint.x, 1.5);
    EXPECT_EQ(fromPoint.y, -2);
    EXPECT_EQ(fromPoint.z, 0);
    // -1000 marks a number that has not been set; the reading tests expect it for absent elements
    // too.
    EXPECT_EQ(fromPoint.nodeNumber, -1000);
    EXPECT_EQ(fromPoint.page1, -1000);
    EXPECT_EQ(fromPoint.page2, -1000);
    EXPECT_EQ(fromPoint.page3, -1000);
}

TEST(DimPoint, WritesItsElement)
{
    // Coordinates are written with six significant digits, so 12.3456789 becomes 12.3457 and
    // reading back cannot restore the rest.
    DimPoint point(PointD(12.3456789, 2));
    point.z = 0.5;
    point.nodeNumber = -1;
    point.page1 = 1;
    point.page2 = 2;
    point.page3 = 149;
    XmlDoc doc;
    point.SaveXml(doc, doc.CreateRoot("name"));
    EXPECT_EQ(doc.ToString(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
              "<name>\n<DimPoint>\n<x>12.3457</x>\n<y>2</y>\n<z>0.5</z>\n<nodeNumber>-1</nodeNumber>\n"
              "<page1>1</page1>\n<page2>2</page2>\n<page3>149</page3>\n</DimPoint>\n</name>\n");

    DimPoint back = ReadBack(doc.ToString());
    EXPECT_EQ(back.nodeNumber, -1);
    EXPECT_EQ(back.page3, 149);
    EXPECT_EQ(back.x, 12.3457);
}

TEST(DimPoint, Page3IsWrittenOnlyForAPhotoNumber)
{
    // The values stand for zero, unset and the first number past the upper end; 149 is still
    // written in the test above.
    for (int page3 : {0, -1000, 150})
    {
        DimPoint point;
        point.page3 = page3;
        XmlDoc doc;
        point.SaveXml(doc, doc.CreateRoot("name"));
        EXPECT_EQ(doc.ToString().find("page3"), std::string::npos) << page3;
    }
}

TEST(DimPoint, ReadRules)
{
    const struct
    {
        const char* leaves;
        std::int32_t nodeNumber, page3;
    } cases[] = {
        {"<nodeNumber>2.9</nodeNumber>\n<page3>0</page3>\n", 2, -1000},
        {"<nodeNumber>-2.9</nodeNumber>\n<page3>150</page3>\n", -2, -1000},
        {"<nodeNumber>-1</nodeNumber>\n<page3>149.7</page3>\n", -1, 149},
        {"<nodeNumber>3e9</nodeNumber>\n<page3>1</page3>\n", 2147483647, 1},
        {"<page3>0.5</page3>\n", -1000, -1000},
    };
    for (const auto& c : cases)
    {
        DimPoint point = ReadBack(Wrapped(c.leaves));
        EXPECT_EQ(point.nodeNumber, c.nodeNumber) << c.leaves;
        EXPECT_EQ(point.page3, c.page3) << c.leaves;
        EXPECT_EQ(point.page1, -1000);
        EXPECT_EQ(point.x, 0.0);
    }
}

TEST(DimPoint, MissingElementGivesDefaults)
{
    DimPoint point = ReadBack("<name>\n<Other>\n<x>5</x>\n</Other>\n</name>\n");
    EXPECT_EQ(point, DimPoint());
    EXPECT_EQ(point.x, 0.0);
    EXPECT_EQ(point.nodeNumber, -1000);
    EXPECT_EQ(point.page2, -1000);
}
