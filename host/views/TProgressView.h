// A patient's past trainings: a chart, a table with the notes, and the export of the table.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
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
  // The table and the chart show the trainings as load reads them, without their tasks; the tasks (for the analysis,
  // a training's details, the report and the CSV of tasks) are then read from this journal on its own thread and
  // filled in when they come. Without one, the trainings load reads carry their tasks.
  void ReadTasksFrom(const CJournal* journal) { tasksJournal_ = journal; }
  // True while the tasks of the trainings shown are being read.
  bool ReadingTasks() const {
    EnsureFilled();
    return !withTasks_.has_value();
  }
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
  // The tasks of the trainings shown came and the analysis shows them.
  void tasksShown();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ScrollToChosen();
  void EnsureFilled() const;
  void FillTable();
  const QList<CTrainingRecord>& Trainings() const;
  // The trainings shown, each with its tasks: those read apart put in; what the table shows while they are read.
  const QList<CTrainingRecord>& TrainingsWithTasks() const { return withTasks_ ? *withTasks_ : Trainings(); }
  // Puts the tasks read so far into the trainings shown; false when some are still to be read.
  bool PutTasksIn();
  void ReadTasks(quint64 asked);
  void TasksRead(quint64 asked, bool complete, QList<CTrainingRecord> read);
  // The training in that row with its tasks, to the results view; when they are still read, once they come.
  void ChooseTraining(int row);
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
  const CJournal* tasksJournal_ = nullptr;
  // The tasks read apart, by each training's start and number; of the patient shownPatientId_.
  QHash<QPair<double, qint32>, std::optional<QList<CTrainingTask>>> tasks_;
  std::optional<QList<CTrainingRecord>> withTasks_;  // none while they are read
  quint64 tasksAsked_ = 0;                           // the latest read; an older answer is let go
  std::optional<CTrainingRecord> detailsWaiting_;    // chosen before its tasks came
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
