// The host's command line: what was asked for, read before any application object exists.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "CDatabaseSettings.h"

struct CCommandLine {
  enum class CMode {
    Window, Help, Version, ExportCsv, ExportTasksCsv, Backup, CopyJournal, CheckMaterial, RepairJournal, Error };
  CMode mode = CMode::Window;
  QString file;  // --export-csv FILE, --export-tasks-csv FILE, --backup FILE, --check-material FILE
  std::optional<qint64> patient;   // --patient N
  std::optional<CDatabaseSettings> database;  // --database URI: the journal for this run instead of the chosen one
  CDatabaseSettings copyTarget;    // --copy-journal-to URI
  QString error;                   // for CMode::Error: what was wrong, one line
  QString help;                    // the text --help prints

  // arguments as the process got them, the program's name first.
  static CCommandLine Parse(const QStringList& arguments);
  bool NeedsWindow() const { return mode == CMode::Window; }
};

// Carries out everything but CMode::Window without a display; returns the exit status: 0 done, 1 failed (the
// reason on standard error); for --check-material 0 without problems (hints may be printed), 1 with problems,
// 2 when the file cannot be read. Needs a QCoreApplication.
int RunCommandLine(const CCommandLine& command);
