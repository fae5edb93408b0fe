#pragma once

#include <QDialog>

#include <string>

class QPushButton;
class QTextBrowser;

// "Отчет" (dialog 162): the crater report page shown as the file holds it
// (windows-1251, its sketch by file URL), with "Печать" and "Закрыть". Modal.
// The controls carry their resource ids as object names.
class VoronkaReportDlg : public QDialog
{
    Q_OBJECT
public:
    explicit VoronkaReportDlg(QWidget* parent = nullptr);

    // Shows the page at the path until "Закрыть".
    int ShowReport(const std::string& path);

    // The page from reportPath.
    bool OnInitDialog();
    // The print dialog of the user service, then the page printed on the
    // printer chosen; the button is disabled until it is done.
    void OnPrint();

    QTextBrowser* Browser() const { return browser_; }

    std::string reportPath;

private:
    QTextBrowser* browser_ = nullptr; // 10183
    QPushButton* print_ = nullptr;    // 1007
    QPushButton* close_ = nullptr;    // 2
};
