// Values for the program's settings file written on a thread of their own, so a choice never waits for the disk.
#include "CSettingsWriter.h"

#include <QSettings>

// Set compares a value with the last one known for its key and queues only a change; the first
// change starts the thread. Work takes the whole queue at once and writes it with the mutex
// released, so Set can go on queueing. Flush and the destructor wait for that thread.
CSettingsWriter::CSettingsWriter(QString path) : path_(std::move(path)) {}

CSettingsWriter::~CSettingsWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void CSettingsWriter::Set(const QString& key, const QVariant& value) {
  if (!known_.contains(key)) known_.insert(key, QSettings(path_, QSettings::IniFormat).value(key).toString());
  if (known_.value(key) == value.toString()) return;
  known_.insert(key, value.toString());
  {
    const std::lock_guard lock(mutex_);
    pending_.insert(key, value);
    if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
  }
  wake_.notify_all();
}

void CSettingsWriter::Flush() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: Work empties it before it writes, so writing_ covers the values
  // already taken but not yet synced.
  written_.wait(lock, [this] { return pending_.isEmpty() && !writing_; });
}

void CSettingsWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !pending_.isEmpty(); });
    if (pending_.isEmpty()) return;  // stopping, and nothing left to write
    const QHash<QString, QVariant> values = std::exchange(pending_, {});
    writing_ = true;
    lock.unlock();
    {
      QSettings settings(path_, QSettings::IniFormat);
      for (auto at = values.begin(); at != values.end(); ++at) settings.setValue(at.key(), at.value());
      settings.sync();
    }
    lock.lock();
    writing_ = false;
    written_.notify_all();
  }
}
