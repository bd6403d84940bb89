// A patient's past trainings: a table, a chart and the export of the table.
#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "CTrainingRecord.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TProgressChart;

class TProgressView : public QWidget {
  Q_OBJECT
 public:
  using CModuleName = std::function<QString(const QString& codeName)>;
  explicit TProgressView(CModuleName moduleName, QWidget* parent = nullptr);

  void ShowTrainings(const QString& patientName, const QList<CTrainingRecord>& trainings);

  QTableWidget* Table() const { return table_; }
  TProgressChart* Chart() const { return chart_; }

  // The table as CSV, ready to be written to a file.
  QByteArray Csv() const;

 signals:
  void trainingChosen(const CTrainingRecord& record);

 private:
  void ExportCsv();

  CModuleName moduleName_;
  QString patientName_;
  QList<CTrainingRecord> trainings_;
  QLabel* title_;
  QTableWidget* table_;
  TProgressChart* chart_;
  QPushButton* exportButton_;
};
