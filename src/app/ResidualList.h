#pragma once

#include "photogrammetry/NodeErrorReport.h"

#include <vector>

class QString;
class QTreeWidget;

// The residual list shared by the node-error dialog, the vertical-object page
// and the focus dialog: a report list (platform/ReportList.h) with a column
// "№" of 0.18 and a value column of 0.8 times the client width (whole pixels).
void SetUpResidualList(QTreeWidget* list, const QString& valueTitle);
// Deletes the rows and adds one per residual row.
void FillResidualList(QTreeWidget* list, const std::vector<ResidualRow>& rows);
