// The results of one training: every figure of the record and the settings it ran with.
#pragma once

#include <QWidget>

#include "CTrainingRecord.h"

class QFormLayout;
class QLabel;
class QTableWidget;

class TResultsView : public QWidget {
  Q_OBJECT
 public:
  explicit TResultsView(QWidget* parent = nullptr);

  void ShowRecord(const CTrainingRecord& record, const QString& moduleName, const QString& patientName);
  void ShowNothing(const QString& why);

  // The value shown beside a label, for tests and for reading aloud by screen readers alike.
  QString ValueOf(const QString& label) const;
  QTableWidget* SettingsTable() const { return settings_; }

 private:
  QLabel* title_;
  QWidget* figures_;
  QFormLayout* form_;
  QWidget* settingsBox_;
  QTableWidget* settings_;
};
