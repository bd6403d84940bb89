// The host's command line: what was asked for, read before any application object exists.
#include "CCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "CCsvWriter.h"
#include "CDataPaths.h"
#include "CHostClock.h"
#include "CJournalBackup.h"
#include "CJournalCheck.h"
#include "CJournalCopy.h"
#include "CMaterialFileCheck.h"
#include "CModuleCatalog.h"
#include "CPostgresJournal.h"
#include "CPrivateFiles.h"
#include "CSqliteJournal.h"

namespace {

// Sends the text as bytes in the system's local encoding and by length, never as a format string,
// so a percent sign in a path or an address comes out unchanged. The flush after each call keeps
// lines on standard output and standard error in the order they were printed, even when both go to
// the same place.
void Print(FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

// Gives back exit code 1, so a command can stop with a single return. The reason comes without a
// line end, which is added here along with the program's name.
int Failure(const QString& reason) {
  Print(stderr, "talvero: " + reason + "\n");
  return 1;
}

// A value means a problem and holds its message; nullopt means the file is there. OpenJournal
// answers in the same sense, so callers test both with "if (const auto problem = ...)".
std::optional<QString> Missing(const QString& path) {
  if (QFileInfo::exists(path)) return std::nullopt;
  return "nie ma jeszcze bazy pacjentów " + path + " (program nie był jeszcze używany)";
}

// The journal as it stands; a missing one is an error rather than a new empty database.
std::optional<QString> OpenJournal(CSqlJournal& journal, bool onServer) {
  // Only a local journal is a file that can be looked for, and this has to happen before Open. For
  // a server, a failed Open is the only sign of trouble.
  if (!onServer)
    if (const auto missing = Missing(journal.DatabasePath())) return missing;
  if (!journal.Open()) return journal.LastError();
  return std::nullopt;
}

// The one given for this run, else the one chosen in "Baza danych…"; a server's password comes from libpq's files.
CDatabaseSettings ChosenDatabase(const CCommandLine& command) {
  // The argument of value_or is evaluated either way, so the saved settings are loaded even when
  // --database was given, and then dropped.
  return command.database.value_or(CDatabaseSettings::Load(CDataPaths::SettingsPath()));
}

// Serves both CSV modes. The target folder, the journal and the patient number are all checked
// before WriteCsv is called, so a refusal on any of them leaves a CSV file from an earlier export
// as it was.
int ExportCsv(const CCommandLine& command) {
  if (const auto problem = CJournalBackup::FolderProblem(command.file)) return Failure(*problem);
  const CDatabaseSettings database = ChosenDatabase(command);
  const std::unique_ptr<CSqlJournal> owned = CreateJournal(database);
  CSqlJournal& journal = *owned;
  if (const auto problem = OpenJournal(journal, database.IsServer())) return Failure(*problem);
  // A database on a server has no file here to examine, so this check is for the local journal
  // only.
  if (!database.IsServer())
    if (const auto damage = CJournalBackup::DamageProblem(journal.DatabasePath(), "plik CSV")) return Failure(*damage);
  QList<CPatient> patients;
  if (command.patient) {
    const auto patient = journal.Patient(*command.patient);
    if (!patient) {
      // Looked through only after Patient() found nobody, to tell a binned patient from an unknown
      // number. With --patient 7, a 7 in the bin gives the advice to restore it first, and
      // otherwise the message says there is no patient 7; both end with code 1.
      for (const CBinnedPatient& binned : journal.Bin())
        if (binned.patient.id == *command.patient)
          return Failure(QStringLiteral("pacjent nr %1 jest w koszu; aby go wyeksportować, przywróć go w oknie "
                                        "programu (Kosz…)")
                             .arg(*command.patient));
      return Failure(QStringLiteral("w bazie nie ma pacjenta nr %1").arg(*command.patient));
    }
    patients.append(*patient);
  } else {
    patients = journal.Patients(true);
  }
  const QHash<QString, QString> modules = CModuleCatalog::DisplayNames(CDataPaths::ExecutableFolder());
  // Row by row from the journal into the file: a practice's whole journal never sits in memory.
  const CCsvWritten written = WriteCsv(
      journal, patients, command.mode == CCommandLine::CMode::ExportTasksCsv ? CCsvKind::Tasks : CCsvKind::Trainings,
      modules, command.file);
  // Tested before Ok(), so that trainings which could not be read get their own message instead of
  // the one that blames the output file.
  if (written.outcome == CCsvWritten::COutcome::NotRead)
    return Failure("plik " + command.file +
                   " nie powstał, bo nie udało się odczytać wszystkich treningów: " + written.detail);
  if (!written.Ok()) return Failure("nie można zapisać pliku " + command.file + ": " + written.detail);
  // Reached only once the file is known to be written, since both failures above have returned.
  CPrivateFiles::RestrictIfInProgramFolder(command.file);
  return 0;
}

// Copies the local journal only. A server is refused whether it came from --database or from the
// saved settings, so somebody who works on a server does not get a copy of the local file by
// mistake.
int Backup(const CCommandLine& command) {
  const CDatabaseSettings database = ChosenDatabase(command);
  if (database.IsServer()) return Failure("kopię bazy na serwerze PostgreSQL robi się programem pg_dump");
  if (const auto problem = CJournalBackup::FolderProblem(command.file)) return Failure(*problem);
  {
    // Opened first, so the copy has the current schema and the results that waited in the recovery file.
    CSqliteJournal journal(CDataPaths::JournalPath());
    if (const auto problem = OpenJournal(journal, false)) return Failure(*problem);
  }
  // The block above has ended, so its journal object is already destroyed when the copy is made
  // from the path.
  if (const auto problem = CJournalBackup::Write(CDataPaths::JournalPath(), command.file)) return Failure(*problem);
  // Noted after a successful write only, so a failed copy leaves the earlier note in place. The
  // folder is stored as an absolute path: "kopie/a.db" given in /home/ola is noted as
  // /home/ola/kopie, which still holds when the program is next started elsewhere.
  CJournalBackup::NoteMade(CDataPaths::SettingsPath(), CHostClock::Now(),
                           QFileInfo(command.file).absolutePath());
  return 0;
}

// The source is the local journal, whatever database the settings name. It is opened first, so a
// missing one is reported before the server's journal is opened.
int CopyJournalTo(const CCommandLine& command) {
  CSqliteJournal source(CDataPaths::JournalPath());
  if (const auto problem = OpenJournal(source, false)) return Failure(*problem);
  CPostgresJournal target(command.copyTarget, QString(), CPostgresJournal::DefaultRecoveryPath(command.copyTarget));
  if (const auto problem = OpenJournal(target, true)) return Failure(*problem);
  const CJournalCopyResult copy = CopyJournal(source, target);
  if (!copy.ok) return Failure(copy.error);
  // One pass of arg(): a socket folder in the address reads %2F, which a second pass would take for a marker.
  Print(stdout, QStringLiteral("Skopiowano do %1: pacjentów %2, ustawień %3, treningów %4 (z notatką %5), zadań %6; "
                               "liczby zgadzają się z bazą na tym komputerze.\n")
                    .arg(target.DatabasePath(), QString::number(copy.target.patients),
                         QString::number(copy.target.settings), QString::number(copy.target.trainings),
                         QString::number(copy.target.notes), QString::number(copy.target.tasks)));
  return 0;
}

// Every finding on standard output, so a material author can send it on; an unreadable file on standard error.
int CheckMaterial(const CCommandLine& command) {
  const CFileCheck check = CheckMaterialFile(command.file);
  // An unreadable file has no findings to list, so its lines are joined into one error message and
  // nothing goes to standard output.
  if (check.result == CFileCheck::Unreadable) {
    Print(stderr, "talvero: " + check.lines.join('\n') + "\n");
    return CFileCheck::Unreadable;
  }
  for (const QString& line : check.lines) Print(stdout, line + "\n");
  // The enumerator itself becomes the exit code, and the help text promises 0, 1 and 2 to scripts.
  // Renumbering CFileCheck's results would change what they see.
  return check.result;
}

// Ends with 0 both when there was nothing to repair and when the repair succeeded; the printed
// text tells the two apart. Damage() is asked first, so an intact journal is never passed to
// Repair().
int RepairJournal(const CCommandLine& command) {
  if (ChosenDatabase(command).IsServer())
    return Failure("bazę na serwerze PostgreSQL sprawdza i naprawia jej administrator");
  const QString path = CDataPaths::JournalPath();
  if (const auto missing = Missing(path)) return Failure(*missing);
  const std::optional<QString> damage = CJournalCheck::Damage(path);
  if (!damage) {
    Print(stdout, "Baza " + path + " jest cała; nie ma czego naprawiać.\n");
    return 0;
  }
  Print(stdout, "Baza " + path + " jest uszkodzona (" + *damage + ").\n");
  const CJournalCheck::CRepair repair = CJournalCheck::Repair(path);
  if (!repair.ok) return Failure(repair.error + "; uszkodzona baza została na miejscu");
  Print(stdout, CJournalCheck::Report(repair) + "\n");
  // Results that waited in the recovery file while the journal was damaged go into the new one.
  CSqliteJournal journal(path);
  // Also proves that the repaired file can be opened before success is returned. LastImport() is
  // read only after this call.
  if (!journal.Open()) return Failure("naprawiona baza się nie otwiera: " + journal.LastError());
  if (journal.LastImport().imported > 0)
    Print(stdout, QStringLiteral("Wyniki przeniesione do bazy z pliku awaryjnego: %1.\n").arg(journal.LastImport().imported));
  return 0;
}

}  // namespace

// Turns the arguments into one mode with its values and does no work itself. Help and version win
// over everything else that parses, then come stray arguments and clashing commands, then the
// rules of each command. A mistake comes back as CMode::Error with its text, so the caller has to
// look at the mode before using any other field.
CCommandLine CCommandLine::Parse(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Talvero: ćwiczenia terapii mowy i języka, pacjenci i ich wyniki.\n"
      "Bez opcji otwiera okno programu; opcje eksportu i kopii działają bez okna i bez ekranu.");
  // Qt's own help option would describe itself in English.
  const QCommandLineOption help({"h", "help"}, "Wyświetla tę pomoc.");
  parser.addOption(help);
  const QCommandLineOption version = parser.addVersionOption();
  const QCommandLineOption exportCsv(
      "export-csv",
      "Zapisuje treningi wszystkich pacjentów (lub jednego, zob. --patient) w pliku CSV i kończy; plik, który już "
      "istnieje, zastępuje.",
      "PLIK");
  const QCommandLineOption exportTasks(
      "export-tasks-csv",
      "Jak --export-csv, ale po jednym wierszu na zadanie: słowa, nazwy, odpowiedzi pacjenta, poprawki, reakcja, "
      "wynik; z numerem i datą treningu.",
      "PLIK");
  const QCommandLineOption patient("patient", "Z --export-csv lub --export-tasks-csv: tylko pacjent o tym numerze.",
                                   "NR");
  const QCommandLineOption backup(
      "backup",
      "Zapisuje spójną kopię bazy pacjentów i wyników w nowym pliku i kończy (także gdy program pracuje); "
      "pliku, który już istnieje, nie zastępuje.",
      "PLIK");
  const QCommandLineOption database(
      "database",
      "Na ten jeden raz używa bazy na serwerze PostgreSQL zamiast wybranej w oknie \"Baza danych…\", np. "
      "postgresql://ola@serwer/talvero (hasło: plik ~/.pgpass, nigdy w adresie).",
      "URI");
  const QCommandLineOption copyTo(
      "copy-journal-to",
      "Kopiuje pacjentów, ustawienia, treningi i notatki z bazy na tym komputerze do pustej bazy PostgreSQL, "
      "z tymi samymi numerami pacjentów, sprawdza liczby i kończy.",
      "URI");
  const QCommandLineOption checkMaterial(
      "check-material",
      "Sprawdza materiał ćwiczenia czytania (tekst w UTF-8 albo Windows-1250 lub plik .dat) tak jak edytor "
      "materiału i wypisuje każdy błąd jako WIERSZ: powód. Kończy się kodem 0, gdy są najwyżej podpowiedzi, 1 przy "
      "błędach, 2, gdy pliku nie da się odczytać.",
      "PLIK");
  parser.addOption(exportCsv);
  parser.addOption(exportTasks);
  parser.addOption(checkMaterial);
  parser.addOption(patient);
  parser.addOption(backup);
  parser.addOption(database);
  parser.addOption(copyTo);
  const QCommandLineOption repair(
      "repair-journal",
      "Przenosi do nowej bazy pacjentów i wyników wszystko, co da się odczytać z uszkodzonej, podaje liczby "
      "pacjentów i treningów i kończy; uszkodzony plik zostaje obok pod nazwą z datą.");
  parser.addOption(repair);

  CCommandLine command;
  // Taken after the last addOption, because the text lists only the options added so far. It is
  // kept in the command since the parser is gone by the time RunCommandLine prints it.
  command.help = parser.helpText();
  // Replaces a mode that was already set: --check-material with an empty name has CheckMaterial by
  // then and still ends as Error.
  const auto fail = [&](const QString& error) {
    command.mode = CMode::Error;
    command.error = error;
    return command;
  };
  // parse() only reports, whereas process() would print and exit the program by itself. For that
  // reason help and version are handled by hand below.
  if (!parser.parse(arguments)) return fail(parser.errorText());
  if (parser.isSet(help)) {
    command.mode = CMode::Help;
    return command;
  }
  if (parser.isSet(version)) {
    command.mode = CMode::Version;
    return command;
  }
  if (!parser.positionalArguments().isEmpty())
    return fail("nieoczekiwany argument: " + parser.positionalArguments().constFirst());
  // Counts the commands given: --export-csv a --backup b makes 2 and is refused. --patient and
  // --database are left out because they only modify a command. A new command has to be added to
  // this sum, or it could be combined with another and silently win or lose by its place below.
  if (int(parser.isSet(exportCsv)) + int(parser.isSet(exportTasks)) + int(parser.isSet(backup)) +
          int(parser.isSet(copyTo)) + int(parser.isSet(checkMaterial)) + int(parser.isSet(repair)) >
      1)
    return fail(
        "--export-csv, --export-tasks-csv, --backup, --copy-journal-to, --check-material i --repair-journal podaj "
        "osobno");
  if (parser.isSet(checkMaterial)) {
    if (parser.isSet(database) || parser.isSet(patient))
      return fail("--check-material sprawdza tylko plik; bez --database i --patient");
    command.mode = CMode::CheckMaterial;
    command.file = parser.value(checkMaterial);
    // This branch returns before the common check for an empty file name at the end, so it needs
    // its own.
    if (command.file.isEmpty()) return fail("brak nazwy pliku");
    return command;
  }
  QString uriError;
  if (parser.isSet(database)) {
    command.database = CDatabaseSettings::FromUri(parser.value(database), uriError);
    if (!command.database) return fail("--database: " + uriError);
  }
  if (parser.isSet(copyTo)) {
    if (parser.isSet(database)) return fail("--copy-journal-to kopiuje z bazy na tym komputerze; bez --database");
    if (parser.isSet(patient)) return fail("--patient działa tylko z --export-csv");
    const auto target = CDatabaseSettings::FromUri(parser.value(copyTo), uriError);
    if (!target) return fail("--copy-journal-to: " + uriError);
    command.copyTarget = *target;
    command.mode = CMode::CopyJournal;
    return command;
  }
  // --database is let through here; RepairJournal refuses it when it names a server.
  if (parser.isSet(repair)) {
    if (parser.isSet(patient)) return fail("--patient działa tylko z --export-csv");
    command.mode = CMode::RepairJournal;
    return command;
  }
  // The commands that returned above refused --patient themselves, so this catches it with
  // --backup or with no command at all.
  if (parser.isSet(patient)) {
    if (!parser.isSet(exportCsv) && !parser.isSet(exportTasks))
      return fail("--patient działa tylko z --export-csv lub --export-tasks-csv");
    bool ok = false;
    const qint64 number = parser.value(patient).toLongLong(&ok);
    // toLongLong clears ok for text that is not a whole number and for one too large for 64 bits.
    // So "12" passes, while "12a" and "0" are refused.
    if (!ok || number <= 0) return fail("numer pacjenta to liczba dodatnia, a nie „" + parser.value(patient) + "”");
    command.patient = number;
  }
  // At most one of these is set, thanks to the count above, so the order of the branches does not
  // matter.
  if (parser.isSet(exportCsv)) {
    command.mode = CMode::ExportCsv;
    command.file = parser.value(exportCsv);
  } else if (parser.isSet(exportTasks)) {
    command.mode = CMode::ExportTasksCsv;
    command.file = parser.value(exportTasks);
  } else if (parser.isSet(backup)) {
    command.mode = CMode::Backup;
    command.file = parser.value(backup);
  }
  // Window is exempt because it needs no file; --database on its own also gets through here.
  if (command.mode != CMode::Window && command.file.isEmpty()) return fail("brak nazwy pliku");
  return command;
}

// Maps each mode to its function and returns the process's exit code. The switch has no default,
// so a compiler that warns about unhandled enumerators will point here when a mode is added.
int RunCommandLine(const CCommandLine& command) {
  switch (command.mode) {
    case CCommandLine::CMode::Help:
      Print(stdout, command.help);
      return 0;
    case CCommandLine::CMode::Version:
      Print(stdout, QStringLiteral("talvero %1\n").arg(QStringLiteral(TALVERO_VERSION)));
      return 0;
    case CCommandLine::CMode::ExportCsv:
    case CCommandLine::CMode::ExportTasksCsv:
      return ExportCsv(command);
    case CCommandLine::CMode::Backup:
      return Backup(command);
    case CCommandLine::CMode::CopyJournal:
      return CopyJournalTo(command);
    case CCommandLine::CMode::CheckMaterial:
      return CheckMaterial(command);
    case CCommandLine::CMode::RepairJournal:
      return RepairJournal(command);
    case CCommandLine::CMode::Error:
      Print(stderr, "talvero: " + command.error + "\nWpisz „talvero --help”, aby zobaczyć opcje.\n");
      return 1;
    // Nothing is run for this mode, and the 0 below says only that nothing failed.
    case CCommandLine::CMode::Window:
      break;
  }
  return 0;
}
