/*
 * Saves photograph managers to XML text and reads them back in stages: header and triangle first,
 * then nodes, then the lines that link those nodes. The stages are separate because a stream names
 * its partner photograph by number, and the photographs may be renumbered between reading the
 * header and reading the nodes. The photo set holds the old and new order from which a saved
 * number is translated. Further tests cover out-of-range values and lines that lack an end node.
 */
#include "model/ManagPhotoStream.h"

#include "common/RecordingShell.h"
#include "common/Registered.h"
#include "model/DimLine.h"
#include "model/Manag.h"
#include "model/MapNode.h"
#include "model/MapNodeMono.h"
#include "model/Orientir.h"
#include "model/OrientLine.h"
#include "model/PhotoSet.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
Orientir* AddTriangle(Manag& m)
{
    auto* t = new Orientir;
    t->corners.AddVertex(MapNodeOrient(PointD(10, 10), "A"));
    t->corners.AddVertex(MapNodeOrient(PointD(90, 10), "B"));
    t->corners.AddVertex(MapNodeOrient(PointD(50, 70), "C"));
    m.MainList().Add(t);
    return t;
}

// Reads the photo number of the first manager at the moment of the call, so callers must number
// their photographs before adding nodes. The partner is given as a shape list, not as a number;
// the number appears only in the saved text.
MapNode* AddNode(Manag& on, Manag& partner, int number, PointD at)
{
    auto* node = new MapNode;
    node->SetNumberOnPhoto(number, &partner.MainList(), on.photoNumber);
    node->position = at;
    on.MainList().Add(node);
    return node;
}

// Keeps the list order, so index 0 is the node added or loaded first and results can be compared
// by position. The cast also accepts types derived from T.
template <typename T>
std::vector<T*> All(const Manag& m)
{
    std::vector<T*> found;
    for (Shape* s : m.MainList())
        if (auto* t = dynamic_cast<T*>(s))
            found.push_back(t);
    return found;
}

// Stops after the header. Nodes and lines stay unread in the manager's document, so a test can
// reorder the photographs before their partner numbers are interpreted.
void Load(Manag& m, const std::string& text, int number)
{
    m.xmlDoc.LoadString(text);
    m.photoNumber = number;
    m.LoadHeaderXml();
}
} // namespace

TEST(ManagPhotoStreamTest, RoundTripAfterAReorderKeepsTheLinesOnTheRightNodes)
{
    RecordingShell shell;
    // The texts outlive the block below, so loading starts from the strings alone, with none of
    // the saved shapes left to link to by accident.
    std::string first, second;
    {
        Registered<PhotoSet> saved;
        Manag& p = *saved.At(0);
        Manag& q = *saved.At(1);
        p.photoNumber = 1;
        q.photoNumber = 2;
        p.name = "p.jpg";
        p.titleName = "Снимок П";
        p.orientNumber = 3;
        p.rotCount = -1;
        AddTriangle(p);
        AddTriangle(q);
        MapNode* p1 = AddNode(p, q, 1, PointD(100, 200));
        MapNode* p2 = AddNode(p, q, 2, PointD(300, 400));
        AddNode(q, p, 1, PointD(110, 210));
        AddNode(q, p, 2, PointD(310, 410));
        auto* line = new DimLine;
        line->linkedBeginNode = p1;
        line->linkedEndNode = p2;
        line->legDist = 12.5;
        line->legZn = -1.0;
        line->SetColor(1, 2, 3);
        p.MainList().Add(line);
        auto* link = new OrientLine;
        // Runs from the second node to the first, opposite to the dimension line, so a loader that
        // linked the ends by list order would fail the checks below.
        link->linkedBeginNode = p2;
        link->linkedEndNode = p1;
        p.MainList().Add(link);
        first = p.SaveXml();
        second = q.SaveXml();
        p.DeleteAllShapes();
        q.DeleteAllShapes();
    }
    // The partner is stored under the number it had when saved. This 2 is what has to be
    // translated once the photographs swap places.
    ASSERT_NE(first.find("<zavodNumber>2</zavodNumber>"), std::string::npos);

    Registered<PhotoSet> loaded;
    Manag& m1 = *loaded.At(0); // stream 1, was p
    Manag& m2 = *loaded.At(1);
    Load(m1, first, 1);
    Load(m2, second, 2);
    EXPECT_EQ(m1.name, "p.jpg");
    EXPECT_EQ(m1.titleName, "Снимок П");
    EXPECT_EQ(m1.orientNumber, 3);
    EXPECT_EQ(m1.rotCount, -1);
    ASSERT_NE(m1.FindOrientir(), nullptr);
    EXPECT_EQ(m1.FindOrientir()->Vertices()[2].position, PointD(50, 70));

    // The fit puts the station left of A first: the photographs swap numbers.
    m1.currentPose.camera = Point3D{5.0, 5.0, 2.0};
    m2.currentPose.camera = Point3D{-5.0, 5.0, 2.0};
    loaded.ReorderByStation();
    ASSERT_FALSE(loaded.orderUnchanged);
    ASSERT_EQ(m1.photoNumber, 2);
    ASSERT_EQ(m2.photoNumber, 1);

    // Both managers get their nodes before either gets lines, since a line is restored as pointers
    // to nodes that must already exist.
    for (Manag* m : {&m1, &m2})
        m->LoadNodesXml({});
    for (Manag* m : {&m1, &m2})
        m->LoadLinesXml();

    const auto nodes1 = All<MapNode>(m1);
    ASSERT_EQ(nodes1.size(), 2u);
    // Stream 1 names partner 2, but after the swap 2 is m1's own number. Only by translating 2 to
    // 1 does the node reach m2's list instead of its own.
    for (const MapNode* node : nodes1)
        EXPECT_EQ(node->partnerList, &m2.MainList());
    EXPECT_EQ(All<MapNode>(m2).front()->partnerList, &m1.MainList());

    const auto lines = All<DimLine>(m1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->linkedBeginNode, nodes1[0]);
    EXPECT_EQ(lines[0]->linkedEndNode, nodes1[1]);
    EXPECT_EQ(lines[0]->legDist, 12.5);
    EXPECT_EQ(lines[0]->r, 1);
    EXPECT_EQ(lines[0]->GetPointVector().size(), 2u);

    const auto links = All<OrientLine>(m1);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0]->linkedBeginNode, nodes1[1]);
    EXPECT_EQ(links[0]->linkedEndNode, nodes1[0]);
    EXPECT_EQ(m1.FindOrientLine(), links[0]);
    m1.DeleteAllShapes();
    m2.DeleteAllShapes();
}

TEST(ManagPhotoStreamTest, SavedPartnerNumbersFollowTheNewOrder)
{
    Registered<PhotoSet> photos;
    Manag* a = photos.At(0);
    Manag* b = photos.At(1);
    photos.prevOrder = {a, b};
    // Photograph a has dropped out of the new order. Saved number 2 means the second entry of the
    // old order, b, which is now first, so it becomes 1. Saved number 1 means a, which has no new
    // place, so the call returns false and leaves the number as it was. The numbers 3 and 0 fall
    // outside the old order and are refused in the same way.
    photos.curOrder = {b};
    photos.orderUnchanged = false;
    struct Row
    {
        int saved;
        bool mapped;
        int now;
    };
    const Row rows[] = {{2, true, 1}, {1, false, 1}, {3, false, 3}, {0, false, 0}};
    for (const Row& row : rows)
    {
        int n = row.saved;
        EXPECT_EQ(TranslateSavedPhotoNumber(n), row.mapped) << row.saved;
        EXPECT_EQ(n, row.now) << row.saved;
    }
    // With the order unchanged no lookup takes place: even 7, which neither order holds, is
    // accepted as it stands.
    photos.orderUnchanged = true;
    int n = 7;
    EXPECT_TRUE(TranslateSavedPhotoNumber(n));
    EXPECT_EQ(n, 7);
}

TEST(ManagPhotoStreamTest, HeaderValuesThatSelectSomethingAreBounded)
{
    struct Row
    {
        const char* orient;
        const char* turns;
        int orientNumber;
        int rotCount;
    };
    // An orientation of 6 is accepted, while 0, 7 and -2 fall back to 1. Turns are reduced to the
    // remainder by 4 with the sign kept: 4 gives 0, -5 gives -1 and 9 gives 1.
    const Row rows[] = {{"6", "3", 6, 3}, {"0", "4", 1, 0}, {"7", "-5", 1, -1}, {"-2", "9", 1, 1}};
    for (const Row& row : rows)
    {
        Manag m;
        m.xmlDoc.LoadString(std::string("<?xml version=\"1.0\"?>\n<name>\n<BmpRect>\n<orientNumber>") + row.orient
                            + "</orientNumber>\n<rotCount>" + row.turns + "</rotCount>\n</BmpRect>\n</name>\n");
        m.LoadHeaderXml();
        EXPECT_EQ(m.orientNumber, row.orientNumber) << row.orient;
        EXPECT_EQ(m.rotCount, row.rotCount) << row.turns;
    }

    // Without a picture element the manager keeps what it had, and an
    // incomplete triangle makes none.
    Manag m;
    m.name = "kept";
    m.orientNumber = 4;
    // There is no BmpRect element, so name and orientation keep the values set above. Vertex C has
    // an x but no y, which is enough to reject the whole triangle.
    m.xmlDoc.LoadString("<?xml version=\"1.0\"?>\n<name>\n<Object type=\"Orientir\">\n<A>\n<x>1</x>\n<y>2</y>\n"
                        "</A>\n<B>\n<x>3</x>\n<y>4</y>\n</B>\n<C>\n<x>5</x>\n</C>\n</Object>\n</name>\n");
    m.LoadHeaderXml();
    EXPECT_EQ(m.name, "kept");
    EXPECT_EQ(m.orientNumber, 4);
    EXPECT_EQ(m.FindOrientir(), nullptr);
}

TEST(ManagPhotoStreamTest, LinesWithoutBothNodesAreNotWritten)
{
    Registered<PhotoSet> photos;
    Manag& p = *photos.At(0);
    Manag& q = *photos.At(1);
    p.photoNumber = 1;
    q.photoNumber = 2;
    // The one complete shape here. Its presence in the text shows that the two lines are skipped
    // one by one and do not stop the save.
    MapNode* node = AddNode(p, q, 1, PointD(5, 5));
    auto* link = new OrientLine; // a mono end gave no second link
    link->linkedBeginNode = node;
    p.MainList().Add(link);
    auto* line = new DimLine;
    line->linkedBeginNode = node;
    p.MainList().Add(line);
    const std::string text = p.SaveXml();
    EXPECT_EQ(text.find("OrientLine"), std::string::npos);
    EXPECT_EQ(text.find("DimLine"), std::string::npos);
    EXPECT_NE(text.find("MapNode"), std::string::npos);
    p.DeleteAllShapes();
}

TEST(ManagPhotoStreamTest, MonoDimensionLineCarriesItsPhotographs)
{
    Registered<PhotoSet> photos;
    Manag& p = *photos.At(0);
    p.photoNumber = 1;
    auto* a = new MapNodeMono;
    a->managNumber = 1;
    a->SetNumber(1);
    auto* b = new MapNodeMono;
    b->managNumber = 1;
    b->SetNumber(2);
    p.MainList().Add(a);
    p.MainList().Add(b);
    auto* line = new DimLine;
    line->linkedBeginNode = a;
    line->linkedEndNode = b;
    p.MainList().Add(line);
    const std::string text = p.SaveXml();
    // Both ends lie on photograph 1, so all three numbers are 1. The match spans three adjacent
    // elements and therefore fixes their order too.
    EXPECT_NE(text.find("<zavodNumber>1</zavodNumber>\n<managNumbera>1</managNumbera>\n<managNumberb>1</managNumberb>"),
              std::string::npos);
    p.DeleteAllShapes();
}

TEST(ManagPhotoStreamTest, NodeNumbersBeyondTheIntRangeSaturate)
{
    RecordingShell shell;
    // The number is read as floating point and then brought into int: 3e9 stops at the largest
    // int, -1e400 exceeds even a double and stops at the smallest, and 7.9 loses its fraction. The
    // smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    const std::pair<const char*, int> rows[] = {{"3e9", 2147483647}, {"-1e400", -2147483647 - 1}, {"7.9", 7}};
    for (const auto& [text, expected] : rows)
    {
        Manag m;
        m.photoNumber = 1;
        m.xmlDoc.LoadString(std::string("<?xml version=\"1.0\"?>\n<name>\n<Object type=\"MapNodeMono\">\n<number>")
                            + text + "</number>\n<PointD>\n<x>1</x>\n<y>2</y>\n</PointD>\n</Object>\n</name>\n");
        m.LoadNodesXml({});
        const std::vector<MapNodeMono*> nodes = All<MapNodeMono>(m);
        ASSERT_EQ(nodes.size(), 1u) << text;
        EXPECT_EQ(nodes[0]->number, expected) << text;
    }
}
