// Where the host finds its modules and keeps its journal and settings.
#include "CDataPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <unistd.h>

#include <cstddef>

namespace CDataPaths {

// Works out each path anew on every call, keeping no state and creating no folders. The data,
// settings, state and cache paths follow one pattern: an environment variable, else a folder under
// home. The log folder falls back on the state folder.
QString ExecutableFolder() {
  // readlink itself: std::filesystem's would map pages of its code at every start for this one call.
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // readlink writes no terminating zero, so the length is passed on; a full 4096 bytes may be a
  // cut path and is turned down like -1.
  if (length > 0 && static_cast<std::size_t>(length) < sizeof path)
    return QFileInfo(QString::fromLocal8Bit(path, length)).absolutePath();
  return QCoreApplication::applicationDirPath();
}

QString DataFolder() {
  QString base = qEnvironmentVariable("XDG_DATA_HOME");
  // A relative base would make the journal's place depend on the folder the host was started from.
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.local/share";
  return base + "/Mendrel/Talvero";
}

QString JournalPath() { return DataFolder() + "/talvero.sqlite"; }

QString SettingsPath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.config";
  return base + "/Mendrel/Talvero/talvero.conf";
}

QString LogBaseFolder() {
  const QString appData = qEnvironmentVariable("APPDATA");
  if (!appData.isEmpty()) return appData + "/Mendrel/Talvero";
  return StateFolder();
}

QString StateFolder() {
  QString base = qEnvironmentVariable("XDG_STATE_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.local/state";
  return base + "/Mendrel/Talvero";
}

QString ModuleCachePath() {
  QString base = qEnvironmentVariable("XDG_CACHE_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.cache";
  return base + "/Mendrel/Talvero/modules";
}

}  // namespace CDataPaths
