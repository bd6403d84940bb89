// The journal in one SQLite file, with its recovery file beside it.
#pragma once

#include "CSqlJournal.h"

class CSqliteJournal final : public CSqlJournal {
 public:
  // busyTimeoutMs: how long a write waits for another program holding the database.
  explicit CSqliteJournal(const QString& databasePath, int busyTimeoutMs = 3000);

  // Creates the folder first; SQLite creates the file itself. A file up to checkedAtOpen bytes is checked first;
  // a damaged one, or one on a medium that cannot be written, opens read-only.
  bool Open() override;
  std::unique_ptr<CSqlJournal> Twin() const override;

  QString CheckableFile() const override { return DatabasePath(); }
  bool CheckedAtOpen() const override { return checkedAtOpen_; }
  // Files up to this size are checked as they open (tests make a small one count as large).
  void SetCheckedAtOpenUpTo(qint64 bytes) { checkLimit_ = bytes; }
  void MarkDamaged(const QString& damage) override;
  void Release() override { Close(); }
  bool OpenRepaired() override;

 private:
  qint64 checkLimit_;
  int busyTimeoutMs_;
  bool checkedAtOpen_ = false;
};
