// Whether a journal file is whole (PRAGMA quick_check), and its repair: what still reads, copied into a new file.
#pragma once

#include <QString>
#include <optional>

class QSqlDatabase;

namespace CJournalCheck {

// Journal files up to this size are checked as they open; a larger one is checked in the background.
inline constexpr qint64 kCheckedAtOpen = 16 * 1024 * 1024;

// Opens the file for reading only on a connection of its own: mode=ro, or immutable=1 where nothing can write (a
// read-only medium keeps SQLite from making the WAL's shared-memory file). False with SQLite's reason.
bool OpenForReading(QSqlDatabase& db, const QString& path, QString* error = nullptr);
// The URI of OpenForReading's two ways, for QSQLITE_OPEN_URI.
QString ReadOnlyUri(const QString& path, bool immutable);

// Runs PRAGMA quick_check on a connection of its own, so it may run on any thread. None when the file reads whole;
// else what is wrong, in SQLite's words (the first few problems).
std::optional<QString> Damage(const QString& path);

struct CRepair {
  bool ok = false;
  QString error;        // why nothing was changed, as a sentence
  QString damagedCopy;  // where the damaged file now lies, beside the new one
  int patients = 0;     // rows that came across, in the new journal
  int trainings = 0;
  int settings = 0;
  int unnamedPatients = 0;  // patients whose row was lost but whose trainings read: kept under a stand-in name
  int damagedAreas = 0;     // places where reading had to skip damaged pages
};

// Copies every row that still reads, table by table, into a new journal of the current schema, then puts the new
// file in the journal's place and keeps the damaged one (with its WAL) beside it under a dated name. Nothing may
// have the journal open meanwhile.
CRepair Repair(const QString& path);
struct CSwap {
  QString kept;   // where the file that was in the journal's place now lies; empty when there was none
  QString error;  // why the swap did not happen, as a sentence; empty when it did
};
// Puts the new file `fresh` in the journal's place and keeps the file that was there (with its WAL) beside it as
// NAME.<label>-DATE.sqlite, under a second name first, so that at no moment is the journal's name missing.
CSwap PutInPlace(const QString& path, const QString& fresh, const QString& label);
// The file with the WAL, shared-memory and rollback files SQLite keeps beside it.
void RemoveWithCompanions(const QString& path);

// What a repair brought across and where the damaged file was kept, for the command line and the window.
QString Report(const CRepair& repair);

}  // namespace CJournalCheck
