// Copies a whole journal into an empty one, numbers kept, and checks the counts: moving a practice to a server.
#pragma once

#include <QString>

#include "CSqlJournal.h"

struct CJournalCounts {
  int patients = 0;
  int settings = 0;
  int trainings = 0;
  int notes = 0;  // trainings with a therapist's note
  int tasks = 0;  // tasks kept of all trainings
  bool operator==(const CJournalCounts&) const = default;
};

struct CJournalCopyResult {
  bool ok = false;
  QString error;          // why nothing was copied, as a sentence
  CJournalCounts source;  // what the source holds
  CJournalCounts target;  // what the target holds afterwards
};

// Both journals open. The target must hold no patient, setting or training; everything goes in one transaction,
// so a copy that fails leaves the target empty.
CJournalCopyResult CopyJournal(CSqlJournal& source, CSqlJournal& target);

CJournalCounts CountJournal(const QSqlDatabase& db);
