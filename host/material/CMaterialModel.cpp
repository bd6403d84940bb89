// The material as the editor holds it: the names' grammatical numbers and the phrases' texts.
#include "CMaterialModel.h"

namespace {

QString NumberKey(const QString& name) { return name.simplified().toLower(); }

}  // namespace

CNameNumber CMaterialModel::NumberOf(const QString& name) const {
  return numbers.value(NumberKey(name), CNameNumber::Unknown);
}

void CMaterialModel::SetNumberOf(const QString& name, CNameNumber number) {
  const QString key = NumberKey(name);
  if (key.isEmpty()) return;
  if (number == CNameNumber::Unknown)
    numbers.remove(key);
  else
    numbers.insert(key, number);
}

QString PhraseText(CPhrase phrase) {
  return phrase == CPhrase::SaTo ? QStringLiteral("są to:") : QStringLiteral("jest to:");
}
