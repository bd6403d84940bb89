// Printing a report and saving it as a PDF, with the dialogs a therapist answers on the way.
#pragma once

#include <QString>
#include <optional>

#include "CPrintJob.h"

class CTrainingReport;
class QWidget;

namespace CReportCommands {

// Where reports are offered: the folder one was last saved in, else the Documents folder, else home.
QString OfferedFolder();
// Puts the practice's and the therapist's names from "Ustawienia programu" on the report.
void SignWithProgramNames(CTrainingReport& report);
// The report's print job, offering for "print to file" the report's own file name in OfferedFolder.
CPrintJob PrintJobFor(const CTrainingReport& report);
// The print library's function, the library opened from the folder at the first call and kept; none, with the
// reason in error, when it cannot be opened.
CPrintWithDialog* PrintLibrary(const QString& folder, QString* error);

// The print dialog, on A4 unless the therapist chooses another paper; false when cancelled or failed.
bool Print(QWidget* parent, const CTrainingReport& report);
// Asks where to save, offering OfferedFolder(); the file written, none when cancelled or failed.
std::optional<QString> SavePdf(QWidget* parent, const CTrainingReport& report);

}  // namespace CReportCommands
