// Values for the program's settings file written on a thread of their own, so a choice never waits for the disk.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <condition_variable>
#include <mutex>
#include <thread>

class CSettingsWriter {
 public:
  explicit CSettingsWriter(QString path);
  // Writes what still waits before it ends: the last choice outlives the window.
  ~CSettingsWriter();
  CSettingsWriter(const CSettingsWriter&) = delete;
  CSettingsWriter& operator=(const CSettingsWriter&) = delete;

  // Only a change is written (each write ends with a sync to disk); the latest value of a key wins.
  void Set(const QString& key, const QVariant& value);
  // Waits until everything set so far is in the file.
  void Flush();

 private:
  void Work();

  QString path_;
  QHash<QString, QString> known_;  // on the caller's thread: the value each key has or will have in the file
  std::mutex mutex_;
  std::condition_variable wake_, written_;
  QHash<QString, QVariant> pending_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread thread_;
};
