// Printing a report and saving it as a PDF, with the dialogs a therapist answers on the way.
#pragma once

#include <QString>
#include <optional>

class CTrainingReport;
class QPrinter;
class QWidget;

namespace CReportCommands {

// Where reports are offered: the folder one was last saved in, else the Documents folder, else home.
QString OfferedFolder();
// Puts the practice's and the therapist's names from "Ustawienia programu" on the report.
void SignWithProgramNames(CTrainingReport& report);
// A4, the report's title as the job's name, and for "print to file" the report's own file name in OfferedFolder.
void PreparePrinter(QPrinter& printer, const CTrainingReport& report);

// The print dialog, on A4 unless the therapist chooses another paper; false when cancelled or failed.
bool Print(QWidget* parent, const CTrainingReport& report);
// Asks where to save, offering OfferedFolder(); the file written, none when cancelled or failed.
std::optional<QString> SavePdf(QWidget* parent, const CTrainingReport& report);

}  // namespace CReportCommands
