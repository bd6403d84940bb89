// Backups of a journal file: written whole from a journal that reads whole, checked, put back in its place; when.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace CJournalBackup {

// Why no file can be written at the path, said before anything is read, in words of our own rather than the
// database's English; none when its folder takes it.
std::optional<QString> FolderProblem(const QString& path);

// Why a file written from a damaged journal would mislead, for the window and the command line; none when the
// journal reads whole. what: "plik kopii", "plik CSV".
std::optional<QString> DamageProblem(const QString& journal, const QString& what);

// Writes a consistent copy of the journal file to `target` on a connection of its own, so it may run on any thread
// while other programs write to the journal. Never over an existing file, never from a damaged journal. None when
// the copy was written, else why not, as a sentence beginning in lower case.
std::optional<QString> Write(const QString& journal, const QString& target);

// A name in the folder that no file has yet, for a backup made on `day`: talvero-kopia-2027-01-02.sqlite, then
// talvero-kopia-2027-01-02-2.sqlite and so on.
QString FreeName(const QString& folder, QDate day);

struct CContents {
  QString problem;  // why the file cannot be restored (damaged, not a journal, from a newer program); empty if it can
  int patients = 0;  // on the lists, archived ones too
  int binned = 0;    // in the bin
  int trainings = 0;
  std::optional<QDateTime> first, newest;  // the start of the oldest and of the newest training
};
// Checks the file (whole, unless told not to) and reads what it holds, read-only on a connection of its own (any
// thread).
CContents Read(const QString& path, bool checkWhole = true);
// The start of the journal's oldest training, none when it has none or does not read; quick, any thread.
std::optional<QDateTime> FirstTraining(const QString& journal);

struct CRestore {
  bool ok = false;
  QString error;     // why nothing was changed, as a sentence
  QString replaced;  // where the journal that was replaced now lies, beside the restored one
};
// Copies the backup (checked again) into the journal's folder and puts the copy in the journal's place, the
// replaced journal kept beside it as NAME.zastapiona-DATE.sqlite. Nothing may have the journal open meanwhile;
// the recovery file is not touched, so results waiting in it go into the restored journal when it opens.
CRestore Restore(const QString& backup, const QString& journal);

// No backup for this many days, and the window reminds the therapist.
inline constexpr int kReminderDays = 30;
// Counted from the last backup, or without one from the journal's first training; nothing to remind of without
// either.
bool ReminderDue(const std::optional<QDateTime>& lastBackup, const std::optional<QDateTime>& firstTraining,
                 const QDateTime& now);

// In the program's settings file: when the last backup was made, the folder it went to. Whether to remind is one of
// the program's settings (CProgramSettings).
std::optional<QDateTime> LastMade(const QString& settingsPath);
// Records a backup made at `when` into `folder`.
void NoteMade(const QString& settingsPath, const QDateTime& when, const QString& folder);
QString LastFolder(const QString& settingsPath);

}  // namespace CJournalBackup
