// Backups of a journal file: written whole from a journal that reads whole, checked, put back in its place; when.
#include "CJournalBackup.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "CCallConnection.h"
#include "CJournalCheck.h"
#include "CJournalMigrations.h"
#include "CPrivateFiles.h"
#include "CTrainingRecord.h"

namespace CJournalBackup {

namespace {

// Copies the journal to dated files, judges whether a file can be restored, swaps a backup in and
// tells when one is overdue. Write goes from cheap checks through a full damage check to Copy,
// where SQLite writes the new file and Sync flushes it. Restore runs the other way: Read vets the
// backup, the same Copy makes a file beside the journal, and CJournalCheck::PutInPlace swaps it
// in. No state is held in memory between calls; the last backup's date and folder live in an INI
// file, which the caller updates through NoteMade, since Write does not.
const char* const kLastKey = "backup/last";
const char* const kFolderKey = "backup/folder";

// VACUUM INTO leaves the new file to the system's cache; a backup counts only once it is on the disk.
bool Sync(const QString& path) {
  // A read-only descriptor is enough: fsync flushes the file's data whichever descriptor wrote it.
  const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  const bool synced = ::fsync(file) == 0;
  ::close(file);
  // The folder is flushed too, since a new file's name is kept there and could be lost in a power
  // cut even with its data on the disk.
  const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  // Only the file's own flush decides the result; a folder that cannot be opened or flushed does
  // not fail the copy.
  return synced;
}

// The whole file as one read transaction sees it, into a new file; the name goes in bound, never as SQL.
std::optional<QString> Copy(const QString& source, const QString& target) {
  // Declared first so that it is destroyed last: q and db, which use the connection, go before it.
  CCallConnection connection("talvero-backup");
  QSqlDatabase db = connection.Make();
  QString error;
  if (!CJournalCheck::OpenForReading(db, source, &error)) return "nie można odczytać bazy " + source + ": " + error;
  QSqlQuery q(db);
  q.prepare("VACUUM INTO ?");
  // An absolute path starts with a slash, so SQLite cannot take it for a "file:" URI, which
  // OpenForReading enables on this connection.
  q.addBindValue(QFileInfo(target).absoluteFilePath());
  if (!q.exec()) {
    const QString reason = q.lastError().text();
    QFile::remove(target);  // it did not exist a moment ago: what is there is a part of the copy
    return "nie można zapisać kopii " + target + ": " + reason;
  }
  if (!Sync(target)) return "nie można zapisać kopii " + target + " na dysku";
  return std::nullopt;
}

}  // namespace

// Tests the parent folder, not the file, so the path may name a file that does not exist yet, as
// Restore's does.
std::optional<QString> FolderProblem(const QString& path) {
  const QFileInfo folder(QFileInfo(path).absolutePath());
  if (!folder.isDir()) return "nie można zapisać pliku " + path + ": nie ma folderu " + folder.filePath();
  if (!folder.isWritable())
    return "nie można zapisać pliku " + path + ": brak prawa zapisu w folderze " + folder.filePath();
  return std::nullopt;
}

// `what` becomes the subject of "nie powstał", so it must be a masculine singular phrase in the
// nominative. The check reads the whole journal, which takes time on a large one.
std::optional<QString> DamageProblem(const QString& journal, const QString& what) {
  const std::optional<QString> damage = CJournalCheck::Damage(journal);
  if (!damage) return std::nullopt;
  return "baza pacjentów " + journal + " jest uszkodzona (" + *damage + "); " + what +
         " nie powstał, bo nie zawierałby wszystkiego. Napraw bazę: w oknie programu „Program → Napraw dziennik…”, "
         "z wiersza poleceń „talvero --repair-journal”";
}

// The checks run from cheapest to dearest, so a bad target is refused before the journal is read
// through.
std::optional<QString> Write(const QString& journal, const QString& target) {
  if (const auto problem = FolderProblem(target)) return problem;
  // exists() follows links and reports a dangling one as absent; isSymLink() catches that case.
  if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) return "plik " + target + " już istnieje";
  if (!QFileInfo(journal).isFile())
    return "nie ma jeszcze bazy pacjentów " + journal + " (program nie był jeszcze używany)";
  if (const auto damage = DamageProblem(journal, "plik kopii")) return damage;
  if (const auto problem = Copy(journal, target)) return problem;
  CPrivateFiles::RestrictIfInProgramFolder(target);
  return std::nullopt;
}

// Tries the plain name, then suffixes from 2 up, and takes the first gap: with the plain name and
// "-2" taken it returns "-3". The name is not reserved, so Write checks it again.
QString FreeName(const QString& folder, QDate day) {
  const QString stem = QDir(folder).filePath("talvero-kopia-" + day.toString("yyyy-MM-dd"));
  QString name = stem + ".sqlite";
  for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
    name = stem + "-" + QString::number(n) + ".sqlite";
  return name;
}

// Goes from the file's first bytes to its pages, then its tables and version, and stops at the
// first problem, leaving the counts at 0 and the dates empty.
CContents Read(const QString& path, bool checkWhole) {
  CContents contents;
  const QString foreign = "to nie jest kopia bazy pacjentów programu Talvero";
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    contents.problem = "nie można odczytać pliku " + path;
    return contents;
  }
  // The length 16 takes in the literal's closing zero byte, which belongs to SQLite's header: 15
  // characters and the zero. A shorter file yields fewer bytes and so differs as well.
  if (file.read(16) != QByteArray("SQLite format 3", 16)) {
    contents.problem = foreign + " (plik nie jest bazą danych)";
    return contents;
  }
  // Closed before SQLite opens the file: under POSIX, closing any descriptor of a file drops the
  // process's locks on it, SQLite's included.
  file.close();
  if (const std::optional<QString> damage = checkWhole ? CJournalCheck::Damage(path) : std::nullopt) {
    contents.problem = "kopia jest uszkodzona (" + *damage + ")";
    return contents;
  }
  CCallConnection connection("talvero-backup");
  QSqlDatabase db = connection.Make();
  QString error;
  if (!CJournalCheck::OpenForReading(db, path, &error)) {
    contents.problem = "nie można odczytać kopii: " + error;
    return contents;
  }
  QSqlQuery q(db);
  const bool journal = q.exec(
                           "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                           "('patients', 'trainings', 'patient_settings')") &&
                       q.next() && q.value(0).toInt() == 3;
  // A failed read counts as 0, the value SQLite gives a database that never set a version, and is
  // refused below.
  const int version = q.exec("PRAGMA user_version") && q.next() ? q.value(0).toInt() : 0;
  if (!journal || version < 1) {
    contents.problem = foreign;
    return contents;
  }
  // An equal or older schema passes; only a higher number is refused.
  if (version > JournalSchemaVersion()) {
    contents.problem = QStringLiteral(
                           "kopia pochodzi z nowszej wersji programu (schemat %1); przywróć ją nowszą "
                           "wersją Talvero")
                           .arg(version);
    return contents;
  }
  // A journal older than the bin has no deleted_at; every patient of it is on the lists.
  const bool withBin = q.exec("SELECT count(*) FROM pragma_table_info('patients') WHERE name = 'deleted_at'") &&
                       q.next() && q.value(0).toInt() == 1;
  // Aggregates without GROUP BY give one row even from empty tables, with NULL for min and max.
  // Without a bin the condition is the constant 0, which matches no patient.
  if (!q.exec(QStringLiteral("SELECT (SELECT count(*) FROM patients), (SELECT count(*) FROM patients WHERE %1), "
                             "count(*), min(start_time), max(start_time) FROM trainings")
                  .arg(withBin ? "deleted_at IS NOT NULL" : "0")) ||
      !q.next()) {
    contents.problem = "nie można odczytać kopii: " + q.lastError().text();
    return contents;
  }
  contents.binned = q.value(1).toInt();
  // The total includes the bin, so it is taken off: 12 rows with 3 binned give 9 patients.
  contents.patients = q.value(0).toInt() - contents.binned;
  contents.trainings = q.value(2).toInt();
  if (!q.value(3).isNull()) contents.first = DateTimeFromDays(q.value(3).toDouble());
  if (!q.value(4).isNull()) contents.newest = DateTimeFromDays(q.value(4).toDouble());
  return contents;
}

std::optional<QDateTime> FirstTraining(const QString& journal) {
  CCallConnection connection("talvero-backup");
  QSqlDatabase db = connection.Make();
  if (!QFileInfo(journal).isFile() || !CJournalCheck::OpenForReading(db, journal)) return std::nullopt;
  QSqlQuery q(db);
  // min() over no trainings is NULL, which must not be turned into a date.
  if (!q.exec("SELECT min(start_time) FROM trainings") || !q.next() || q.value(0).isNull()) return std::nullopt;
  return DateTimeFromDays(q.value(0).toDouble());
}

// The journal is untouched until PutInPlace; a failure before that leaves at most the
// ".przywracanie" file to clear.
CRestore Restore(const QString& backup, const QString& journal) {
  CRestore result;
  const CContents contents = Read(backup);
  if (!contents.problem.isEmpty()) {
    result.error = contents.problem;
    return result;
  }
  // A copy of its own beside the journal, so the backup stays as it was and the last step is a rename.
  const QString fresh = journal + ".przywracanie";
  CJournalCheck::RemoveWithCompanions(fresh);  // what an earlier attempt left; never the journal itself
  if (const auto problem = FolderProblem(fresh)) {
    result.error = *problem;
    return result;
  }
  if (const auto problem = Copy(backup, fresh)) {
    result.error = *problem;
    CJournalCheck::RemoveWithCompanions(fresh);
    return result;
  }
  const CJournalCheck::CSwap swap = CJournalCheck::PutInPlace(journal, fresh, "zastapiona");
  // Set even when the swap fails, since PutInPlace chooses the name before it moves anything; `ok`
  // tells whether the restore happened.
  result.replaced = swap.kept;
  result.error = swap.error;
  result.ok = swap.error.isEmpty();
  return result;
}

bool ReminderDue(const std::optional<QDateTime>& lastBackup, const std::optional<QDateTime>& firstTraining,
                 const QDateTime& now) {
  const std::optional<QDateTime>& since = lastBackup ? lastBackup : firstTraining;
  // Counts calendar days, not hours: a backup late on 1 January is due from the first minute of 31
  // January, 30 days on. A date in the future gives a negative count and no reminder.
  return since && since->date().daysTo(now.date()) >= kReminderDays;
}

// A missing or unreadable entry parses to an invalid date and gives none, so ReminderDue falls
// back on the first training.
std::optional<QDateTime> LastMade(const QString& settingsPath) {
  const QDateTime last =
      QDateTime::fromString(QSettings(settingsPath, QSettings::IniFormat).value(kLastKey).toString(), Qt::ISODate);
  if (!last.isValid()) return std::nullopt;
  return last;
}

// The date must be written in the format LastMade parses, Qt::ISODate, or the backup would count
// as never made.
void NoteMade(const QString& settingsPath, const QDateTime& when, const QString& folder) {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.setValue(kLastKey, when.toString(Qt::ISODate));
  settings.setValue(kFolderKey, folder);
}

QString LastFolder(const QString& settingsPath) {
  return QSettings(settingsPath, QSettings::IniFormat).value(kFolderKey).toString();
}

}  // namespace CJournalBackup
