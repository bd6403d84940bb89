// Printing a report and saving it as a PDF, with the dialogs a therapist answers on the way.
#include "CReportCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "CTrainingReport.h"

namespace CReportCommands {

QString OfferedFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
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
  if (report.Print(printer) > 0) return true;
  QMessageBox::warning(parent, "Drukuj", "Nie udało się wydrukować raportu. Sprawdź, czy drukarka jest dostępna.");
  return false;
}

std::optional<QString> SavePdf(QWidget* parent, const CTrainingReport& report) {
  QString path = QFileDialog::getSaveFileName(
      parent, "Zapisz jako PDF", QDir(OfferedFolder()).filePath(report.FileName()), "Dokumenty PDF (*.pdf)");
  if (path.isEmpty()) return std::nullopt;
  if (!path.endsWith(".pdf", Qt::CaseInsensitive)) path += ".pdf";
  QString error;
  if (!report.WritePdf(path, &error)) {
    QMessageBox::warning(parent, "Zapisz jako PDF", error);
    return std::nullopt;
  }
  return path;
}

}  // namespace CReportCommands
