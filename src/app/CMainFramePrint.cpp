// The frame's printing: the print dialog's command and the print jobs of the
// views.
#include "app/CMainFrame.h"

#include "app/Bmp1View.h"
#include "app/Bmp2View.h"
#include "app/CPraxaApp.h"
#include "app/MyPrintDlg.h"
#include "app/PlanView.h"
#include "app/PrinterPage.h"
#include "model/BmpRect.h"
#include "model/Manag.h"
#include "platform/UserService.h"

#include <QPrinter>

namespace
{
// A photograph is loaded when the left view, or else the right one, shows a
// photograph with a picture.
bool PhotoShown(const CMainFrame& frame)
{
    for (ShellView side : {ShellView::Left, ShellView::Right})
        if (Manag* photo = frame.ViewManag(side); photo && photo->Photo().HasImage())
            return true;
    return false;
}
} // namespace

void CMainFrame::OnPrint()
{
    if (!PhotoShown(*this))
    {
        ShowMessage("Файл пуст");
        return;
    }
    if (myPrintDlg)
    {
        CloseTools(false);
        return;
    }
    CloseTools(false);
    ApplyDefaultLayout();
    myPrintDlg = new MyPrintDlg(*this);
    myPrintDlg->show();
}

void CMainFrame::PrintSelectedViews()
{
    const bool chosen[3] = {projectData.bPrintLeft != 0, projectData.bPrintRight != 0, projectData.bPrintPlan != 0};
    CloseTools(false);
    ApplyDefaultLayout();
    if (!chosen[0] && !chosen[1] && !chosen[2])
        return;
    CPraxaApp* app = CPraxaApp::Instance();
    if (!app)
        return;
    QPrinter& printer = app->Printer();
    if (!PrinterReady(printer))
    {
        ShowMessage("Не найден принтер по умолчанию.");
        return;
    }
    // A printer that writes a file gives each job a file of its own, numbered
    // in job order; the name chosen in the set-up stays for the next print.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    const std::string chosenFile = printer.outputFileName().toStdString();
    DrawingView* views[3] = {View(ShellView::Left), View(ShellView::Right), View(ShellView::Plan)};
    int job = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (!chosen[i] || !views[i])
            continue;
        // Only a view with something to print makes a job and takes a number.
        const std::string file = toFile ? JobFileName(chosenFile, job + 1) : std::string();
        if (views[i]->PrintJob(printer, file))
            ++job;
    }
    if (toFile)
        printer.setOutputFileName(QString::fromStdString(chosenFile));
}
