/*
 * Shapes a tree widget into a flat table of text rows whose cells are coloured while they are
 * drawn. The ReportList constructor applies the shared report styles and installs a delegate,
 * which asks the list for both colours of a top-level cell at every paint. A derived list can
 * therefore override the colour methods and needs only a repaint when its values change. Columns
 * are set separately, and should be in place before SetText, which ignores columns beyond the
 * current count.
 */
#include "platform/ReportList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace
{
// Draws each cell in the colours its list answers for it at that moment.
class ReportCellDelegate : public QStyledItemDelegate
{
public:
    // The list is also the Qt parent, so it owns the delegate and the reference stays valid.
    explicit ReportCellDelegate(ReportList& list) : QStyledItemDelegate(&list), list_(list) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first, as it fills the option from the model and could overwrite the
        // colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // Row numbers of nested items count within their parent, so these items keep the default
        // colours.
        const int row = index.parent().isValid() ? -1 : index.row();
        if (row < 0)
            return;
        const QColor text = list_.CellTextColor(row, index.column());
        option->palette.setColor(QPalette::Text, text);
        option->palette.setColor(QPalette::WindowText, text);
        option->backgroundBrush = list_.CellBackgroundColor(row, index.column());
    }

private:
    ReportList& list_;
};
} // namespace

void SetUpReportList(QTreeWidget& list)
{
    list.setRootIsDecorated(false);
    list.setItemsExpandable(false);
    list.setUniformRowHeights(true);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without sorting, a row keeps the index that AddRow returned as long as rows are only
    // appended.
    list.setSortingEnabled(false);
    QHeaderView* header = list.header();
    header->setSectionsMovable(true);
    header->setSectionsClickable(false);
    header->setSortIndicatorShown(false);
    header->setStretchLastSection(false);
    // A column may be as narrow as its fraction makes it.
    header->setMinimumSectionSize(1);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// A client width of 333 with fractions 0.5 and 0.5 gives two columns of 166 pixels and leaves one
// free.
void SetReportColumns(QTreeWidget& list, const std::vector<ReportColumn>& columns)
{
    QStringList titles;
    for (const ReportColumn& column : columns)
        titles << column.title;
    list.setColumnCount(static_cast<int>(columns.size()));
    list.setHeaderLabels(titles);
    // A list not shown yet has its size but not yet its viewport's: the
    // client area is then the inside of its frame.
    const int width = list.isVisible() ? list.viewport()->width() : list.contentsRect().width();
    for (std::size_t i = 0; i < columns.size(); ++i)
        list.setColumnWidth(static_cast<int>(i), static_cast<int>(width * columns[i].fraction));
}

ReportList::ReportList(QWidget* parent) : QTreeWidget(parent)
{
    SetUpReportList(*this);
    setItemDelegate(new ReportCellDelegate(*this));
}

int ReportList::AddRow(const std::string& firstColumn)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(firstColumn));
    return indexOfTopLevelItem(item);
}

void ReportList::SetText(int row, int column, const std::string& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row); item && column >= 0 && column < columnCount())
        item->setText(column, QString::fromStdString(text));
}

std::string ReportList::Text(int row, int column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column).toStdString() : std::string();
}

int ReportList::SelectedRow() const
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        if (topLevelItem(row)->isSelected())
            return row;
    return -1;
}

QColor ReportList::CellTextColor(int /*row*/, int /*column*/) const { return palette().color(QPalette::Text); }

QColor ReportList::CellBackgroundColor(int row, int /*column*/) const
{
    if (rowTint_ && row % 2 == 0)
        return *rowTint_;
    return palette().color(QPalette::Base);
}

void ReportList::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt finishes its own handling first, so a slot that calls SelectedRow sees the state after
    // the click.
    QTreeWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listClicked();
}
