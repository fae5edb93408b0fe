#pragma once

#include <QColor>
#include <QString>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <vector>

class QMouseEvent;

// One column of a report list: its title and its width as a fraction of the
// list's client width.
struct ReportColumn
{
    QString title;
    double fraction = 0.0;
};

// The report styles of the program's lists on any tree widget: no tree lines,
// one row at a time selected across the whole row, headers that the user can
// drag to another place but that never sort.
void SetUpReportList(QTreeWidget& list);
// The columns, left-aligned, each as wide as its fraction of the list's client
// width at this moment, truncated to whole pixels (the widths are not
// recomputed when the list is resized later).
void SetReportColumns(QTreeWidget& list, const std::vector<ReportColumn>& columns);

// The list of the dialogs that show rows of texts: the report styles above,
// rows addressed by index as the dialogs number them, a text colour that each
// cell is asked for whenever it is drawn (so colours follow the values behind
// the rows without refilling them), and optionally a tint on the rows of even
// index (0, 2, ...), the others keeping the list's own background.
class ReportList : public QTreeWidget
{
    Q_OBJECT
public:
    explicit ReportList(QWidget* parent = nullptr);

    void SetColumns(const std::vector<ReportColumn>& columns) { SetReportColumns(*this, columns); }

    int RowCount() const { return topLevelItemCount(); }
    // A row at the end whose column 0 holds the text; its index.
    int AddRow(const std::string& firstColumn);
    void DeleteAllRows() { clear(); }
    // Nothing for a row or column that is not there.
    void SetText(int row, int column, const std::string& text);
    // Empty for a cell that is not there.
    std::string Text(int row, int column) const;
    // The selected row, or -1.
    int SelectedRow() const;

    void SetRowTint(std::optional<QColor> tint) { rowTint_ = tint; }

    // The colours a cell is drawn with. By default the palette's text colour,
    // and the tint on an even row, else the list's own background.
    virtual QColor CellTextColor(int row, int column) const;
    virtual QColor CellBackgroundColor(int row, int column) const;

signals:
    // A left click in the list, on a row or beside the rows.
    void listClicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::optional<QColor> rowTint_;
};
