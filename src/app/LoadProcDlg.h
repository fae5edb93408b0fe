#pragma once

#include "app/ProgressDlg.h"

class QProgressBar;

// "Загрузка снимков" (dialog 250): the photograph loading's progress, driven
// and deleted by the photo-loading dialog.
class LoadProcDlg : public ProgressDlg
{
    Q_OBJECT
public:
    explicit LoadProcDlg(QWidget* parent = nullptr);

    QProgressBar* Bar() const { return bar_; }

private:
    QProgressBar* bar_ = nullptr; // 10411
};
