#pragma once

#include "app/ProgressDlg.h"

class QProgressBar;

// "Сохранение файла" (dialog 219): the project save's progress, one bar step
// per stream written.
class SaveProcDlg : public ProgressDlg
{
    Q_OBJECT
public:
    explicit SaveProcDlg(QWidget* parent = nullptr);

    QProgressBar* Bar() const { return bar_; }

private:
    QProgressBar* bar_ = nullptr; // 10325
};
