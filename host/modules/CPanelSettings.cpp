// A training's settings snapshot as the settings panel shows them: its groups, its captions, with units.
#include "CPanelSettings.h"

#include <QHash>
#include <QSet>

namespace {

struct CRowDefinition {
  const char* caption;
  const char* value;     // the edit or combo box holding the value; null for a plain switch
  const char* switchOf;  // the check box that turns the row on; null when there is none
  const char* unit;      // appended after a blank ("min") or straight on ("%")
  const char* whenOff;   // the value of a switched-off row
};

struct CGroupDefinition {
  const char* title;
  QList<CRowDefinition> rows;
};

const QList<CGroupDefinition>& Groups() {
  static const QList<CGroupDefinition> groups = {
      {"Ustawienia podstawowe",
       {
           {"Poziom trudności", "EPoziom", nullptr, "", ""},
           {"Czas treningu", "ECzasTreningu", nullptr, " min", ""},
           {"Czas reakcji", "ECzasReakcji", "CkCzasReakcji", " min", "bez ograniczenia"},
           {"Liczba poprawień", "ELiczbaPoprawek", nullptr, "", ""},
           {"Min. liczba zadań", "EMinLiczbaZadan", nullptr, "", ""},
           {"Dod. prez. słuch.", "ELiczbaPowtPrez", "CkLiczbaPowtPrez", "", "nie"},
           {"Informacja", "CBInfoPanel", nullptr, "", ""},
           {"Tempo zadania", "CBSzybkosc", nullptr, "", ""},
       }},
      {"Opcje zadania", {{"fraza pomocnicza", nullptr, "CkFrazaPomocnicza", "", ""}}},
      {"Progi poziomu trudności",
       {
           {"wyższy", "EPoziomWyzszy", nullptr, "%", ""},
           {"niższy", "EPoziomNizszy", nullptr, "%", ""},
       }},
      {"Inf. zwrotna o wykonaniu",
       {
           {"wzrokowa", nullptr, "CkInformacjaWzrokowa", "", ""},
           {"słuchowa", nullptr, "CkInformacjaSluchowa", "", ""},
           {"zmiana poziomu", nullptr, "CkInformacjaZmianyPoziomu", "", ""},
       }},
      {"Urządzenia peryferyjne",
       {
           {"klawiatura", nullptr, "CkKlawiatura", "", ""},
           {"panel", nullptr, "CkPanel", "", ""},
           {"mysz", nullptr, "CkMysz", "", ""},
           {"ekran dotykowy", nullptr, "CkEkran", "", ""},
       }},
  };
  return groups;
}

// Pairs the panel holds but a therapist never sets: hidden switches that are always on, the material group
// the panel never shows, the read-only current range and the up-downs that repeat their edits.
const QSet<QString>& Internal() {
  static const QSet<QString> names = {
      "CkPoziom",      "CkCzasTreningu",   "CkLiczbaPoprawek", "EPoziomAktualny",  "RBKategorie",
      "RBDodatkowy",   "EKategorie",       "EDodatkowy",       "CkPoziomMaterial", "EPoziomMaterial",
      "UDPoziom",      "UDCzasTreningu",   "UDCzasReakcji",    "UDLiczbaPoprawek", "UDMinLiczbaZadan",
      "UDLiczbaPowtPrez", "UDPoziomMaterial", "UDPoziomWyzszy", "UDPoziomNizszy",
  };
  return names;
}

QString WithoutPrefix(const QString& name, const QString& codeName) {
  if (!codeName.isEmpty() && name.size() > codeName.size() && name.startsWith(codeName))
    return name.mid(codeName.size());
  return name;
}

QString YesNo(const QString& value) { return value == u"1" ? QStringLiteral("tak") : QStringLiteral("nie"); }

}  // namespace

QList<CPanelGroup> PanelSettings(const QList<CSnapshotPair>& pairs, const QString& codeName) {
  QHash<QString, const CSnapshotPair*> byName;
  for (const CSnapshotPair& pair : pairs) byName.insert(WithoutPrefix(pair.name, codeName), &pair);
  QSet<QString> used = Internal();

  QList<CPanelGroup> groups;
  for (const CGroupDefinition& group : Groups()) {
    CPanelGroup shown{QString::fromUtf8(group.title), {}};
    for (const CRowDefinition& row : group.rows) {
      const CSnapshotPair* value = row.value ? byName.value(row.value, nullptr) : nullptr;
      const CSnapshotPair* onOff = row.switchOf ? byName.value(row.switchOf, nullptr) : nullptr;
      if (!value && !onOff) continue;
      if (row.value) used.insert(row.value);
      if (row.switchOf) used.insert(row.switchOf);
      CPanelSetting setting{QString::fromUtf8(row.caption), QString(), QString()};
      QStringList names;
      if (onOff) names.append(onOff->name);
      if (value) names.append(value->name);
      setting.names = names.join(", ");
      if (onOff && (!value || onOff->value != u"1"))
        setting.value = value ? QString::fromUtf8(row.whenOff) : YesNo(onOff->value);
      else
        setting.value = value->value + QString::fromUtf8(row.unit);
      shown.settings.append(setting);
    }
    if (!shown.settings.isEmpty()) groups.append(shown);
  }

  QList<CSnapshotPair> others;
  for (const CSnapshotPair& pair : pairs)
    if (!used.contains(WithoutPrefix(pair.name, codeName))) others.append(pair);
  CPanelGroup rest{QStringLiteral("Inne ustawienia"), {}};
  for (const CReadableSetting& setting : ReadableSettings(others, codeName))
    rest.settings.append({setting.label, setting.value, setting.name});
  if (!rest.settings.isEmpty()) groups.append(rest);
  return groups;
}
