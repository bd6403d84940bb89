// The host's command line: what was asked for, read before any application object exists.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct CCommandLine {
  enum class CMode { Window, Help, Version, ExportCsv, Backup, Error };
  CMode mode = CMode::Window;
  QString file;                    // --export-csv FILE, --backup FILE
  std::optional<qint64> patient;   // --patient N
  QString error;                   // for CMode::Error: what was wrong, one line
  QString help;                    // the text --help prints

  // arguments as the process got them, the program's name first.
  static CCommandLine Parse(const QStringList& arguments);
  bool NeedsWindow() const { return mode == CMode::Window; }
};

// Carries out everything but CMode::Window without a display; returns the exit status: 0 done, 1 failed (the
// reason on standard error). Needs a QCoreApplication.
int RunCommandLine(const CCommandLine& command);
