/*
 * Sets up and fills a two-column list; filling replaces the earlier rows.
 */
#include "app/ResidualList.h"

#include "platform/ReportList.h"

#include <QString>
#include <QTreeWidget>

void SetUpResidualList(QTreeWidget* list, const QString& valueTitle)
{
    SetUpReportList(*list);
    SetReportColumns(*list, {{QString::fromUtf8("№"), 0.18}, {valueTitle, 0.8}});
}

void FillResidualList(QTreeWidget* list, const std::vector<ResidualRow>& rows)
{
    list->clear();
    // Each item joins the list through its parent argument, and the list owns it.
    for (const ResidualRow& row : rows)
        new QTreeWidgetItem(list, {QString::fromStdString(row.ordinal), QString::fromStdString(row.value)});
}
