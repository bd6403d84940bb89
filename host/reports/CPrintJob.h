// A report's print job as the program hands it to its print library, the one part of the program that links Qt's
// printing: opened at the first print, so a start does not map and relocate Qt PrintSupport.
#pragma once

#include <QMarginsF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

struct CPrintJob {
  QString title;        // the job's name; the dialog's title says "Drukuj – " and the title
  QString outputFile;   // offered for printing to a file
  int resolution = 96;  // dots per inch the pages are laid out in
  QMarginsF marginsMm;
  std::function<int(QPagedPaintDevice&)> paint;  // the pages painted, 0 when none could be
  QString printedToFile;                         // set by the library when the therapist chose to print to a file
};

// The library's one function: the print dialog on A4, then the pages. 1 printed, 0 cancelled, -1 failed.
using CPrintWithDialog = int(QWidget* parent, CPrintJob& job);
inline constexpr char kPrintLibraryFile[] = "talvero-print.so";  // beside the program; not lib*.so, not a module
inline constexpr char kPrintWithDialog[] = "TalveroPrintWithDialog";
