/*
 * Measures a printer's page, tells whether it can print, and names the output files of separate
 * jobs. None of it keeps state.
 */
#include "app/PrinterPage.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

PrinterPage PrinterPage::Of(const QPrinter& printer)
{
    PrinterPage page;
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    page.widthMm = static_cast<int>(std::floor(printable.width()));
    page.heightMm = static_cast<int>(std::floor(printable.height()));
    // The resolution is in dots per inch, so 600 dpi gives 6.0 device pixels per hundredth of an
    // inch.
    page.devicePerUnit = printer.resolution() / 100.0;
    return page;
}

bool PrinterReady(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return !printer.outputFileName().isEmpty();
    return !printer.printerName().isEmpty() && !QPrinterInfo::printerInfo(printer.printerName()).isNull();
}

std::string JobFileName(const std::string& chosen, int job)
{
    const std::string suffix = "-" + std::to_string(job);
    const std::size_t slash = chosen.find_last_of('/');
    const std::size_t dot = chosen.find_last_of('.');
    // A dot in a folder name ("a.b/plan") or one that begins the file name (".plan") starts no
    // extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1
        || (slash == std::string::npos && dot == 0))
        return chosen + suffix;
    return chosen.substr(0, dot) + suffix + chosen.substr(dot);
}
