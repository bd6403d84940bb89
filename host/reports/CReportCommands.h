// Printing a report and saving it as a PDF, with the dialogs a therapist answers on the way.
#pragma once

#include <QString>
#include <optional>

class CTrainingReport;
class QPrinter;
class QWidget;

namespace CReportCommands {

// Where files for the patient's documentation are offered: the Documents folder, else home when it is missing.
QString OfferedFolder();
// A4, the report's title as the job's name, and for "print to file" the report's own file name in OfferedFolder.
void PreparePrinter(QPrinter& printer, const CTrainingReport& report);

// The print dialog, on A4 unless the therapist chooses another paper; false when cancelled or failed.
bool Print(QWidget* parent, const CTrainingReport& report);
// Asks where to save, offering the Documents folder; the file written, none when cancelled or failed.
std::optional<QString> SavePdf(QWidget* parent, const CTrainingReport& report);

}  // namespace CReportCommands
