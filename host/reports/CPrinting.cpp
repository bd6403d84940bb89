// A print job on a QPrinter: the print library's work, and the tests' without its dialog.
#include "CPrinting.h"

#include <QPageSize>
#include <QPrinter>

namespace CPrinting {

void PreparePrinter(QPrinter& printer, const CPrintJob& job) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(job.title);
  // Left alone, Qt offers the home folder and cuts the title at its last dot, dropping the end date's year.
  printer.setOutputFileName(job.outputFile);
  // Naming a file chose PDF; where a printer exists, it stays the first choice.
  printer.setOutputFormat(QPrinter::NativeFormat);
}

int PrintOn(QPrinter& printer, const CPrintJob& job) {
  printer.setResolution(job.resolution);
  printer.setPageMargins(job.marginsMm, QPageLayout::Millimeter);
  printer.setDocName(job.title);
  printer.setCreator("Talvero");
  return job.paint ? job.paint(printer) : 0;
}

}  // namespace CPrinting
