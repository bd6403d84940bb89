// The print library talvero opens at the first print: the print dialog, then the pages through CPrinting.
#include <QPrintDialog>
#include <QPrinter>

#include "CPrinting.h"

extern "C" Q_DECL_EXPORT int TalveroPrintWithDialog(QWidget* parent, CPrintJob& job) {
  QPrinter printer(QPrinter::HighResolution);
  CPrinting::PreparePrinter(printer, job);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle("Drukuj – " + job.title);
  if (dialog.exec() != QDialog::Accepted) return 0;
  if (printer.outputFormat() == QPrinter::PdfFormat) job.printedToFile = printer.outputFileName();
  return CPrinting::PrintOn(printer, job) > 0 ? 1 : -1;
}
