// Keeping the program's folders and files to their owner: patients' results are health data.
#include "CPrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "CDataPaths.h"

namespace CPrivateFiles {

namespace {

// Rights are narrowed in one place, StripGroupAndOthers, which the calls for a single file and for
// a whole tree both go through. PrepareProgramFolders ties the parts together: for each folder
// from ProgramFolders it makes the folder, then tightens it, and last creates the settings file.
// Nothing is kept between calls; the file system holds all the state.
constexpr mode_t kGroupAndOthers = S_IRWXG | S_IRWXO;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// lstat, so a link is never followed to something outside the program's folders.
void StripGroupAndOthers(const QString& path) {
  struct stat info {};
  const QByteArray native = Native(path);
  if (::lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode)) return;
  // 0644 leaves 0044 here, so chmod sets 0600; 0700 leaves 0 and needs no call.
  if ((info.st_mode & kGroupAndOthers) == 0) return;
  ::chmod(native.constData(), info.st_mode & 07777 & ~kGroupAndOthers);
}

}  // namespace

bool MakeFolder(const QString& folder) {
  const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  if (QFileInfo(absolute).isDir()) return true;
  const QString parent = QFileInfo(absolute).path();
  // The root is its own parent, which ends the recursion.
  if (parent != absolute && !MakeFolder(parent)) return false;
  // The umask may take rights away from 0700, never add any.
  if (::mkdir(Native(absolute).constData(), S_IRWXU) == 0) return true;
  return QFileInfo(absolute).isDir();  // another program made it in the meantime
}

void Tighten(const QString& folder) {
  const QFileInfo top(folder);
  if (!top.isDir() || top.isSymLink()) return;
  StripGroupAndOthers(folder);
  // Without FollowSymlinks the iterator lists a linked folder but does not enter it.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) StripGroupAndOthers(it.next());
}

bool CreateFile(const QString& path) {
  // O_EXCL leaves an existing file's content and mode untouched; EEXIST then counts as success
  // below.
  const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  return errno == EEXIST;
}

void Restrict(const QString& path) { StripGroupAndOthers(path); }

QStringList ProgramFolders() {
  return {CDataPaths::DataFolder(), CDataPaths::LogBaseFolder(), QFileInfo(CDataPaths::SettingsPath()).path()};
}

bool IsInProgramFolder(const QString& path) {
  const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  // The added slash keeps /a/data2 from matching /a/data.
  for (const QString& folder : ProgramFolders())
    if (file.startsWith(QDir::cleanPath(folder) + '/')) return true;
  return false;
}

void RestrictIfInProgramFolder(const QString& path) {
  if (IsInProgramFolder(path)) Restrict(path);
}

void PrepareProgramFolders() {
  for (const QString& folder : ProgramFolders()) {
    MakeFolder(folder);
    Tighten(folder);
  }
  // Comes after the loop, which has made the settings folder and tightened an older settings file.
  CreateFile(CDataPaths::SettingsPath());
}

}  // namespace CPrivateFiles
