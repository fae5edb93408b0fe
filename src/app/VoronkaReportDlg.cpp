#include "app/VoronkaReportDlg.h"

#include "app/DialogUnits.h"
#include "platform/UserService.h"

#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

VoronkaReportDlg::VoronkaReportDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName("162");
    setWindowTitle(QString::fromUtf8("Отчет"));
    resize(DialogRect(0, 0, 456, 377).size());

    browser_ = new QTextBrowser(this);
    browser_->setObjectName("10183");
    browser_->setGeometry(DialogRect(0, 0, 456, 352));
    // The page's links are the user's to follow in the desktop's browser,
    // which the report was opened in; here it only shows and prints.
    browser_->setOpenLinks(false);
    print_ = new QPushButton(QString::fromUtf8("Печать"), this);
    print_->setObjectName("1007");
    print_->setAutoDefault(false);
    print_->setGeometry(DialogRect(164, 356, 68, 16));
    close_ = new QPushButton(QString::fromUtf8("Закрыть"), this);
    close_->setObjectName("2");
    close_->setAutoDefault(false);
    close_->setGeometry(DialogRect(350, 356, 52, 16));

    connect(print_, &QPushButton::clicked, this, [this] { OnPrint(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

int VoronkaReportDlg::ShowReport(const std::string& path)
{
    reportPath = path;
    OnInitDialog();
    return exec();
}

bool VoronkaReportDlg::OnInitDialog()
{
    // QTextBrowser decodes the bytes by the page's meta charset
    // (windows-1251) and loads the sketch from its file URL.
    browser_->setSource(QUrl::fromLocalFile(QString::fromStdString(reportPath)));
    return true;
}

void VoronkaReportDlg::OnPrint()
{
    print_->setEnabled(false);
    QPrinter printer(QPrinter::HighResolution);
    if (AskPrinter(printer))
        browser_->document()->print(&printer);
    print_->setEnabled(true);
}
