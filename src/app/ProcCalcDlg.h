#pragma once

#include "app/ProgressDlg.h"

// "Расчет" (dialog 200): shown while every measuring object is fitted.
class ProcCalcDlg : public ProgressDlg
{
    Q_OBJECT
public:
    explicit ProcCalcDlg(QWidget* parent = nullptr);
};
