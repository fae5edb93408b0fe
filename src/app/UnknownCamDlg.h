#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QPushButton;

// "Выбор новой камеры" (dialog 261): a project names a camera the database does
// not hold, and the user picks one of the database's cameras, make, model and
// number, before the load goes on. Modal; any end but OK ends the program (the
// caller's business). The controls carry their resource ids as object names.
class UnknownCamDlg : public QDialog
{
    Q_OBJECT
public:
    explicit UnknownCamDlg(QWidget* parent = nullptr);

    void OnInitDialog();
    void OnSelchangeMake();
    void OnSelchangeModel();
    void OnOK();

    std::string browseMake;
    std::string browseModel;
    std::string browseNumber;

    static constexpr const char* kAskCamera = "Укажите параметры камеры";

private:
    // The values from the lists (the dialog's data exchange).
    void TakeValues();

    QComboBox* makeList_ = nullptr;       // 10484
    QComboBox* modelList_ = nullptr;      // 10485
    QComboBox* numberList_ = nullptr;     // 10486
    QPushButton* viewDatabase_ = nullptr; // 10482
    QPushButton* ok_ = nullptr;           // 10487
};
