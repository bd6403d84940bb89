// The settings snapshot a module delivers ("name=value; " pairs, Windows-1250), decoded for reading.
#include "CSnapshot.h"

#include <QHash>

#include "Cp1250Text.h"

namespace {

const QString kSeparator = QStringLiteral("; ");

bool IsNameCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Whether a pair starts at position: a control name (with the module's prefix) followed by "=".
bool PairStartsAt(const QString& text, qsizetype position, const QString& codeName) {
  if (QStringView(text).mid(position).startsWith(codeName) == false) return false;
  qsizetype i = position + codeName.size();
  while (i < text.size() && IsNameCharacter(text[i])) ++i;
  return i > position && i < text.size() && text[i] == u'=';
}

// The end of the value that starts at valueStart: the first "; " followed by the end or by another pair.
qsizetype ValueEnd(const QString& text, qsizetype valueStart, const QString& codeName) {
  for (qsizetype at = text.indexOf(kSeparator, valueStart); at >= 0; at = text.indexOf(kSeparator, at + 1)) {
    const qsizetype next = at + kSeparator.size();
    if (next >= text.size() || PairStartsAt(text, next, codeName)) return at;
  }
  qsizetype end = text.size();
  if (end > valueStart && text[end - 1] == u';') --end;
  return end;
}

struct CKindPrefix {
  QString prefix;
  bool isSwitch;  // a check box or radio button, whose value is 1 or 0
};

const QList<CKindPrefix>& KindPrefixes() {
  static const QList<CKindPrefix> prefixes = {{"Ck", true}, {"RB", true}, {"CB", false}, {"UD", false}, {"E", false}};
  return prefixes;
}

// "CkInformacjaWzrokowa" without the module prefix: kind "Ck", base "InformacjaWzrokowa".
std::pair<const CKindPrefix*, QString> SplitKind(const QString& name) {
  for (const CKindPrefix& kind : KindPrefixes()) {
    if (name.size() > kind.prefix.size() && name.startsWith(kind.prefix) && name[kind.prefix.size()].isUpper())
      return {&kind, name.mid(kind.prefix.size())};
  }
  return {nullptr, name};
}

// Component names are written without Polish letters; the words a therapist reads get them back.
QString WithPolishLetters(const QString& word) {
  static const QHash<QString, QString> accented = {
      {"szybkosc", u"szybkość"_qs}, {"sluchowa", u"słuchowa"_qs}, {"nizszy", u"niższy"_qs},
      {"wyzszy", u"wyższy"_qs},     {"material", u"materiał"_qs},
  };
  const auto found = accented.constFind(word.toLower());
  if (found == accented.constEnd()) return word;
  QString result = *found;
  if (word[0].isUpper()) result[0] = result[0].toUpper();
  return result;
}

// "InformacjaSluchowa" → "Informacja słuchowa".
QString SplitWords(const QString& base) {
  QStringList words;
  QString word;
  for (qsizetype i = 0; i < base.size(); ++i) {
    const QChar c = base[i];
    if (i > 0 && c.isUpper() && !base[i - 1].isUpper()) {
      words.append(WithPolishLetters(word));
      word = c.toLower();
    } else {
      word += c;
    }
  }
  words.append(WithPolishLetters(word));
  return words.join(u' ');
}

QString WithoutPrefix(const QString& name, const QString& codeName) {
  if (!codeName.isEmpty() && name.size() > codeName.size() && name.startsWith(codeName))
    return name.mid(codeName.size());
  return name;
}

}  // namespace

QList<CSnapshotPair> DecodeSnapshot(QByteArrayView cp1250Text, const QString& codeName) {
  const QString text = FromCp1250(cp1250Text);
  QList<CSnapshotPair> pairs;
  qsizetype position = 0;
  while (position < text.size()) {
    const qsizetype equals = text.indexOf(u'=', position);
    if (equals < 0) {
      const QString rest = text.mid(position).trimmed();
      if (!rest.isEmpty() && rest != u";") pairs.append({rest, QString()});
      break;
    }
    const qsizetype end = ValueEnd(text, equals + 1, codeName);
    pairs.append({text.mid(position, equals - position).trimmed(), text.mid(equals + 1, end - equals - 1)});
    position = end + kSeparator.size();
  }
  return pairs;
}

QList<CReadableSetting> ReadableSettings(const QList<CSnapshotPair>& pairs, const QString& codeName) {
  QHash<QString, const CSnapshotPair*> edits;  // by base name
  QHash<QString, bool> hasSwitch;
  for (const CSnapshotPair& pair : pairs) {
    const auto [kind, base] = SplitKind(WithoutPrefix(pair.name, codeName));
    if (kind && kind->prefix == u"E") edits.insert(base, &pair);
    if (kind && kind->isSwitch && (pair.value == u"1" || pair.value == u"0")) hasSwitch.insert(base, true);
  }
  QList<CReadableSetting> settings;
  for (const CSnapshotPair& pair : pairs) {
    const auto [kind, base] = SplitKind(WithoutPrefix(pair.name, codeName));
    const CSnapshotPair* edit = edits.value(base, nullptr);
    if (kind && kind->prefix == u"UD" && edit && edit->value == pair.value) continue;
    // A switch and the edit it governs (CkCzasTreningu, ECzasTreningu) read as one row: the number, or "nie".
    const bool governed = edit && hasSwitch.value(base, false);
    if (kind && kind->prefix == u"E" && governed) continue;
    CReadableSetting setting{SplitWords(base), pair.value, pair.name};
    if (kind && kind->isSwitch && (pair.value == u"1" || pair.value == u"0")) {
      const bool on = pair.value == u"1";
      setting.value = on ? (governed ? edit->value : QStringLiteral("tak")) : QStringLiteral("nie");
      if (governed) setting.name += ", " + edit->name;
    }
    settings.append(setting);
  }
  return settings;
}
