// The patient list narrowed to what the search field holds: a part of the name, or the patient's number.
#pragma once

#include <QSortFilterProxyModel>

#include "CJournal.h"

class CPatientFilter : public QSortFilterProxyModel {
  Q_OBJECT
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

  void SetSearch(const QString& search);
  // Case aside, a plain letter typed finds the letter with or without its mark ("lez" finds "Ślęzak" and
  // "Łężyńska"); a marked letter typed finds only itself; a number, or "nr 3", finds the patient of that number.
  static bool Matches(const CPatient& patient, const QString& search);

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  QString search_;
};
