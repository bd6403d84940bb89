// The practice's patients as the patient list shows them: by surname, then first names, in Polish order.
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <optional>

#include "CJournal.h"
#include "TPatientDelegate.h"

class CPatientModel : public QAbstractListModel {
  Q_OBJECT
 public:
  static constexpr int kIdRole = Qt::UserRole;
  // The patient's note; the display text is the name line (the list's delegate draws the note below it).
  static constexpr int kNoteRole = TPatientDelegate::kNoteRole;

  using QAbstractListModel::QAbstractListModel;

  void SetPatients(QList<CPatient> patients);
  const CPatient& Patient(int row) const { return patients_[row]; }
  // The row of the patient, none when not listed.
  std::optional<int> RowOf(qint64 patientId) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QList<CPatient> patients_;
};
