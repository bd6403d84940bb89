// A patient's progress over the trainings: score and share of correct answers, the level reached as steps.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "CTrainingRecord.h"

class CProgressModel;
class QPainter;

class TProgressChart : public QWidget {
  Q_OBJECT
 public:
  explicit TProgressChart(QWidget* parent = nullptr);

  // Draws the model's trainings, again whenever they change; the chart keeps no copy of them.
  void SetModel(const CProgressModel* model);
  // The date under each training; the time is added on days with more than one training, so they differ.
  static QStringList DateLabels(const QList<CTrainingRecord>& trainings);
  // Every how many trainings a date is written, so that labels of the width never overlap.
  static int DateLabelEvery(double labelWidth, double slotWidth);
  // Low enough that on a 768-pixel screen the table below still shows a few trainings.
  QSize minimumSizeHint() const override { return {360, 160}; }
  // Preferred over the table below it, which the splitter would otherwise favour.
  QSize sizeHint() const override { return {640, 340}; }
  // Paints the chart of the trainings into area as the widget shows it, in the painter's font family (a printed
  // page, say); a narrow area gets the chart of a wider one scaled down, so the legend is not cut.
  static void PaintInto(QPainter& painter, const QRectF& area, const QList<CTrainingRecord>& trainings);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const QList<CTrainingRecord>& Trainings() const;
  void Forget();

  const CProgressModel* model_ = nullptr;
  // Made at the first paint after a change, not at every paint: a thousand dates take a while to write and measure.
  QStringList labels_;
  double widestLabel_ = -1;
  bool forPrint_ = false;
};
