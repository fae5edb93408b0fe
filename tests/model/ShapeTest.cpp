/*
 * Exercises the state every shape carries and the lists that hold shapes, using small local kinds
 * that differ in how they can be copied. Lists hold plain pointers, so the tests keep three things
 * apart: which lists point at a shape, which list the shape names as its owner, and what deletes
 * it. A static count of living instances shows the deletions, and it has to return to zero by the
 * end of a test because other tests compare it with absolute numbers. Point undo and redo move
 * points between two vectors of the shape, and saving appends elements to an XML document.
 */
#include "model/Shape.h"
#include "model/ShapeList.h"
#include "model/XmlDoc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{

// A point-list kind that can be copied and saved, and counts its living instances.
class TestShape : public Shape
{
public:
    // The kind sets its own pickOrder and layer so that a copy shows which fields CopyFrom
    // touches: pickOrder stays 7, while layer goes from 50 to the source's 90.
    explicit TestShape(int idValue = 0) : id(idValue)
    {
        pickOrder = 7;
        layer = 50;
        ++alive;
    }
    // The base is default-constructed rather than copied, so the original's list position and
    // owner stay behind; CopyFrom then brings the model state. The count has to rise here too,
    // since the destructor lowers it for copies as well.
    TestShape(const TestShape& other) : Shape(), id(other.id)
    {
        CopyFrom(other);
        ++alive;
    }
    ~TestShape() override { --alive; }

    std::vector<PointD> GetBoundPoints() const override
    {
        std::vector<PointD> bounds;
        for (const DimPoint& p : points)
            bounds.emplace_back(p.x, p.y);
        return bounds;
    }
    Shape* Clone() const override { return new TestShape(*this); }
    // The base versions of undo and redo just return false; a kind whose points can be taken back
    // opts in by forwarding to these two helpers.
    bool UndoPoint() override { return TakeBackLastPoint(); }
    bool RedoPoint() override { return RestoreLastPoint(); }
    // Writes no points. The caller gets the object's element back and can append more children to
    // it.
    XmlElement SaveXml(XmlDoc& doc) override { return SaveObjectHead(doc, "TestShape"); }

    int id;
    // Shared with derived kinds, so a living FixedShape is counted as well.
    static int alive;
};
int TestShape::alive = 0;

// A kind that cannot be copied (a plain picture, a guide line, a tool).
class FixedShape : public TestShape
{
public:
    using TestShape::TestShape;
    // Null is the sign that a kind has no copy; copying a list leaves such shapes out.
    Shape* Clone() const override { return nullptr; }
};

// A kind copied by its exact class: the base copy constructor.
class ExactCopyShape : public Shape
{
public:
    std::vector<PointD> GetBoundPoints() const override { return {}; }
};

// A point tied to no node: its node and page numbers keep their defaults, which are saved as
// -1000.
DimPoint At(double x, double y) { return DimPoint(PointD(x, y)); }

// The cast is unchecked, so the lists passed through here may hold nothing but TestShape and kinds
// derived from it.
int IdOf(const Shape* shape) { return static_cast<const TestShape*>(shape)->id; }

} // namespace

TEST(Shape, BaseOperationsAndDefaults)
{
    TestShape shape;
    Shape& base = shape;
    EXPECT_FALSE(base.listPosition.has_value());
    EXPECT_EQ(base.ownerList, nullptr);
    EXPECT_EQ(base.orientNumber, 1);
    EXPECT_EQ(base.iLine, -1);
    EXPECT_EQ(base.snappedNodeNumber, -1);
    EXPECT_EQ(base.snappedPage3, -1);
    EXPECT_EQ(base.snappedNode, nullptr);
    EXPECT_EQ(base.minPointCount, 0u);
    EXPECT_FALSE(base.complete || base.onPlan || base.isTool || base.hovered || base.snapped);

    // The qualified calls bypass virtual dispatch. A plain base.UndoPoint() would run the override
    // in TestShape and test the wrong function.
    EXPECT_FALSE(base.Shape::AddTypedPoint(PointD(1, 2)));
    EXPECT_FALSE(base.Shape::UndoPoint());
    EXPECT_FALSE(base.Shape::RedoPoint());
    EXPECT_FALSE(base.UnusedSlot());
    EXPECT_TRUE(base.GetResults().empty());
    EXPECT_EQ(base.Shape::Clone(), nullptr);

    // UpdateComplete and CancelEdit both drop an edit in progress by putting editState back to 0.
    base.editState = 2;
    base.UpdateComplete();
    EXPECT_EQ(base.editState, 0);
    base.editState = 1;
    base.CancelEdit();
    EXPECT_EQ(base.editState, 0);
    // UpdateComplete above did not set the flag, and IsComplete follows it as soon as it is set by
    // hand.
    EXPECT_FALSE(base.IsComplete());
    base.complete = true;
    EXPECT_TRUE(base.IsComplete());

    base.SetColor(10, 20, 30);
    int red = 0, green = 0, blue = 0;
    base.GetColor(red, green, blue);
    EXPECT_EQ((std::vector<int>{red, green, blue}), (std::vector<int>{10, 20, 30}));

    XmlDoc doc;
    doc.CreateRoot("name");
    // The text is kept for comparison: a base save must return an invalid element and also leave
    // no trace in the document.
    const std::string before = doc.ToString();
    EXPECT_FALSE(base.Shape::SaveXml(doc).IsValid());
    EXPECT_EQ(doc.ToString(), before);
}

TEST(Shape, CopyFromTakesTheModelStateButNotTheListTies)
{
    ShapeList list;
    // Used for its address alone, to see whether the snapped node pointer is carried over.
    TestShape linkedNodeStandIn;
    TestShape source(1);
    // Added to a list first, so that the source has an owner and a position which the copy could
    // wrongly inherit.
    list.Add(&source);
    // These values differ from the starting ones, for example toolStep 4 against 0 and
    // orientNumber 6 against 1, so the checks below can tell a copied field from an untouched one.
    source.pickOrder = 100;
    source.hovered = true;
    source.snapped = true;
    source.snappedPoint = PointD(3, 4);
    source.snappedNodeNumber = 5;
    source.snappedPage1 = 1;
    source.snappedPage2 = 2;
    source.snappedPage3 = 3;
    source.snappedNode = &linkedNodeStandIn;
    source.isTool = true;
    source.SetColor(1, 2, 3);
    source.points = {At(1, 1), At(2, 2)};
    source.undonePoints = {At(9, 9)};
    source.minPointCount = 1;
    source.editState = 1;
    source.iLine = 3;
    source.onPlan = true;
    source.complete = true;
    source.layer = 90;
    source.toolStep = 4;
    source.orientNumber = 6;

    TestShape copy(2);
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.snapped);
    EXPECT_EQ(copy.snappedPoint, PointD(3, 4));
    EXPECT_EQ((std::vector<int>{copy.snappedNodeNumber, copy.snappedPage1, copy.snappedPage2, copy.snappedPage3}),
              (std::vector<int>{5, 1, 2, 3}));
    // The node is shared with the source, not cloned.
    EXPECT_EQ(copy.snappedNode, &linkedNodeStandIn);
    EXPECT_EQ(copy.points, source.points);
    EXPECT_EQ(copy.undonePoints, source.undonePoints);
    EXPECT_EQ(copy.minPointCount, 1u);
    EXPECT_TRUE(copy.complete);
    EXPECT_TRUE(copy.onPlan);
    EXPECT_EQ(copy.layer, 90);
    EXPECT_EQ(copy.orientNumber, 6);
    // Left as the kind's constructor set them.
    EXPECT_FALSE(copy.listPosition.has_value());
    EXPECT_EQ(copy.ownerList, nullptr);
    EXPECT_EQ(copy.pickOrder, 7);
    EXPECT_FALSE(copy.hovered);
    EXPECT_FALSE(copy.isTool);
    // One sum covers three components: an untouched colour gives 0, the source's would give 1 + 2
    // + 3 = 6.
    EXPECT_EQ(copy.r + copy.g + copy.b, 0);
    EXPECT_EQ(copy.editState, 0);
    EXPECT_EQ(copy.iLine, -1);
    EXPECT_EQ(copy.toolStep, 0);

    copy.CopyFrom(copy); // copying from itself keeps the points
    EXPECT_EQ(copy.points.size(), 2u);

    // The exact-class copy takes every field, the list ties included.
    const ExactCopyShape exactSource = [&]
    {
        ExactCopyShape shape;
        shape.CopyFrom(source);
        shape.pickOrder = 100;
        shape.SetColor(1, 2, 3);
        shape.iLine = 3;
        shape.toolStep = 4;
        shape.isTool = true;
        // Has to come before the copy is made, since the point is to copy a shape that already has
        // an owner and a position.
        list.Add(&shape);
        ExactCopyShape copyOfShape(shape);
        // The list holds a pointer to this local, so its entry must go before the lambda returns.
        // The copy's position still refers to the erased entry, which is why the checks below ask
        // whether a position is present and never follow it.
        list.EraseNode(*shape.listPosition);
        return copyOfShape;
    }();
    EXPECT_EQ(exactSource.ownerList, &list);
    EXPECT_TRUE(exactSource.listPosition.has_value());
    EXPECT_EQ(exactSource.pickOrder, 100);
    EXPECT_EQ(exactSource.r + exactSource.g + exactSource.b, 6);
    EXPECT_EQ(exactSource.iLine, 3);
    EXPECT_EQ(exactSource.toolStep, 4);
    EXPECT_TRUE(exactSource.isTool);
    EXPECT_EQ(exactSource.points, source.points);
    EXPECT_EQ(exactSource.orientNumber, 6);
}

TEST(Shape, UndoAndRedoOfPointsRespectTheMinimumCount)
{
    TestShape shape;
    // Three points with a minimum of two leave room for exactly one undo.
    shape.points = {At(1, 0), At(2, 0), At(3, 0)};
    shape.minPointCount = 2;

    EXPECT_TRUE(shape.UndoPoint());
    EXPECT_EQ(shape.points.size(), 2u);
    // At the minimum nothing more is taken back and nothing changes.
    EXPECT_FALSE(shape.UndoPoint());
    EXPECT_EQ(shape.points.size(), 2u);
    // A refused undo must not add to undonePoints either, or a later redo would bring back a point
    // that was never removed.
    EXPECT_EQ(shape.undonePoints.size(), 1u);

    EXPECT_TRUE(shape.RedoPoint());
    ASSERT_EQ(shape.points.size(), 3u);
    EXPECT_EQ(shape.points.back(), At(3, 0));
    // The one undone point has been used up, so there is nothing left to restore.
    EXPECT_FALSE(shape.RedoPoint());

    // The last taken back comes back first.
    shape.minPointCount = 0;
    // Takes back (3, 0), then (2, 0). The redo returns (2, 0), leaving (1, 0) and (2, 0) in the
    // shape.
    shape.UndoPoint();
    shape.UndoPoint();
    shape.RedoPoint();
    EXPECT_EQ(shape.points.back(), At(2, 0));
}

TEST(ShapeList, AddPushBackAndEraseNode)
{
    ShapeList own;
    ShapeList drawList;
    // Shapes on the stack can be listed because a list does not delete its shapes when it is
    // destroyed. Calling Clear on these lists would delete them and must be avoided.
    TestShape a(1), b(2);
    own.Add(&a);
    own.Add(&b);
    EXPECT_EQ(a.ownerList, &own);
    ASSERT_TRUE(b.listPosition.has_value());
    // The first star opens the optional, the second follows the position to the stored pointer.
    EXPECT_EQ(**b.listPosition, &b);

    // PushBack stores the node but keeps the owner list.
    drawList.PushBack(&a);
    EXPECT_EQ(a.ownerList, &own);
    EXPECT_EQ(**a.listPosition, &a);
    // Both lists store the same pointer, so the addresses of the entries are compared instead.
    // They show that listPosition now means the entry in drawList, although ownerList still names
    // own; an erase through it has to be made on drawList.
    EXPECT_EQ(&*std::prev(drawList.end()), &*(*a.listPosition));

    // The second shape was never put into another list, so its position still belongs to own.
    own.EraseNode(*b.listPosition);
    EXPECT_EQ(own.size(), 1u);
    EXPECT_EQ(own.front(), &a);
    EXPECT_FALSE(b.listPosition.has_value());
}

TEST(ShapeList, CloneCopiesTheCopyableShapesWithTheNewListAsOwner)
{
    ShapeList list;
    list.Add(new TestShape(1));
    // Its Clone returns null, so three shapes give a copy of two, with no null entry in between.
    list.Add(new FixedShape(2));
    list.Add(new TestShape(3));

    std::unique_ptr<ShapeList> copy = list.Clone();
    ASSERT_EQ(copy->size(), 2u);
    EXPECT_EQ(IdOf(copy->front()), 1);
    EXPECT_EQ(IdOf(copy->back()), 3);
    for (Shape* shape : *copy)
    {
        EXPECT_EQ(shape->ownerList, copy.get());
        // Unlike Add and PushBack, cloning a list records no position in the new shapes. Code that
        // erases through listPosition has to check that there is one.
        EXPECT_FALSE(shape->listPosition.has_value());
        EXPECT_EQ(std::count(list.begin(), list.end(), shape), 0);
    }

    // A clone of one shape has no owner list and no position until a list places it.
    Shape* single = list.front()->Clone();
    EXPECT_EQ(single->ownerList, nullptr);
    EXPECT_FALSE(single->listPosition.has_value());
    ShapeList other;
    other.PushBack(single);
    EXPECT_TRUE(single->listPosition.has_value());
    EXPECT_EQ(single->ownerList, nullptr);
    // Clear deletes the shapes of its list. This call and the two below free one single clone, two
    // copies and three originals, which brings the count to 0.
    other.Clear();

    copy->Clear();
    list.Clear();
    EXPECT_EQ(TestShape::alive, 0);
}

TEST(ShapeList, AssignmentDeletesOwnShapesAndTakesCopies)
{
    ShapeList target;
    target.Add(new TestShape(10));
    ShapeList source;
    source.Add(new TestShape(1));
    source.Add(new FixedShape(2));
    source.Add(new TestShape(3));

    target = source;
    ASSERT_EQ(target.size(), 2u);
    EXPECT_EQ(IdOf(target.front()), 1);
    EXPECT_EQ(IdOf(target.back()), 3);
    // Assigned copies have no owner list, whereas the shapes made by ShapeList::Clone name the new
    // list.
    EXPECT_EQ(target.front()->ownerList, nullptr);
    // The other three are those of source, the uncopyable one included.
    EXPECT_EQ(TestShape::alive, 5); // shape 10 deleted, two copies made

    // With itself nothing changes.
    Shape* first = target.front();
    // Deleting the old shapes first would destroy the very ones to be copied. The unchanged first
    // pointer shows that they are not even copied anew.
    target = static_cast<const ShapeList&>(target);
    EXPECT_EQ(target.size(), 2u);
    EXPECT_EQ(target.front(), first);
    EXPECT_EQ(TestShape::alive, 5);

    // A source that shares shapes with the target is copied before they go.
    ShapeList merged;
    // merged borrows five pointers, two from target and three from source. Four of them can be
    // copied, hence the size of 4. The assignment deletes the two borrowed from target, so merged
    // must not be followed or cleared afterwards.
    merged.Append(target);
    merged.Append(source);
    target = merged;
    EXPECT_EQ(target.size(), 4u);
    EXPECT_EQ(IdOf(target.front()), 1);

    target.Clear();
    source.Clear();
    EXPECT_EQ(TestShape::alive, 0);
}

TEST(ShapeList, ListsNeverDeleteTheirShapesUnlessAsked)
{
    TestShape* kept = new TestShape(1);
    {
        ShapeList list;
        list.Add(kept);
        ShapeList shallow(list); // a copy shares the pointers
        EXPECT_EQ(shallow.front(), kept);
    }
    EXPECT_EQ(TestShape::alive, 1);

    ShapeList list;
    list.Add(kept);
    list.Add(new TestShape(2));
    // Deletes the shapes but keeps the entries as nulls, so the size stays 2 until Clear removes
    // them. Code that walks the list in between has to expect null.
    list.DeleteAll();
    EXPECT_EQ(TestShape::alive, 0);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(list.front(), nullptr);
    list.Clear();
    EXPECT_TRUE(list.empty());
}

TEST(Shape, SavedKindsWriteTheObjectHead)
{
    XmlDoc doc;
    doc.CreateRoot("name");
    TestShape shape;
    shape.orientNumber = 3;
    XmlElement object = shape.SaveXml(doc);
    ASSERT_TRUE(object.IsValid());
    shape.points = {At(1.5, -2)};
    // Passing the element returned by the save nests the point in that object, after orientNumber.
    shape.points.front().SaveXml(doc, object);
    TestShape().SaveXml(doc);

    // The type is an attribute of the opening line, orientNumber the first
    // child, the kind's fields after it, each object appended under the root.
    EXPECT_EQ(doc.ToString(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n"
              "<name>\n"
              "<Object type=\"TestShape\">\n"
              "<orientNumber>3</orientNumber>\n"
              "<DimPoint>\n"
              "<x>1.5</x>\n<y>-2</y>\n<z>0</z>\n"
              "<nodeNumber>-1000</nodeNumber>\n<page1>-1000</page1>\n<page2>-1000</page2>\n"
              "</DimPoint>\n"
              "</Object>\n"
              "<Object type=\"TestShape\">\n"
              "<orientNumber>1</orientNumber>\n"
              "</Object>\n"
              "</name>\n");

    // The reader finds both objects with their kinds.
    doc.LoadString(doc.ToString());
    const std::vector<XmlRange> objects = doc.FindChildren(doc.GetRoot(), "Object");
    // Only the two objects directly under the root are found, not the DimPoint nested in the
    // first.
    ASSERT_EQ(objects.size(), 2u);
    std::string type;
    EXPECT_TRUE(doc.GetAttribute(objects[0], "type", type));
    EXPECT_EQ(type, "TestShape");
    double orient = 0;
    EXPECT_TRUE(doc.GetDouble(objects[0], "orientNumber", orient));
    EXPECT_EQ(orient, 3);
}
