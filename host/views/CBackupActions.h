// The window's backup: "Kopia zapasowa…", "Przywróć z kopii…" and the calm reminder when none was made for a while.
#pragma once

#include <QDateTime>
#include <QObject>
#include <functional>

#include "CJournal.h"
#include "CJournalWatch.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QThread;
class QWidget;

class CBackupActions : public QObject {
  Q_OBJECT
 public:
  // The reminder goes to the window's status bar; the questions and messages go through the window's handlers.
  CBackupActions(CJournal& journal, QWidget* window, QStatusBar* status, CJournalWatch::CQuestion question,
                 CJournalWatch::CMessage message);
  ~CBackupActions() override;

  // Adds "Kopia zapasowa…" and "Przywróć z kopii…" to the menu; for a journal on a server they are off and say why.
  void AddTo(QMenu* menu);
  // A journal in a file of this computer; a server's database is backed up and restored by the server's own means.
  bool Serves() const { return !journal_.CheckableFile().isEmpty(); }

  // "Kopia zapasowa…": asks for the folder (the last one offered), then BackupInto.
  void Backup();
  // Writes a backup into the folder under a dated name no file has yet, while the window waits with a word on
  // screen; says where it went or why not.
  void BackupInto(const QString& folder);
  // "Przywróć z kopii…": asks for the file, then RestoreFrom.
  void Restore();
  // Checks the backup and says what it holds; after a question, puts it in the journal's place and opens it.
  void RestoreFrom(const QString& backup);

  // Shows or hides the reminder; the journal's first training is looked up on a thread of its own when needed.
  void CheckReminder();
  QLabel* Reminder() const { return reminder_; }

  QAction* BackupAction() const { return backupAction_; }
  QAction* RestoreAction() const { return restoreAction_; }

 signals:
  // Another file is the journal now: the window reads it again.
  void journalReplaced();
  // CheckReminder has shown or hidden the reminder.
  void reminderChecked();

 private:
  void ShowReminder(const std::optional<QDateTime>& lastBackup, const std::optional<QDateTime>& firstTraining);

  CJournal& journal_;
  QWidget* window_;
  CJournalWatch::CQuestion question_;
  CJournalWatch::CMessage message_;
  QLabel* reminder_;
  QThread* looking_ = nullptr;
  QAction* backupAction_ = nullptr;
  QAction* restoreAction_ = nullptr;
};
