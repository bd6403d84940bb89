// The host's command line: what was asked for, read before any application object exists.
#include "CCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>

#include "CCsvExport.h"
#include "CDataPaths.h"
#include "CModuleCatalog.h"
#include "CSqliteJournal.h"

namespace {

void Print(FILE* stream, const QString& text) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
  std::fflush(stream);
}

int Failure(const QString& reason) {
  Print(stderr, "talvero: " + reason + "\n");
  return 1;
}

// The journal as it stands; a missing one is an error rather than a new empty database.
std::optional<QString> OpenJournal(CSqliteJournal& journal) {
  if (!QFileInfo::exists(journal.DatabasePath()))
    return "nie ma jeszcze bazy pacjentów " + journal.DatabasePath() + " (program nie był jeszcze używany)";
  if (!journal.Open()) return journal.LastError();
  return std::nullopt;
}

int ExportCsv(const CCommandLine& command) {
  CSqliteJournal journal(CDataPaths::JournalPath());
  if (const auto problem = OpenJournal(journal)) return Failure(*problem);
  QList<CPatient> patients;
  if (command.patient) {
    const auto patient = journal.Patient(*command.patient);
    if (!patient) return Failure(QStringLiteral("w bazie nie ma pacjenta nr %1").arg(*command.patient));
    patients.append(*patient);
  } else {
    patients = journal.Patients(true);
  }
  QHash<qint64, QString> names;
  QList<CTrainingRecord> trainings;
  for (const CPatient& patient : patients) {
    names.insert(patient.id, patient.name);
    trainings += journal.Trainings(patient.id);
  }
  const QHash<QString, QString> modules = CModuleCatalog::DisplayNames(CDataPaths::ExecutableFolder());
  const QByteArray csv = TrainingsCsv(
      trainings, [&](const QString& code) { return modules.value(code, code); },
      [&](qint64 id) { return names.value(id); });
  QSaveFile file(command.file);
  if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
    return Failure("nie można zapisać pliku " + command.file + ": " + file.errorString());
  return 0;
}

int Backup(const CCommandLine& command) {
  CSqliteJournal journal(CDataPaths::JournalPath());
  if (const auto problem = OpenJournal(journal)) return Failure(*problem);
  if (!journal.Backup(command.file)) return Failure(journal.LastError());
  return 0;
}

}  // namespace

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
      "export-csv", "Zapisuje treningi wszystkich pacjentów (lub jednego, zob. --patient) w pliku CSV i kończy.",
      "PLIK");
  const QCommandLineOption patient("patient", "Z --export-csv: tylko pacjent o tym numerze.", "NR");
  const QCommandLineOption backup(
      "backup", "Zapisuje spójną kopię bazy pacjentów i wyników w nowym pliku i kończy (także w czasie pracy programu).",
      "PLIK");
  parser.addOption(exportCsv);
  parser.addOption(patient);
  parser.addOption(backup);

  CCommandLine command;
  command.help = parser.helpText();
  const auto fail = [&](const QString& error) {
    command.mode = CMode::Error;
    command.error = error;
    return command;
  };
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
  if (parser.isSet(exportCsv) && parser.isSet(backup)) return fail("--export-csv i --backup podaj osobno");
  if (parser.isSet(patient)) {
    if (!parser.isSet(exportCsv)) return fail("--patient działa tylko z --export-csv");
    bool ok = false;
    const qint64 number = parser.value(patient).toLongLong(&ok);
    if (!ok || number <= 0) return fail("numer pacjenta to liczba dodatnia, a nie „" + parser.value(patient) + "”");
    command.patient = number;
  }
  if (parser.isSet(exportCsv)) {
    command.mode = CMode::ExportCsv;
    command.file = parser.value(exportCsv);
  } else if (parser.isSet(backup)) {
    command.mode = CMode::Backup;
    command.file = parser.value(backup);
  }
  if (command.mode != CMode::Window && command.file.isEmpty()) return fail("brak nazwy pliku");
  return command;
}

int RunCommandLine(const CCommandLine& command) {
  switch (command.mode) {
    case CCommandLine::CMode::Help:
      Print(stdout, command.help);
      return 0;
    case CCommandLine::CMode::Version:
      Print(stdout, QStringLiteral("talvero %1\n").arg(QStringLiteral(TALVERO_VERSION)));
      return 0;
    case CCommandLine::CMode::ExportCsv:
      return ExportCsv(command);
    case CCommandLine::CMode::Backup:
      return Backup(command);
    case CCommandLine::CMode::Error:
      Print(stderr, "talvero: " + command.error + "\nWpisz „talvero --help”, aby zobaczyć opcje.\n");
      return 1;
    case CCommandLine::CMode::Window:
      break;
  }
  return 0;
}
