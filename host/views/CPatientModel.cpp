// The practice's patients as the patient list shows them: by surname, then first names, in Polish order.
#include "CPatientModel.h"

#include <QCollator>
#include <QColor>
#include <algorithm>

void CPatientModel::SetPatients(QList<CPatient> patients) {
  // By surname (the last word), then the first names, as a practice files its patients, in the order of the
  // Polish alphabet (Ł after L, Ż after Z), which databases do not keep alike; the name is shown as written.
  QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
  polish.setCaseSensitivity(Qt::CaseInsensitive);
  const auto surname = [](const QString& name) { return name.simplified().section(u' ', -1); };
  const auto firstNames = [](const QString& name) { return name.simplified().section(u' ', 0, -2); };
  std::stable_sort(patients.begin(), patients.end(), [&](const CPatient& a, const CPatient& b) {
    if (const int bySurname = polish.compare(surname(a.name), surname(b.name)); bySurname != 0) return bySurname < 0;
    return polish.compare(firstNames(a.name), firstNames(b.name)) < 0;
  });
  beginResetModel();
  patients_ = std::move(patients);
  endResetModel();
}

std::optional<int> CPatientModel::RowOf(qint64 patientId) const {
  for (int row = 0; row < patients_.size(); ++row)
    if (patients_[row].id == patientId) return row;
  return std::nullopt;
}

int CPatientModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(patients_.size()); }

QVariant CPatientModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= patients_.size()) return {};
  const CPatient& patient = patients_[index.row()];
  switch (role) {
    case Qt::DisplayRole: {
      QString text = QStringLiteral("%1  (nr %2)").arg(patient.name).arg(patient.id);
      if (patient.archived) text += QStringLiteral(" — w archiwum");
      return text;
    }
    case kIdRole: return patient.id;
    case kNoteRole: return patient.note;
    case Qt::ForegroundRole: return patient.archived ? QVariant(QColor(Qt::darkGray)) : QVariant();
    default: return {};
  }
}
