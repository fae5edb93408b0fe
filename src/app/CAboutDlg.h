#pragma once

#include <QDialog>

// The about box (dialog 100), shown modally: the version text in the static
// control 10377 and an OK button.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    static constexpr const char* kVersionText = "Vistrab - 1.0.0.5";
};
