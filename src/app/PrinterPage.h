#pragma once

#include <string>

class QPrinter;

// What the print sequences need of a printer. They measure the page in
// hundredths of an inch, the printer unit the system was drawn for: the
// printable area in whole millimetres (HORZSIZE, VERTSIZE), the device origin
// at its top-left corner, and the device pixels of one unit for the graphics'
// page scale.
struct PrinterPage
{
    int widthMm = 0;  // printable width, truncated
    int heightMm = 0; // printable height, truncated
    double devicePerUnit = 1.0;

    static PrinterPage Of(const QPrinter& printer);
};

// Whether the printer has something to print on: a named printer for native
// output, a file name for file output. Qt gives a machine without printers a
// file printer without a name.
bool PrinterReady(const QPrinter& printer);

// The file of one of several jobs written through one chosen name: "-1",
// "-2", ... before the extension ("plan.pdf", 2 -> "plan-2.pdf"; a name
// without an extension gets the suffix at its end).
std::string JobFileName(const std::string& chosen, int job);
