/*
 * Picks a cell's text colour from the vectors the dialog holds at that moment; nothing is cached
 * here.
 */
#include "app/CMyListCtrl.h"

#include "app/MapNodeDlg.h"

#include <cmath>

CMyListCtrl::CMyListCtrl(const MapNodeDlg& dialog, QWidget* parent) : ReportList(parent), dialog_(dialog)
{
    SetRowTint(kTint);
}

QColor CMyListCtrl::CellTextColor(int row, int column) const
{
    const std::vector<double>& errors = dialog_.errors;
    const std::vector<double>& bases = dialog_.bases;
    const auto r = static_cast<std::size_t>(row);
    if (row >= 0 && errors.size() > r)
    {
        if (column == 4 && std::fabs(errors[r]) > 0.1)
            return kDoubtful;
        // The length of bases is checked separately, so a row beyond its end stays black.
        if (column == 3 && r < bases.size() && bases[r] < 0.15)
            return kDoubtful;
    }
    return QColor(0, 0, 0);
}
