// Trainings written into a CSV file row by row as they are read, so a practice's whole journal never sits in memory.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

#include "CJournal.h"

enum class CCsvKind { Trainings, Tasks };

struct CCsvWritten {
  enum class COutcome { Written, NotWritten, NotRead, Stopped };
  COutcome outcome = COutcome::NotWritten;
  QString detail;  // why the file could not be written, or the journal's reason it could not read
  int trainings = 0;
  bool Ok() const { return outcome == COutcome::Written; }
};

// Asked after each training with the number written so far; false stops the export.
using CCsvGoOn = std::function<bool(int written)>;

// The trainings of the patients in the order given, each patient's oldest first, into the file at path, which is
// replaced only once all of them are in it (else it stays as it was). Module names by code name; a code name not
// among them stands for itself.
CCsvWritten WriteCsv(const CJournal& journal, const QList<CPatient>& patients, CCsvKind kind,
                     const QHash<QString, QString>& moduleNames, const QString& path, const CCsvGoOn& goOn = {});
// The same from trainings at hand, all of one patient.
CCsvWritten WriteCsv(const QList<CTrainingRecord>& trainings, const QString& patientName, CCsvKind kind,
                     const QHash<QString, QString>& moduleNames, const QString& path, const CCsvGoOn& goOn = {});
