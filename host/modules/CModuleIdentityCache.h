// What each module said of itself (GetScriptInfo), kept between starts under its file's size and time, so a start
// lists the modules without loading them.
#pragma once

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <optional>

struct CModuleIdentity {
  QString group, displayName, codeName;
};

class CModuleIdentityCache {
 public:
  // Reads the file; one missing, unreadable or of another kind is an empty cache.
  explicit CModuleIdentityCache(QString file);

  // The identity kept for the module file as it is now: same path, size and time of change; none otherwise.
  std::optional<CModuleIdentity> Find(const QFileInfo& module) const;
  // Keeps the identity for the next start; what is not kept again before Save is dropped.
  void Keep(const QFileInfo& module, const CModuleIdentity& identity);
  // Keeps everything read except the module's, for a module that no longer loads.
  void Forget(const QString& modulePath);
  // Writes the kept identities when they differ from what was read. A cache only: written without waiting for the
  // disk, and read again as empty should it come out torn.
  void Save() const;

 private:
  static QString Line(const QFileInfo& module, const CModuleIdentity& identity);

  QString file_;
  QStringList read_;  // the lines as read
  QStringList kept_;  // the lines to write
};
