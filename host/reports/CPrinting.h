// A print job on a QPrinter: the print library's work, and the tests' without its dialog.
#pragma once

#include "CPrintJob.h"

class QPrinter;

namespace CPrinting {

// A4, the job's title as its name, and for "print to file" the job's file; a printer, where one exists, stays the
// first choice.
void PreparePrinter(QPrinter& printer, const CPrintJob& job);
// Paints the job onto the printer the dialog has set up; the number of pages, 0 when it could not print.
int PrintOn(QPrinter& printer, const CPrintJob& job);

}  // namespace CPrinting
