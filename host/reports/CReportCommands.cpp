// Printing a report and saving it as a PDF, with the dialogs a therapist answers on the way.
#include "CReportCommands.h"

#include <QDir>
#include <QFileDialog>
#include <QLibrary>
#include <QMessageBox>

#include "CDataPaths.h"
#include "CLastFolder.h"
#include "CProgramSettings.h"
#include "CTrainingReport.h"

namespace CReportCommands {

QString OfferedFolder() { return CLastFolder::For(CLastFolder::kReports); }

// The settings are loaded anew at each call, so a changed name shows on the next report signed.
// Sign before printing or saving, since the pages are painted from the names the report holds
// then.
void SignWithProgramNames(CTrainingReport& report) {
  const CProgramSettings program = CProgramSettings::Load(CDataPaths::SettingsPath());
  report.SetAuthors(program.practice, program.therapist);
}

CPrintJob PrintJobFor(const CTrainingReport& report) {
  // The job's paint callback points back at this report, so the report must stay alive and in
  // place until the job is done.
  CPrintJob job = report.PrintJob();
  job.outputFile = QDir(OfferedFolder()).filePath(report.FileName());
  return job;
}

CPrintWithDialog* PrintLibrary(const QString& folder, QString* error) {
  const QString path = QDir(folder).filePath(QLatin1String(kPrintLibraryFile));
  QLibrary library(path);
  // Kept loaded for the program's life, as Qt's printing keeps its own plugins.
  library.setLoadHints(QLibrary::PreventUnloadHint);
  // resolve() loads the library itself when needed and gives null both for a file that will not
  // load and for a function it lacks, so one check covers the two.
  auto* print = reinterpret_cast<CPrintWithDialog*>(library.resolve(kPrintWithDialog));
  if (!print && error)
    *error = "Nie udało się wczytać części programu, która drukuje (" + path + "): " + library.errorString() +
             ". Zainstaluj program ponownie.";
  return print;
}

bool Print(QWidget* parent, const CTrainingReport& report) {
  QString error;
  CPrintWithDialog* print = PrintLibrary(CDataPaths::ExecutableFolder(), &error);
  if (!print) {
    QMessageBox::warning(parent, "Drukuj", error);
    return false;
  }
  CPrintJob job = PrintJobFor(report);
  const int printed = print(parent, job);
  // Done before the result is looked at, so the folder is kept whatever the call returned.
  if (!job.printedToFile.isEmpty()) CLastFolder::Remember(CLastFolder::kReports, job.printedToFile);
  // Zero gives false without a message; only a negative result goes on to the warning.
  if (printed >= 0) return printed > 0;
  QMessageBox::warning(parent, "Drukuj", "Nie udało się wydrukować raportu. Sprawdź, czy drukarka jest dostępna.");
  return false;
}

std::optional<QString> SavePdf(QWidget* parent, const CTrainingReport& report) {
  QString path = QFileDialog::getSaveFileName(
      parent, "Zapisz jako PDF", QDir(OfferedFolder()).filePath(report.FileName()), "Dokumenty PDF (*.pdf)");
  if (path.isEmpty()) return std::nullopt;
  // Remembered before the write, so the folder is kept even when the write fails.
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
