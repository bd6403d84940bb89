// Results safe on this computer before any database is tried: JSON lines in files shared by every process.
#include "COutbox.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QUuid>
#include <cerrno>

#include "CPrivateFiles.h"
#include "CRecoveryFile.h"

namespace {

// Made up once for this program; only its sameness matters.
const QUuid kLineKeys("6f1d1c9e-52a4-4c57-9a43-3b1f0c1de7a2");

int OpenRetrying(const QByteArray& path, int flags, mode_t mode = 0600) {
  int fd;
  do fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

// A new name in a folder is on the disk only once the folder itself is synced.
bool SyncFolder(const QString& file) {
  const int fd = OpenRetrying(QFile::encodeName(QFileInfo(file).absolutePath()), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Held for every read, append and rewrite of one place, by whichever process: a lock file beside it, since the
// place itself is replaced by a rename when records leave it.
class CPlaceLock {
 public:
  explicit CPlaceLock(const QString& place) {
    CPrivateFiles::MakeFolder(QFileInfo(place).absolutePath());
    fd_ = OpenRetrying(QFile::encodeName(place + ".lock"), O_RDWR | O_CREAT);
    if (fd_ < 0) return;
    int rc;
    do rc = ::flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~CPlaceLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  CPlaceLock(const CPlaceLock&) = delete;
  CPlaceLock& operator=(const CPlaceLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

std::optional<QByteArray> ReadWhole(const QString& place) {
  const int fd = OpenRetrying(QFile::encodeName(place), O_RDONLY);
  if (fd < 0) return errno == ENOENT ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
  QByteArray bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, n);
  }
  ::close(fd);
  return bytes;
}

QList<QByteArray> LinesOf(const QByteArray& bytes) {
  QList<QByteArray> lines;
  for (const QByteArray& raw : bytes.split('\n')) {
    const QByteArray text = raw.trimmed();
    if (!text.isEmpty()) lines.append(text);
  }
  return lines;
}

bool AppendLine(const QString& place, const QByteArray& line) {
  const CPlaceLock lock(place);
  if (!lock.Held()) return false;
  const int fd = OpenRetrying(QFile::encodeName(place), O_RDWR | O_APPEND | O_CREAT);
  if (fd < 0) return false;
  struct stat before {};
  bool ok = ::fstat(fd, &before) == 0;
  QByteArray bytes = line + '\n';
  // A line cut short by a crash gets its own end first, so the two never run together.
  char last = '\n';
  if (ok && before.st_size > 0 && ::pread(fd, &last, 1, before.st_size - 1) == 1 && last != '\n') bytes.prepend('\n');
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) {
    // A full disk may take half a line; it goes again so the file stays whole.
    if (::ftruncate(fd, before.st_size) == 0) ::fsync(fd);
    ::close(fd);
    if (before.st_size == 0) ::unlink(QFile::encodeName(place).constData());
    return false;
  }
  ::close(fd);
  return SyncFolder(place);
}

bool Replace(const QString& place, const QList<QByteArray>& lines) {
  const QByteArray name = QFile::encodeName(place);
  if (lines.isEmpty()) {
    if (::unlink(name.constData()) != 0 && errno != ENOENT) return false;
    return SyncFolder(place);
  }
  const QByteArray temporary = name + ".new";
  const int fd = OpenRetrying(temporary, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  QByteArray bytes;
  for (const QByteArray& line : lines) bytes += line + '\n';
  const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temporary.constData(), name.constData()) != 0) {
    ::unlink(temporary.constData());
    return false;
  }
  return SyncFolder(place);
}

}  // namespace

COutbox::COutbox(QStringList places) : places_(std::move(places)) {}

void COutbox::AddPlace(const QString& path) {
  if (!path.isEmpty() && !places_.contains(path)) places_.append(path);
}

QString COutbox::KeyOf(const QByteArray& line, const std::optional<CTrainingRecord>& record) {
  if (record && !record->key.isEmpty()) return record->key;
  return QUuid::createUuidV5(kLineKeys, line).toString(QUuid::WithoutBraces);
}

std::optional<QString> COutbox::Append(const CTrainingRecord& record) const {
  const QByteArray line = CRecoveryFile::EncodeLine(record);
  for (const QString& place : places_)
    if (AppendLine(place, line)) return place;
  return std::nullopt;
}

QList<COutbox::CEntry> COutbox::Read() const {
  QList<CEntry> entries;
  for (const QString& place : places_) {
    if (!QFileInfo::exists(place)) continue;
    // On a medium nobody can write to there is no lock to take, and nobody to wait for.
    const CPlaceLock lock(place);
    const std::optional<QByteArray> bytes = ReadWhole(place);
    if (!bytes) continue;
    for (const QByteArray& text : LinesOf(*bytes)) {
      std::optional<CTrainingRecord> record = CRecoveryFile::DecodeLine(text);
      const QString key = KeyOf(text, record);
      entries.append({text, std::move(record), key, place});
    }
  }
  return entries;
}

bool COutbox::Remove(const QSet<QString>& keys) const {
  if (keys.isEmpty()) return true;
  bool ok = true;
  for (const QString& place : places_) {
    if (!QFileInfo::exists(place)) continue;
    const CPlaceLock lock(place);
    if (!lock.Held()) {
      ok = false;
      continue;
    }
    const std::optional<QByteArray> bytes = ReadWhole(place);
    if (!bytes) {
      ok = false;
      continue;
    }
    QList<QByteArray> kept;
    bool removed = false;
    for (const QByteArray& text : LinesOf(*bytes)) {
      const std::optional<CTrainingRecord> record = CRecoveryFile::DecodeLine(text);
      if (record && keys.contains(KeyOf(text, record)))
        removed = true;
      else
        kept.append(text);
    }
    // Left as it is when it cannot be rewritten: the records go again, and their keys keep them one row each.
    if (removed && !Replace(place, kept)) ok = false;
  }
  return ok;
}
