/*
 * Checks the list's column widths, row access, selection and painting on a real widget. The
 * fixture shows a list with four columns and three rows, and the painting test grabs the viewport
 * as an image and measures how much of a cell has a given colour. A separate test sets the columns
 * of a list that is never shown, where the widths must come from the list's own size.
 */
#include "platform/ReportList.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace
{
// A list whose cell (1, 2) is drawn red, as a doubtful value is.
class RedCellList : public ReportList
{
public:
    QColor CellTextColor(int row, int column) const override
    {
        return row == 1 && column == 2 ? QColor(255, 0, 0) : ReportList::CellTextColor(row, column);
    }
};

struct ReportListTest : ::testing::Test
{
    // The window is exposed before the columns are set, because their widths are taken from the
    // viewport, which gets its final size only when laid out. Column 3 is left without text, so
    // the tint test has a cell of plain background.
    ReportListTest()
    {
        list.resize(320, 240);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
        list.SetColumns({{"№", 0.06}, {"Файл снимка", 0.66}, {"Ориентир", 0.14}, {"Сит.точки", 0.14}});
        for (int row = 0; row < 3; ++row)
        {
            list.AddRow(std::to_string(row + 1));
            list.SetText(row, 1, "WWWWWWWWWW");
            list.SetText(row, 2, "WWWW");
        }
    }

    // The share of a cell's pixels that are near a colour.
    double ShareOf(const QImage& image, const QRect& cell, const QColor& colour) const
    {
        int near = 0, all = 0;
        // Clipping to the image keeps each pixel read in range; a cell wholly outside gives an
        // empty box, no pixels and a share of 0.
        const QRect box = cell.intersected(image.rect());
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x, ++all)
            {
                const QColor c = image.pixelColor(x, y);
                // A channel may differ by at most 5. White still does not pass for the tint (253,
                // 241, 249), as its green is 14 away.
                if (std::abs(c.red() - colour.red()) < 6 && std::abs(c.green() - colour.green()) < 6
                    && std::abs(c.blue() - colour.blue()) < 6)
                    ++near;
            }
        return all ? static_cast<double>(near) / all : 0.0;
    }

    RedCellList list;
};
} // namespace

TEST_F(ReportListTest, ColumnsTakeTheirFractionOfTheClientWidthTruncated)
{
    const int width = list.viewport()->width();
    // The same fractions as in the fixture. In a viewport 318 wide, 0.66 gives 209.88 and so 209
    // pixels, and 0.14 gives 44.52 and so 44: cut off, not rounded.
    const double fractions[] = {0.06, 0.66, 0.14, 0.14};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(list.columnWidth(column), static_cast<int>(width * fractions[column])) << column;
    EXPECT_EQ(list.headerItem()->text(1).toStdString(), "Файл снимка");
    EXPECT_TRUE(list.header()->sectionsMovable());
    EXPECT_FALSE(list.header()->sectionsClickable());
    EXPECT_FALSE(list.isSortingEnabled());
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(ReportListTest, RowsAreAddressedByIndexAndOneIsSelectedAtATime)
{
    EXPECT_EQ(list.RowCount(), 3);
    EXPECT_EQ(list.Text(2, 0), "3");
    // Reading a row that does not exist gives an empty string, and a selected row of -1 means that
    // none is selected.
    EXPECT_EQ(list.Text(7, 0), "");
    list.SetText(7, 0, "x"); // no such row: nothing
    list.SetText(0, 9, "x"); // no such column: nothing
    EXPECT_EQ(list.SelectedRow(), -1);

    QSignalSpy clicked(&list, &ReportList::listClicked);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(1)).center());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.topLevelItem(2)).center());
    EXPECT_EQ(list.SelectedRow(), 2);
    // A tree widget's selection counts whole rows, so 1 shows that the second click replaced the
    // first row instead of adding to it.
    EXPECT_EQ(list.selectedItems().size(), 1);
    // A click beside the rows is a click in the list as well.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, QPoint(5, list.viewport()->height() - 5));
    // Two clicks on rows and one on the blank space below them.
    EXPECT_EQ(clicked.count(), 3);

    list.DeleteAllRows();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.SelectedRow(), -1);
}

TEST_F(ReportListTest, EvenRowsFromTheFirstAreTintedAndEachCellIsDrawnInItsOwnColour)
{
    const QColor tint(253, 241, 249);
    list.SetRowTint(tint);
    const QImage picture = list.viewport()->grab().toImage();
    // The item's rectangle gives only the row's top and height here; the left edge and width come
    // from the header, so the result is one cell in viewport coordinates, the same as those of the
    // grabbed picture.
    auto cell = [&](int row, int column)
    {
        const QRect rowRect = list.visualItemRect(list.topLevelItem(row));
        return QRect(list.header()->sectionViewportPosition(column), rowRect.top(), list.columnWidth(column),
                     rowRect.height());
    };
    for (int row = 0; row < 3; ++row)
    {
        // Rows 0 and 2 must be tinted almost throughout and row 1 hardly at all.
        const double share = ShareOf(picture, cell(row, 3), tint);
        if (row % 2 == 0)
            EXPECT_GT(share, 0.9) << row;
        else
            EXPECT_LT(share, 0.1) << row;
    }
    const QColor red(255, 0, 0);
    // Letters cover little of a cell, so a small share of red is enough. The cell with the same
    // text one row up and the cell to the left must have none, which shows that the colour is
    // asked for by both row and column.
    EXPECT_GT(ShareOf(picture, cell(1, 2), red), 0.02);
    EXPECT_EQ(ShareOf(picture, cell(0, 2), red), 0.0);
    EXPECT_EQ(ShareOf(picture, cell(1, 1), red), 0.0);
}

// A dialog fills its list before it is first shown: the widths come from the
// list's size then, not from a viewport that has not been laid out yet.
TEST(ReportListHiddenTest, ColumnsSetBeforeTheListIsShownTakeItsInsideWidth)
{
    ReportList list;
    list.resize(301, 200);
    list.SetColumns({{"№", 0.12}, {"лев.", 0.18}, {"прав.", 0.20}, {"база", 0.25}, {"погр.", 0.25}});
    // The inside width leaves out the frame and is known without a layout. If it is 299, the
    // fraction 0.12 gives 35.88, so 35 pixels, and 0.25 gives 74.75, so 74.
    const int inside = list.contentsRect().width();
    ASSERT_GT(inside, 250);
    EXPECT_EQ(list.columnWidth(0), static_cast<int>(inside * 0.12));
    EXPECT_EQ(list.columnWidth(4), static_cast<int>(inside * 0.25));
}
