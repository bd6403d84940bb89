// The results of one training: every figure of the record, the therapist's note and the settings it ran with.
#pragma once

#include <QWidget>
#include <optional>

#include "CTrainingRecord.h"
#include "CTrainingReport.h"
#include "TNoteView.h"

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTableWidget;

class TResultsView : public QWidget {
  Q_OBJECT
 public:
  // Opens empty; its owner gives it its first line (ShowNothing) once the view has its place in the window.
  explicit TResultsView(QWidget* parent = nullptr);

  // waiting: the result is still in the recovery file, with no row in the journal yet to hold a note.
  void ShowRecord(const CTrainingRecord& record, const QString& moduleName, const QString& patientName,
                  bool waiting = false);
  void ShowNothing(const QString& why);
  // The training shown, if any.
  const std::optional<CTrainingRecord>& Record() const { return record_; }

  // The value shown beside a label, for tests and for reading aloud by screen readers alike.
  QString ValueOf(const QString& label) const;
  QLabel* Title() const { return title_; }
  TNoteView* Note() const {
    EnsureBuilt();
    return note_;
  }
  QPushButton* NoteButton() const {
    EnsureBuilt();
    return noteButton_;
  }
  QPushButton* PrintButton() const {
    EnsureBuilt();
    return printButton_;
  }
  QPushButton* PdfButton() const {
    EnsureBuilt();
    return pdfButton_;
  }
  // The report of the training shown, to print or save; only while one is shown.
  CTrainingReport Report() const;
  // Group titles span both columns; the settings sit below their group.
  QTableWidget* SettingsTable() const {
    EnsureBuilt();
    return settings_;
  }
  // The tasks of the training, one row each; the line above says when there are none to show.
  QTableWidget* TasksTable() const {
    EnsureBuilt();
    return tasks_;
  }
  QLabel* TasksNote() const {
    EnsureBuilt();
    return tasksNote_;
  }

 signals:
  void noteRequested(const CTrainingRecord& record);
  void statusMessage(const QString& text);

 private:
  // Builds what a training's results are shown in, at the first training shown or asked for.
  void EnsureBuilt() const;
  void BuildFigures();
  void FillSettings(const CTrainingRecord& record);
  void FillTasks(const CTrainingRecord& record);
  void OutputReport(bool asPdf);

  std::optional<CTrainingRecord> record_;
  QString moduleName_;
  QString patientName_;
  QLabel* title_;
  QLabel* subtitle_;
  QHBoxLayout* columns_;
  QWidget* figures_ = nullptr;
  QFormLayout* form_ = nullptr;
  QLabel* legend_ = nullptr;
  QWidget* noteBox_ = nullptr;
  TNoteView* note_ = nullptr;
  QPushButton* noteButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* pdfButton_ = nullptr;
  QWidget* settingsBox_ = nullptr;
  QTableWidget* settings_ = nullptr;
  QLabel* tasksNote_ = nullptr;
  QTableWidget* tasks_ = nullptr;
};
