// A patient's trainings as the progress table shows them: one row a training, the cells formatted when asked for.
#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <functional>

#include "CTrainingRecord.h"

class QFontMetrics;

class CProgressModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum CColumn {
    kNumber,
    kDate,
    kModule,
    kLevels,
    kAnswers,
    kShare,
    kScore,
    kMeanReaction,
    kState,
    kMaterial,
    kNote,  // last, taking the room the others leave
    kColumns
  };
  using CModuleName = std::function<QString(const QString& codeName)>;
  explicit CProgressModel(CModuleName moduleName = nullptr, QObject* parent = nullptr);

  // The one list of the trainings: the table, the chart and the exports read it.
  void SetTrainings(QList<CTrainingRecord> trainings);
  const QList<CTrainingRecord>& Trainings() const { return trainings_; }
  const CTrainingRecord& Training(int row) const { return trainings_[row]; }
  QString Text(int row, int column) const;
  // The widest cell of the column in these metrics, measuring one text for each pattern of its figures.
  int WidestText(int column, const QFontMetrics& metrics) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  CModuleName moduleName_;
  QList<CTrainingRecord> trainings_;
};
