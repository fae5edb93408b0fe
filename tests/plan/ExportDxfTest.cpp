/*
 * Builds small plans in memory, exports them as DXF and checks the drawing at three levels: byte
 * for byte, as a short summary of each entity, and through an independent reader. Scene holds the
 * node and figure lists that DxfDrawing and ExportDxf read. Lines splits the bytes and Summary
 * turns them into one text per entity, so the table of cases can state its expected drawings
 * briefly. The last test makes the write fail and checks that the old file survives and the user
 * is told.
 */
#include "plan/ExportDxf.h"

#include "common/CommandOutput.h"
#include "common/FileSizeLimit.h"
#include "common/ScopedProject.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/MapNodeOrient.h"
#include "model/Orientir.h"
#include "model/ShapeList.h"
#include "model/TsNode.h"
#include "plan/BmpRectFrag.h"
#include "plan/DimPlan.h"
#include "plan/MyText.h"
#include "plan/RectShape.h"
#include "plan/Sline.h"
#include "plan/Spline.h"
#include "platform/ScriptedUserService.h"
#include "platform/TextCodec.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// mkdtemp replaces the six X characters in place, so it needs the string's own writable buffer,
// and pattern then holds the real path. A fresh folder for each run keeps parallel runs apart.
fs::path TemporaryFolder(const std::string& stem)
{
    std::string pattern = (fs::temp_directory_path() / (stem + ".XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path() / stem;
}

// The lists of a plan as the export reads them; the shapes are the scene's.
class Scene
{
public:
    Scene() = default;
    // The lists hold raw pointers; a copied scene would clear the same shapes twice.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene()
    {
        nodes.Clear();
        figures.Clear();
    }

    // The triangle goes into the node list together with the nodes. The corner order matters to
    // the expected output: the sides are drawn as A-B, B-C and A-C.
    Orientir* Triangle(PointD a, PointD b, PointD c)
    {
        auto* triangle = new Orientir;
        triangle->corners.vertices = {MapNodeOrient(a, "A"), MapNodeOrient(b, "B"), MapNodeOrient(c, "C")};
        nodes.PushBack(triangle);
        return triangle;
    }
    // position is the node's place on the plan and spatial its point in space. They are given
    // separately so that a test can make them differ and see which one the export uses. The
    // template argument selects a mono node or a camera station.
    template <class Node = MapNode>
    Node* AddNode(int number, PointD position, Point3D spatial, const std::string& label,
                  const std::string& description = "")
    {
        auto* node = new Node;
        node->number = number;
        node->position = position;
        node->point3D = spatial;
        node->label = label;
        node->str2 = description;
        nodes.PushBack(node);
        return node;
    }
    // A null node leaves that end free. For a tied end the node's point in space is drawn instead
    // of the coordinates given here.
    Sline* Line(DimPoint from, DimPoint to, MapNode* begin = nullptr, MapNode* end = nullptr)
    {
        auto* line = new Sline;
        line->SetPoints(from, to);
        line->linkedBeginNode = begin;
        line->linkedEndNode = end;
        figures.PushBack(line);
        return line;
    }
    // Fills the figure's points directly without running its tool, which is enough to see whether
    // the export takes the figure into account.
    template <class Figure>
    void Other(std::vector<DimPoint> points)
    {
        auto* figure = new Figure;
        figure->GetPointVector() = std::move(points);
        figures.PushBack(figure);
    }

    ShapeList nodes;
    ShapeList figures;
};

// A plane point starts at height 0, so z is set afterwards.
DimPoint At(double x, double y, double z = 0.0)
{
    DimPoint p(PointD(x, y));
    p.z = z;
    return p;
}

// Splits strictly at CR LF. A last piece without it is marked, so "A\r\nB" gives "A" and "B<no CR
// LF>" and cannot pass as well-formed. Text that ends in CR LF yields no empty last item.
std::vector<std::string> Lines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size())
    {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos)
        {
            lines.push_back(bytes.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// What a drawing says, one text per item: "EXT minx miny minz maxx maxy maxz",
// "PDSIZE v", then each entity as its type, layer and values in file order
// ("LINE LINES 0 0 0 3 0 0"; texts in UTF-8).
std::vector<std::string> Summary(const std::string& bytes)
{
    const std::vector<std::string> lines = Lines(bytes);
    std::vector<std::string> out;
    auto valueAfter = [&](const std::string& name, int count)
    {
        // A header variable is the line "  9", its name, and then pairs of a group code and a
        // value. With the "  9" at index i the first value is at i + 3 and each further one two
        // lines on, so $EXTMIN with count 3 reads i + 3, i + 5 and i + 7. An absent name gives an
        // empty string.
        std::string s;
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i] == "  9" && lines[i + 1] == name)
            {
                for (int k = 0; k < count; ++k)
                    s += (k ? " " : "") + lines[i + 3 + 2 * k];
                break;
            }
        return s;
    };
    out.push_back("EXT " + valueAfter("$EXTMIN", 3) + " " + valueAfter("$EXTMAX", 3));
    out.push_back("PDSIZE " + valueAfter("$PDSIZE", 1));
    std::size_t i = 0;
    while (i < lines.size() && lines[i] != "ENTITIES")
        ++i;
    // Steps over the section name and the "  0" after it, so that i is on the first entity's type,
    // or on ENDSEC if the section is empty.
    i += 2; // "  0"
    while (i < lines.size() && lines[i] != "ENDSEC")
    {
        std::string entity = lines[i++];
        // Reads in pairs of code and value, so only a code line is compared with "  0" and a value
        // that looks the same does not end the entity.
        while (i + 1 < lines.size() && lines[i] != "  0")
        {
            // Line type, text width factor and slant are left out of the summary; the
            // byte-for-byte test covers them.
            if (lines[i] != "  6" && lines[i] != " 41" && lines[i] != " 51")
                entity += " " + TextCodec::Cp1251ToUtf8(lines[i + 1]);
            i += 2;
        }
        // Passes the "  0" that ended this entity, which puts i on the next type or on ENDSEC.
        ++i;
        out.push_back(entity);
    }
    return out;
}

// One string with a line per item, so a failed comparison shows the differing lines.
std::string Joined(const std::vector<std::string>& items)
{
    std::string s;
    for (const std::string& item : items)
        s += item + "\n";
    return s;
}

// The small plan: its triangle, a stereo node described on two lines, a
// mono node without a description, camera station 12, a line tied to the
// stereo node at its begin and a free one.
void SmallPlan(Scene& s)
{
    // The triangle is added first, yet its points and texts come after those of the nodes in the
    // drawing: the output order does not follow the list order.
    s.Triangle({0, 0}, {3, 0}, {0.5, 4});
    // The place on the plan (1, 2) and the point in space (1.25, 2.5, 0.75) differ on purpose. The
    // drawing's POINT is at 1, 2 with height 0.75, while the TEXT and the tied line use 1.25, 2.5,
    // 0.75.
    MapNode* stereo = s.AddNode(1, {1, 2}, {1.25, 2.5, 0.75}, "1(1-2)", "Столб\r\nу дороги");
    s.AddNode<MapNodeMono>(2, {-1, 1}, {-1, 1, 0}, "2*");
    s.AddNode<TsNode>(12, {2, -3}, {2, -3, 1.6}, "12");
    // The begin given here is (1, 2, 0), but the stereo node replaces it in the drawing, where the
    // line starts at 1.25, 2.5, 0.75.
    s.Line(At(1, 2), At(2, 5), stereo);
    s.Line(At(4, 1), At(5.5, 1.25));
}
} // namespace

TEST(ExportDxfTest, TheDrawingOfASmallPlanByteForByte)
{
    ScopedProject project;
    Scene s;
    SmallPlan(s);
    // The extents combine several items: -1 is the mono node's x, -3 and 1.6 are the camera
    // station's y and height, 5.5 is the end of the free line and 5 the end of the tied one. The
    // limits repeat them without z. The point size 0.075 is a quarter of the text height 0.3.
    std::string expected = R"(    0
SECTION
  2
HEADER
  9
$ACADVER
  1
AC1006
  9
$EXTMIN
 10
-1
 20
-3
 30
0
  9
$EXTMAX
 10
5.5
 20
5
 30
1.6
  9
$LIMMIN
 10
-1
 20
-3
  9
$LIMMAX
 10
5.5
 20
5
  9
$TEXTSIZE
 40
3.500000
  9
$ANGBASE
 50
0.000000
  9
$ANGDIR
 70
     0
  9
$PDMODE
 70
     2
  9
$PDSIZE
 40
0.075
  0
ENDSEC
  0
SECTION
  2
TABLES
  0
TABLE
  2
LAYER
 70
     4
  0
LAYER
  2
POINTS
 70
     0
 62
     1
  6
CONTINUOUS
  0
LAYER
  2
TEXT
 70
     0
 62
     3
  6
CONTINUOUS
  0
LAYER
  2
LINES
 70
     0
 62
     4
  6
CONTINUOUS
  0
ENDTAB
  0
ENDSEC
  0
SECTION
  2
ENTITIES
  0
POINT
  8
POINTS
 10
1
 20
2
 30
0.75
  0
POINT
  8
POINTS
 10
-1
 20
1
 30
0
  0
POINT
  8
POINTS
 10
2
 20
-3
 30
1.6
  0
POINT
  8
POINTS
 10
0
 20
0
 30
0
  0
POINT
  8
POINTS
 10
3
 20
0
 30
0
  0
POINT
  8
POINTS
 10
0.5
 20
4
 30
0
  0
TEXT
  8
TEXT
 10
1.25
 20
2.5
 30
0.75
 40
0.3
  1
Столб у дороги
 41
1.000000
 51
0.000000
  0
TEXT
  8
TEXT
 10
-1
 20
1
 30
0
 40
0.3
  1
2*
 41
1.000000
 51
0.000000
  0
TEXT
  8
TEXT
 10
2
 20
-3
 30
1.6
 40
0.3
  1
TC12
 41
1.000000
 51
0.000000
  0
TEXT
  8
TEXT
 10
0
 20
0
 30
0
 40
0.3
  1
A
 41
1.000000
 51
0.000000
  0
TEXT
  8
TEXT
 10
3
 20
0
 30
0
 40
0.3
  1
B
 41
1.000000
 51
0.000000
  0
TEXT
  8
TEXT
 10
0.5
 20
4
 30
0
 40
0.3
  1
C
 41
1.000000
 51
0.000000
  0
LINE
  8
LINES
  6
CONTINUOUS
 10
0
 20
0
 30
0
 11
3
 21
0
 31
0
  0
LINE
  8
LINES
  6
CONTINUOUS
 10
3
 20
0
 30
0
 11
0.5
 21
4
 31
0
  0
LINE
  8
LINES
  6
CONTINUOUS
 10
0
 20
0
 30
0
 11
0.5
 21
4
 31
0
  0
LINE
  8
LINES
  6
CONTINUOUS
 10
1.25
 20
2.5
 30
0.75
 11
2
 21
5
 31
0
  0
LINE
  8
LINES
  6
CONTINUOUS
 10
4
 20
1
 30
0
 11
5.5
 21
1.25
 31
0
  0
ENDSEC
  0
EOF
)";
    // The literal has bare line feeds and UTF-8 text, while the drawing has CR LF and code page
    // 1251, so both are converted before comparing.
    std::string crlf;
    for (char ch : expected)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    EXPECT_EQ(DxfDrawing(s.nodes, s.figures, 0.3), TextCodec::Utf8ToCp1251(crlf));
}

TEST(ExportDxfTest, WhatReachesTheDrawing)
{
    ScopedProject project;
    struct Row
    {
        const char* what;
        std::function<void(Scene&)> build;
        double textHeight;
        std::vector<std::string> expected;
    };
    // The triangle's texts and sides are the same in many cases and follow each other directly in
    // the file. Its points are not included, because the nodes' texts come between them.
    const std::vector<std::string> triangleOnly = {
        "TEXT TEXT 0 0 0 0.3 A",  "TEXT TEXT 3 0 0 0.3 B",    "TEXT TEXT 0.5 4 0 0.3 C",
        "LINE LINES 0 0 0 3 0 0", "LINE LINES 3 0 0 0.5 4 0", "LINE LINES 0 0 0 0.5 4 0",
    };
    // The header and the nodes' points, the triangle's points, the nodes'
    // texts, the triangle's texts and lines, the straight lines.
    auto triangleThen =
        [&](std::vector<std::string> head, std::vector<std::string> nodeTexts = {}, std::vector<std::string> tail = {})
    {
        // Inserts the pieces in file order. Only a case that needs nothing else between these
        // groups can use it; the others spell out their rows.
        std::vector<std::string> rows = std::move(head);
        rows.insert(rows.end(), {"POINT POINTS 0 0 0", "POINT POINTS 3 0 0", "POINT POINTS 0.5 4 0"});
        rows.insert(rows.end(), nodeTexts.begin(), nodeTexts.end());
        rows.insert(rows.end(), triangleOnly.begin(), triangleOnly.end());
        rows.insert(rows.end(), tail.begin(), tail.end());
        return rows;
    };
    const std::vector<Row> rows = {
        {"a triangle alone: extents over A, B, C",
         [](Scene& s) {
             s.Triangle({0, 0}, {3, 0}, {0.5, 4});
         },
         0.3, triangleThen({"EXT 0 0 0 3 4 0", "PDSIZE 0.075"})},
        {"node texts: a description on one line, else the label; a camera station's number",
         [](Scene& s)
         {
             s.Triangle({0, 0}, {3, 0}, {0.5, 4});
             // The line break inside the description becomes one space, since a DXF value must
             // stay on one line. The next node has no description and falls back to its label, and
             // the station is written as TC with its number.
             s.AddNode(7, {1, 1}, {1, 1, 0}, "7", "первая\r\nвторая");
             s.AddNode(8, {2, 1}, {2, 1, 0}, "8(1-2)");
             s.AddNode<TsNode>(12, {1, 2}, {1, 2, 3}, "12");
         },
         0.3,
         {"EXT 0 0 0 3 4 3", "PDSIZE 0.075", "POINT POINTS 1 1 0", "POINT POINTS 2 1 0", "POINT POINTS 1 2 3",
          "POINT POINTS 0 0 0", "POINT POINTS 3 0 0", "POINT POINTS 0.5 4 0", "TEXT TEXT 1 1 0 0.3 первая вторая",
          "TEXT TEXT 2 1 0 0.3 8(1-2)", "TEXT TEXT 1 2 3 0.3 TC12", triangleOnly[0], triangleOnly[1], triangleOnly[2],
          triangleOnly[3], triangleOnly[4], triangleOnly[5]}},
        {"only straight lines: the other figures neither draw nor widen",
         [](Scene& s)
         {
             s.Triangle({0, 0}, {3, 0}, {0.5, 4});
             // These figures reach out to 300, but the extents stay at -2..3 and 0..6, so they are
             // left out of both the entities and the size.
             s.Other<Spline>({At(100, 100), At(-100, -100), At(50, 60)});
             s.Other<DimPlan>({At(200, 0), At(-200, 0)});
             s.Other<MyText>({At(0, 300)});
             s.Other<RectShape>({At(-50, -50), At(50, -50), At(50, 50)});
             s.Other<BmpRectFrag>({At(-70, 0), At(70, 0)});
             // The heights 0.5 and 0.25 show a difference between the two uses of a line: the
             // extents include the 0.5, but the free ends are drawn at height 0.
             s.Line(At(-2, 1, 0.5), At(1, 6, 0.25));
         },
         0.3, triangleThen({"EXT -2 0 0 3 6 0.5", "PDSIZE 0.075"}, {}, {"LINE LINES -2 1 0 1 6 0"})},
        {"tied ends at their nodes' points in space, free ends on the ground",
         [](Scene& s)
         {
             s.Triangle({0, 0}, {3, 0}, {0.5, 4});
             MapNode* a = s.AddNode(1, {1, 1}, {1.5, 1.25, 2}, "1");
             MapNode* b = s.AddNode(2, {2, 2}, {2.5, 2.25, -1}, "2");
             // The ends are drawn at the nodes' points in space, with heights 2 and -1. The line's
             // own height 9 still reaches the extents, whose greatest z is therefore 9.
             s.Line(At(1, 1, 9), At(2, 2, 9), a, b);
             // Only the end is tied here: the begin stays at (1, 1) on the ground and the end
             // moves from (2.5, 0.5) to node b's point in space.
             s.Line(At(1, 1), At(2.5, 0.5), nullptr, b);
         },
         0.3,
         triangleThen({"EXT 0 0 -1 3 4 9", "PDSIZE 0.075", "POINT POINTS 1 1 2", "POINT POINTS 2 2 -1"},
                      {"TEXT TEXT 1.5 1.25 2 0.3 1", "TEXT TEXT 2.5 2.25 -1 0.3 2"},
                      {"LINE LINES 1.5 1.25 2 2.5 2.25 -1", "LINE LINES 1 1 0 2.5 2.25 -1"})},
        {"the text height: every TEXT and the point size, never $TEXTSIZE",
         [](Scene& s) {
             // One node alone makes both corners of the extents equal. The text height 0.5 gives a
             // point size of 0.125.
             s.AddNode(1, {1, 1}, {1, 1, 0}, "1");
         },
         0.5,
         {"EXT 1 1 0 1 1 0", "PDSIZE 0.125", "POINT POINTS 1 1 0", "TEXT TEXT 1 1 0 0.5 1"}},
        {"a moved and turned plan: A where it lies too",
         [](Scene& s) {
             // The corners are written with the coordinates they have; the drawing is not moved
             // back so that A lies at the origin.
             s.Triangle({-2, 5}, {-2, 8}, {-6, 5.5});
         },
         0.3,
         {"EXT -6 5 0 -2 8 0", "PDSIZE 0.075", "POINT POINTS -2 5 0", "POINT POINTS -2 8 0", "POINT POINTS -6 5.5 0",
          "TEXT TEXT -2 5 0 0.3 A", "TEXT TEXT -2 8 0 0.3 B", "TEXT TEXT -6 5.5 0 0.3 C", "LINE LINES -2 5 0 -2 8 0",
          "LINE LINES -2 8 0 -6 5.5 0", "LINE LINES -2 5 0 -6 5.5 0"}},
        {"large and small numbers in the %g form",
         [](Scene& s) {
             // Six significant digits are kept: 1234567 becomes 1.23457e+06, 12.345678 becomes
             // 12.3457 and 0.00001 becomes 1e-05. The plan and space coordinates agree, so the
             // POINT and the TEXT show the same numbers.
             s.AddNode(1, {1234567.0, 12.345678}, {1234567.0, 12.345678, 0.00001}, "1");
         },
         0.3,
         {"EXT 1.23457e+06 12.3457 1e-05 1.23457e+06 12.3457 1e-05", "PDSIZE 0.075",
          "POINT POINTS 1.23457e+06 12.3457 1e-05", "TEXT TEXT 1.23457e+06 12.3457 1e-05 0.3 1"}},
        {"no triangle, nothing else: extents 0", [](Scene&) {}, 0.3, {"EXT 0 0 0 0 0 0", "PDSIZE 0.075"}},
        {"no triangle: the nodes and lines alone",
         [](Scene& s)
         {
             s.AddNode(1, {1, 2}, {1, 2, 0.5}, "1");
             // The line sets the extents in x and y, from -1, 0 to 4, 3, and the node above it
             // sets the greatest height, 0.5.
             s.Line(At(-1, 0), At(4, 3));
         },
         0.3,
         {"EXT -1 0 0 4 3 0.5", "PDSIZE 0.075", "POINT POINTS 1 2 0.5", "TEXT TEXT 1 2 0.5 0.3 1",
          "LINE LINES -1 0 0 4 3 0"}},
    };
    for (const Row& row : rows)
    {
        // A new scene for each case, so nothing carries over from the one before.
        Scene s;
        row.build(s);
        const std::string bytes = DxfDrawing(s.nodes, s.figures, row.textHeight);
        EXPECT_EQ(Joined(Summary(bytes)), Joined(row.expected)) << row.what;
        // The header's own text size stays 3.500000 in every case, whatever height was asked for.
        EXPECT_EQ(bytes.find("\r\n$TEXTSIZE\r\n 40\r\n3.500000\r\n") == std::string::npos, false) << row.what;
        // No handles: readers keyed by handle would keep one line of many.
        for (const std::string& line : Lines(bytes))
            EXPECT_NE(line, "  5") << row.what;
    }
}

TEST(ExportDxfTest, TheSummaryPlanWritesItsListsWithTheLastTriangle)
{
    // As the summary plan shows two plans: each plan's triangle and nodes,
    // the second plan's placed away from the origin.
    ScopedProject project;
    Scene s;
    // This triangle is left out of the drawing once a second one is in the list, but the node that
    // follows it is still written.
    s.Triangle({0, 0}, {3, 0}, {0.5, 4});
    s.AddNode(1, {1, 1}, {1, 1, 0}, "1");
    s.Triangle({10, 5}, {13, 5}, {10.5, 9});
    s.AddNode(1, {11, 6}, {11, 6, 0}, "1");
    // The items fall in groups: 0 and 1 are the header, 2 and 3 the nodes' points, 4 to 6 the
    // triangle's points, 7 and 8 the nodes' texts, 9 to 11 the triangle's texts and 12 to 14 its
    // sides.
    const std::vector<std::string> summary = Summary(DxfDrawing(s.nodes, s.figures, 0.3));
    ASSERT_GE(summary.size(), 13u);
    // The least corner is the first node at (1, 1) and not the first triangle's (0, 0), so that
    // triangle does not count towards the extents either.
    EXPECT_EQ(summary[0], "EXT 1 1 0 13 9 0");
    EXPECT_EQ(summary[4], "POINT POINTS 10 5 0");
    EXPECT_EQ(summary[7], "TEXT TEXT 1 1 0 0.3 1");
    EXPECT_EQ(summary[9], "TEXT TEXT 10 5 0 0.3 A");
    EXPECT_EQ(summary[12], "LINE LINES 10 5 0 13 5 0");
    EXPECT_EQ(summary[14], "LINE LINES 10 5 0 10.5 9 0");
}

TEST(ExportDxfTest, AnIndependentReaderTakesTheFileWithoutComplaint)
{
    // The reader is an optional tool: unless Python can import it and prints 1, the test is
    // skipped and not failed.
    if (CommandOutput("/usr/bin/python3 -c 'import ezdxf; print(1)' 2>/dev/null") != "1\n")
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ScopedProject project;
    ScriptedUserService user;
    const fs::path folder = TemporaryFolder("exportDxf");
    Scene s;
    SmallPlan(s);
    // A Cyrillic file name, so the path handling is exercised as well as the contents.
    const fs::path file = folder / "план.dxf";
    ASSERT_TRUE(ExportDxf(s.nodes, s.figures, file.string()));
    EXPECT_TRUE(user.Texts().empty());
    // The stream is a temporary that is closed at the end of this statement, so the script is
    // complete on disk before Python starts. The isupper filter keeps the export's three layers
    // and drops the reader's own, such as "0", which has no letters.
    std::ofstream(folder / "read.py")
        << "import sys, collections, ezdxf\n"
           "doc = ezdxf.readfile(sys.argv[1], encoding='cp1251')\n"
           "auditor = doc.audit()\n"
           "print(len(auditor.errors), len(auditor.fixes))\n"
           "layers = collections.Counter((e.dxftype(), e.dxf.layer) for e in "
           "doc.modelspace())\n"
           "print(sorted(layers.items()))\n"
           "print(sorted((l.dxf.name, l.dxf.color) for l in doc.layers if l.dxf.name.isupper()))\n"
           "print([e.dxf.text for e in doc.modelspace().query('TEXT')])\n";
    // The output encoding is fixed so that the Cyrillic texts compare equal under any locale.
    // Error output is merged in, so a Python failure shows up in the comparison below.
    const std::string out = CommandOutput("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + (folder / "read.py").string()
                                          + " '" + file.string() + "' 2>&1");
    // The 5 lines are three sides of the triangle and two straight lines; the 6 points and the 6
    // texts each come from three nodes and three corners.
    EXPECT_EQ(out,
              "0 0\n"
              "[(('LINE', 'LINES'), 5), (('POINT', 'POINTS'), 6), (('TEXT', 'TEXT'), 6)]\n"
              "[('LINES', 4), ('POINTS', 1), ('TEXT', 3)]\n"
              "['Столб у дороги', '2*', 'TC12', 'A', 'B', 'C']\n");
    fs::remove_all(folder);
}

TEST(ExportDxfTest, AFailedWriteIsReportedAndLeavesTheOldFile)
{
    ScopedProject project;
    ScriptedUserService user;
    const fs::path folder = TemporaryFolder("exportDxfFails");
    Scene s;
    SmallPlan(s);
    const fs::path file = folder / "plan.dxf";
    // An earlier drawing under the same name, to be found unchanged after the failed export.
    TextFile::WriteAtomic(file.string(), "the old drawing");
    {
        // The disk fills up midway.
        FileSizeLimit limit(200);
        // The drawing is longer than 200 bytes, so writing stops partway. The block ends the limit
        // before the checks and the next export.
        EXPECT_FALSE(ExportDxf(s.nodes, s.figures, file.string()));
    }
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Не удалось записать файл " + file.string()});
    EXPECT_EQ(TextFile::ReadBytes(file.string()), "the old drawing");
    // A folder that is not there.
    user.ClearRecords();
    const fs::path nowhere = folder / "нет" / "plan.dxf";
    EXPECT_FALSE(ExportDxf(s.nodes, s.figures, nowhere.string()));
    EXPECT_EQ(user.Texts(), std::vector<std::string>{"Не удалось записать файл " + nowhere.string()});
    EXPECT_FALSE(fs::exists(nowhere));
    // Only the old drawing may remain: neither failure leaves a partial or temporary file behind
    // in the folder.
    std::vector<fs::path> left;
    for (const fs::directory_entry& e : fs::directory_iterator(folder))
        left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<fs::path>{"plan.dxf"});
    fs::remove_all(folder);
}
