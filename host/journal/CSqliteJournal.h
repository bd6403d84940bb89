// The journal in one SQLite file, with its recovery file beside it.
#pragma once

#include "CSqlJournal.h"

class CSqliteJournal final : public CSqlJournal {
 public:
  // busyTimeoutMs: how long a write waits for another program holding the database.
  explicit CSqliteJournal(const QString& databasePath, int busyTimeoutMs = 3000);

  // Creates the folder first; SQLite creates the file itself.
  bool Open() override;
  std::unique_ptr<CSqlJournal> Twin() const override {
    return WithPlaces(std::make_unique<CSqliteJournal>(DatabasePath(), busyTimeoutMs_));
  }

 private:
  int busyTimeoutMs_;
};
