// The settings snapshot a module delivers ("name=value; " pairs, Windows-1250), decoded for reading.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

struct CSnapshotPair {
  QString name;
  QString value;
  bool operator==(const CSnapshotPair&) const = default;
};

// Splits the text into its pairs in their order. Values are not escaped by the module, so a "; " inside a
// value stays part of it unless a control name and "=" follow it; every control name starts with the module's
// code name, which tells a following pair from text inside a value.
QList<CSnapshotPair> DecodeSnapshot(QByteArrayView cp1250Text, const QString& codeName = QString());

struct CReadableSetting {
  QString label;  // "Czas treningu"
  QString value;  // "30", "tak"
  QString name;   // the control's component name, for the curious
};

// The pairs as a therapist reads them: the module's prefix and the control-kind prefix dropped, words split,
// check boxes and radio buttons as "tak"/"nie", an up-down left out where its edit shows the same number, and a
// switch with an edit of the same name (CkCzasTreningu, ECzasTreningu) as one row: the edit's value, or "nie".
QList<CReadableSetting> ReadableSettings(const QList<CSnapshotPair>& pairs, const QString& codeName);
