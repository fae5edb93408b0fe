#pragma once

#include "platform/ReportList.h"

class MapNodeDlg;

// The stereo point list's list: its rows alternate a tint and the plain
// background from the first row, and a doubtful value is drawn red - a gap
// ("погр.", column 4) of more than 0.1 either way, a base ratio ("база",
// column 3) under 0.15 - judged on the values its dialog collected last.
class CMyListCtrl : public ReportList
{
    Q_OBJECT
public:
    CMyListCtrl(const MapNodeDlg& dialog, QWidget* parent);

    QColor CellTextColor(int row, int column) const override;

    static inline const QColor kTint{253, 241, 249};
    static inline const QColor kDoubtful{255, 0, 0};

private:
    const MapNodeDlg& dialog_;
};
