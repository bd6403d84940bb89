// The progress tab's analysis of the tasks over a chosen range of days: the categories missed most and why.
#pragma once

#include <QDate>
#include <QGroupBox>
#include <QList>

#include "CTaskAnalysis.h"

class QDateEdit;
class QLabel;
class QTableWidget;

class TTaskAnalysisView : public QGroupBox {
  Q_OBJECT
 public:
  explicit TTaskAnalysisView(QWidget* parent = nullptr);

  // The range starts as the days of the first and the last training.
  void ShowTrainings(const QList<CTrainingRecord>& trainings);
  void SetRange(QDate from, QDate to);
  // The tasks are still being read: a calm mark instead of figures, until ShowTrainings.
  void ShowWaiting();
  bool Waiting() const { return waiting_; }

  const CTaskAnalysis& Analysis() const { return analysis_; }
  QLabel* Summary() const { return summary_; }
  QTableWidget* Table() const { return table_; }
  QDateEdit* From() const { return from_; }
  QDateEdit* To() const { return to_; }

  // The same whatever it shows, so a long analysis never makes the window ask for more room; the table scrolls.
  QSize sizeHint() const override { return {480, 240}; }
  QSize minimumSizeHint() const override { return {240, 160}; }

 private:
  void Refresh();

  QList<CTrainingRecord> trainings_;
  bool waiting_ = false;
  CTaskAnalysis analysis_;
  QDateEdit* from_;
  QDateEdit* to_;
  QLabel* summary_;
  QTableWidget* table_;
};
