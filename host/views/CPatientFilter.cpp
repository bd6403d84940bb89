// The patient list narrowed to what the search field holds: a part of the name, or the patient's number.
#include "CPatientFilter.h"

#include "CPatientModel.h"

namespace {

// A letter without its mark (ą→a, ł→l, ż→z …), in lower case.
QChar Plain(QChar letter) {
  // Ł has no decomposition: its stroke is part of the letter.
  if (letter == u'ł' || letter == u'Ł') return u'l';
  const QString decomposed = QString(letter).normalized(QString::NormalizationForm_D);
  return decomposed.isEmpty() ? letter : decomposed[0].toCaseFolded();
}

bool ContainsTyped(const QString& name, const QString& typed) {
  const QString text = name.normalized(QString::NormalizationForm_C);
  const QString wanted = typed.normalized(QString::NormalizationForm_C);
  const auto same = [](QChar letter, QChar wantedLetter) {
    if (letter.toCaseFolded() == wantedLetter.toCaseFolded()) return true;
    return Plain(wantedLetter) == wantedLetter.toCaseFolded() && Plain(letter) == wantedLetter.toCaseFolded();
  };
  for (qsizetype start = 0; start + wanted.size() <= text.size(); ++start) {
    qsizetype i = 0;
    while (i < wanted.size() && same(text[start + i], wanted[i])) ++i;
    if (i == wanted.size()) return true;
  }
  return false;
}

}  // namespace

void CPatientFilter::SetSearch(const QString& search) {
  const QString simplified = search.simplified();
  if (simplified == search_) return;
  search_ = simplified;
  invalidateFilter();
}

bool CPatientFilter::Matches(const CPatient& patient, const QString& search) {
  const QString wanted = search.simplified();
  if (wanted.isEmpty()) return true;
  if (ContainsTyped(patient.name, wanted)) return true;
  QString number = wanted;
  if (number.startsWith("nr", Qt::CaseInsensitive)) number = number.mid(2).trimmed();
  bool isNumber = false;
  const qint64 id = number.toLongLong(&isNumber);
  return isNumber && id == patient.id;
}

bool CPatientFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  const auto* patients = qobject_cast<const CPatientModel*>(sourceModel());
  if (!patients || sourceParent.isValid()) return true;
  return Matches(patients->Patient(sourceRow), search_);
}
