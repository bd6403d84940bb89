// A patient's past trainings: a chart, a table with the notes, and the export of the table.
#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "CJournal.h"
#include "CTrainingReport.h"

class CProgressModel;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class TNoteView;
class TProgressChart;
class TTaskAnalysisView;

class TProgressView : public QWidget {
  Q_OBJECT
 public:
  using CModuleName = std::function<QString(const QString& codeName)>;
  explicit TProgressView(CModuleName moduleName, QWidget* parent = nullptr);

  using CLoader = std::function<QList<CTrainingRecord>()>;
  // No patient: one line asking for one. A patient without trainings: one line saying so.
  void ShowTrainings(const std::optional<CPatient>& patient, const QList<CTrainingRecord>& trainings);
  // The same, the trainings read by load only when the view is first shown or asked for what it shows.
  void ShowTrainingsReadBy(const std::optional<CPatient>& patient, CLoader load);

  QLabel* Message() const {
    EnsureFilled();
    return message_;
  }
  // The table and the chart are filled when first shown; asking for them fills them at once.
  QTableView* Table() const {
    EnsureFilled();
    return table_;
  }
  const CProgressModel* Model() const {
    EnsureFilled();
    return model_;
  }
  TProgressChart* Chart() const {
    EnsureFilled();
    return chart_;
  }
  TNoteView* SelectedNote() const {
    EnsureFilled();
    return selectedNote_;
  }
  QPushButton* NoteButton() const {
    EnsureFilled();
    return noteButton_;
  }
  QPushButton* ExportButton() const {
    EnsureFilled();
    return exportButton_;
  }
  TTaskAnalysisView* TaskAnalysis() const {
    EnsureFilled();
    return analysis_;
  }
  QPushButton* TasksExportButton() const {
    EnsureFilled();
    return tasksExportButton_;
  }
  QPushButton* PrintButton() const { return printButton_; }
  QPushButton* PdfButton() const { return pdfButton_; }
  std::optional<CTrainingRecord> SelectedTraining() const;

  // The table as CSV, ready to be written to a file; with tasks, one line per task of the trainings instead.
  QByteArray Csv(bool tasks = false) const;
  // The exports read the patient's trainings from this journal, row by row on its own thread; without one they
  // write the trainings the view holds.
  void ReadExportsFrom(const CJournal* journal) { exportJournal_ = journal; }
  // Starts writing the CSV (false while another export runs); says where it went, or why not, through
  // statusMessage, and then exportFinished.
  bool ExportCsvTo(const QString& path, bool tasks = false);
  // The report of the patient's trainings started on the days from..to, to print or save.
  CTrainingReport Report(QDate from, QDate to) const;

 signals:
  void trainingChosen(const CTrainingRecord& record);
  void noteRequested(const CTrainingRecord& record);
  void statusMessage(const QString& text);
  void exportFinished(bool written);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void EnsureFilled() const;
  void FillTable();
  const QList<CTrainingRecord>& Trainings() const;
  // Every column as wide as its widest text, the note taking the rest.
  void SizeColumns();
  void ExportCsv(bool tasks);
  // Asks for the days, then prints the report or saves it as a PDF.
  void OutputReport(bool asPdf);
  void OnSelectionChanged();

  CModuleName moduleName_;
  std::optional<CPatient> patient_;
  qint64 shownPatientId_ = 0;  // whose trainings the table holds
  CLoader load_;
  bool filled_ = true;
  const CJournal* exportJournal_ = nullptr;
  bool exporting_ = false;
  QString warnTitle_;  // the export asked for through the file dialog, which warns when it fails
  QLabel* message_;
  QWidget* content_;
  CProgressModel* model_;
  QTableView* table_;
  TProgressChart* chart_;
  TTaskAnalysisView* analysis_;
  TNoteView* selectedNote_;
  QPushButton* detailsButton_;
  QPushButton* noteButton_;
  QPushButton* exportButton_;
  QPushButton* tasksExportButton_;
  QPushButton* printButton_;
  QPushButton* pdfButton_;
};
