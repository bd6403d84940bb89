// Printing a report and saving it as a PDF, with the dialogs a therapist answers on the way.
#pragma once

#include <QString>
#include <optional>

class CTrainingReport;
class QWidget;

namespace CReportCommands {

// The print dialog, on A4 unless the therapist chooses another paper; false when cancelled or failed.
bool Print(QWidget* parent, const CTrainingReport& report);
// Asks where to save, offering the Documents folder; the file written, none when cancelled or failed.
std::optional<QString> SavePdf(QWidget* parent, const CTrainingReport& report);

}  // namespace CReportCommands
