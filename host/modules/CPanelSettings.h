// A training's settings snapshot as the settings panel shows them: its groups, its captions, with units.
#pragma once

#include <QList>
#include <QString>

#include "CSnapshot.h"

struct CPanelSetting {
  QString caption;  // the panel's own caption: "Tempo zadania", "ekran dotykowy"
  QString value;    // "normalne", "30 min", "80%", "tak"
  QString names;    // the controls it was read from, for the curious
};

struct CPanelGroup {
  QString title;  // "Ustawienia podstawowe"
  QList<CPanelSetting> settings;
};

// The panel's groups in its reading order, each with the settings the snapshot holds; the pairs a therapist
// never sets (the up-downs beside their edits, the hidden material group, the derived current range) are left
// out. Controls the panel does not know end in a last group "Inne ustawienia", read by ReadableSettings.
QList<CPanelGroup> PanelSettings(const QList<CSnapshotPair>& pairs, const QString& codeName);
