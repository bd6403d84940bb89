// Printing a report and saving it as a PDF, with the dialogs a therapist answers on the way.
#include "CReportCommands.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include "CTrainingReport.h"

namespace CReportCommands {

bool Print(QWidget* parent, const CTrainingReport& report) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setDocName(report.Title());
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle("Drukuj – " + report.Title());
  if (dialog.exec() != QDialog::Accepted) return false;
  if (report.Print(printer) > 0) return true;
  QMessageBox::warning(parent, "Drukuj", "Nie udało się wydrukować raportu. Sprawdź, czy drukarka jest dostępna.");
  return false;
}

std::optional<QString> SavePdf(QWidget* parent, const CTrainingReport& report) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QString path = QFileDialog::getSaveFileName(parent, "Zapisz jako PDF", folder + "/" + report.FileName(),
                                              "Dokumenty PDF (*.pdf)");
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
