// Results safe on this computer before any database is tried: JSON lines in files shared by every process.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

#include "CTrainingRecord.h"

class COutbox {
 public:
  // places: the files records are written to, the first one first; the others take them when it cannot.
  explicit COutbox(QStringList places = {});

  const QStringList& Places() const { return places_; }
  void AddPlace(const QString& path);

  struct CEntry {
    QByteArray text;
    std::optional<CTrainingRecord> record;  // none for a line that is not a record; such lines stay
    QString key;                            // the record's key, or one made from the line for older lines
    QString place;
  };

  // Appends the record's line to the first place that takes it, on the disk (file and folder synced) before it
  // returns; the place written, or none when no place could be written.
  std::optional<QString> Append(const CTrainingRecord& record) const;
  // Every line of every place.
  QList<CEntry> Read() const;
  // Takes the records with these keys out of every place; other lines, also those added meanwhile, stay.
  bool Remove(const QSet<QString>& keys) const;

  // The key a line without one is known by: the same for the same line, so sending it twice stores it once.
  static QString KeyOf(const QByteArray& line, const std::optional<CTrainingRecord>& record);

 private:
  QStringList places_;
};
