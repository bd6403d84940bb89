// A patient's past trainings: a chart, a table with the notes, and the export of the table.
#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

#include "CJournal.h"

class QLabel;
class QPushButton;
class QSplitter;
class QTableWidget;
class TProgressChart;

class TProgressView : public QWidget {
  Q_OBJECT
 public:
  using CModuleName = std::function<QString(const QString& codeName)>;
  explicit TProgressView(CModuleName moduleName, QWidget* parent = nullptr);

  // No patient: one line asking for one. A patient without trainings: one line saying so.
  void ShowTrainings(const std::optional<CPatient>& patient, const QList<CTrainingRecord>& trainings);

  QLabel* Message() const { return message_; }
  QTableWidget* Table() const { return table_; }
  TProgressChart* Chart() const { return chart_; }
  QLabel* SelectedNote() const { return selectedNote_; }
  QPushButton* NoteButton() const { return noteButton_; }
  QPushButton* ExportButton() const { return exportButton_; }
  std::optional<CTrainingRecord> SelectedTraining() const;

  // The table as CSV, ready to be written to a file.
  QByteArray Csv() const;
  // Writes the CSV; says where it went (or why not) through statusMessage.
  bool ExportCsvTo(const QString& path);

 signals:
  void trainingChosen(const CTrainingRecord& record);
  void noteRequested(const CTrainingRecord& record);
  void statusMessage(const QString& text);

 private:
  void ExportCsv();
  void OnSelectionChanged();

  CModuleName moduleName_;
  std::optional<CPatient> patient_;
  QList<CTrainingRecord> trainings_;
  QLabel* message_;
  QWidget* content_;
  QTableWidget* table_;
  TProgressChart* chart_;
  QLabel* selectedNote_;
  QPushButton* detailsButton_;
  QPushButton* noteButton_;
  QPushButton* exportButton_;
};
