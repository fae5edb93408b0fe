#include "app/ResidualList.h"

#include <QHeaderView>
#include <QString>
#include <QTreeWidget>

void SetUpResidualList(QTreeWidget* list, const QString& valueTitle)
{
    list->setRootIsDecorated(false);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->header()->setSectionsMovable(true);
    list->header()->setStretchLastSection(false);
    list->setColumnCount(2);
    list->setHeaderLabels({QString::fromUtf8("№"), valueTitle});
    const int width = list->viewport()->width();
    list->setColumnWidth(0, static_cast<int>(width * 0.18));
    list->setColumnWidth(1, static_cast<int>(width * 0.8));
}

void FillResidualList(QTreeWidget* list, const std::vector<ResidualRow>& rows)
{
    list->clear();
    for (const ResidualRow& row : rows)
        new QTreeWidgetItem(list, {QString::fromStdString(row.ordinal), QString::fromStdString(row.value)});
}
