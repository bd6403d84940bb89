// Printing a report and saving it as a PDF, with the dialogs a therapist answers on the way.
#include "CReportCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "CDataPaths.h"
#include "CLastFolder.h"
#include "CProgramSettings.h"
#include "CTrainingReport.h"

namespace CReportCommands {

QString OfferedFolder() { return CLastFolder::For(CLastFolder::kReports); }

void SignWithProgramNames(CTrainingReport& report) {
  const CProgramSettings program = CProgramSettings::Load(CDataPaths::SettingsPath());
  report.SetAuthors(program.practice, program.therapist);
}

void PreparePrinter(QPrinter& printer, const CTrainingReport& report) {
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(report.Title());
  // Left alone, Qt offers the home folder and cuts the title at its last dot, dropping the end date's year.
  printer.setOutputFileName(QDir(OfferedFolder()).filePath(report.FileName()));
  // Naming a file chose PDF; where a printer exists, it stays the first choice.
  printer.setOutputFormat(QPrinter::NativeFormat);
}

bool Print(QWidget* parent, const CTrainingReport& report) {
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer, report);
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle("Drukuj – " + report.Title());
  if (dialog.exec() != QDialog::Accepted) return false;
  if (printer.outputFormat() == QPrinter::PdfFormat)
    CLastFolder::Remember(CLastFolder::kReports, printer.outputFileName());
  if (report.Print(printer) > 0) return true;
  QMessageBox::warning(parent, "Drukuj", "Nie udało się wydrukować raportu. Sprawdź, czy drukarka jest dostępna.");
  return false;
}

std::optional<QString> SavePdf(QWidget* parent, const CTrainingReport& report) {
  QString path = QFileDialog::getSaveFileName(
      parent, "Zapisz jako PDF", QDir(OfferedFolder()).filePath(report.FileName()), "Dokumenty PDF (*.pdf)");
  if (path.isEmpty()) return std::nullopt;
  CLastFolder::Remember(CLastFolder::kReports, path);
  if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
  QString error;
  if (!report.WritePdf(path, &error)) {
    QMessageBox::warning(parent, "Zapisz jako PDF", error);
    return std::nullopt;
  }
  return path;
}

}  // namespace CReportCommands
