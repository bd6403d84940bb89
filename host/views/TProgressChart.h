// A patient's progress over the trainings: score and share of correct answers, the level reached as steps.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "CTrainingRecord.h"

class TProgressChart : public QWidget {
  Q_OBJECT
 public:
  explicit TProgressChart(QWidget* parent = nullptr);

  void SetTrainings(const QList<CTrainingRecord>& trainings);
  // The date under each training; the time is added on days with more than one training, so they differ.
  static QStringList DateLabels(const QList<CTrainingRecord>& trainings);
  QSize minimumSizeHint() const override { return {360, 220}; }
  // Preferred over the table below it, which the splitter would otherwise favour.
  QSize sizeHint() const override { return {640, 340}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<CTrainingRecord> trainings_;
};
