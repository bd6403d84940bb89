// The window's backup: "Kopia zapasowa…", "Przywróć z kopii…" and the calm reminder when none was made for a while.
#include "CBackupActions.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QThread>
#include <memory>

#include "CDataPaths.h"
#include "CHostClock.h"
#include "CJournalBackup.h"
#include "CProgramSettings.h"
#include "CRecordFormat.h"
#include "TNoticeLabel.h"

namespace {

// Makes and restores backups of the journal from the menu, and keeps a reminder in the status bar.
// Backup and Restore ask for a place and hand it to BackupInto and RestoreFrom, which run the file
// work through RunWhileWaiting and tell the outcome through the message callback. A restore must
// release the journal before its file is replaced and open it again whatever the result.
// CheckReminder decides whether the reminder shows, asking a background thread for the first
// training when no backup is noted. Where Serves() is false, the menu actions are disabled and the
// commands only explain why.
const char* const kBackupTitle = "Kopia zapasowa";
const char* const kRestoreTitle = "Przywracanie bazy z kopii";
const char* const kOnServer =
    "Baza jest na serwerze PostgreSQL: jej kopie robi i przywraca administrator serwera (np. programami pg_dump i "
    "pg_restore), dla wszystkich stanowisk naraz.";

// Sums up a database for the messages; the bin and the newest training are named only when there
// are some. With 12 patients, an empty bin and 340 trainings it starts "pacjentów 12, treningów
// 340".
QString Holds(const CJournalBackup::CContents& contents) {
  QString text = QStringLiteral("pacjentów %1").arg(contents.patients);
  if (contents.binned > 0) text += QStringLiteral(" (i w koszu: %1)").arg(contents.binned);
  text += QStringLiteral(", treningów %1").arg(contents.trainings);
  if (contents.newest) text += ", najnowszy trening z dnia " + CRecordFormat::Date(contents.newest->date());
  return text;
}

// Backups are written into and restored from the folder of the last one, while it is there.
QString StartFolder() {
  const QString last = CJournalBackup::LastFolder(CDataPaths::SettingsPath());
  // The noted folder may be gone, for instance on a drive since unplugged; the home folder is
  // offered then.
  return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

}  // namespace

CBackupActions::CBackupActions(CJournal& journal, QWidget* window, QStatusBar* status,
                               CJournalWatch::CQuestion question, CJournalWatch::CMessage message)
    : QObject(window),
      journal_(journal),
      window_(window),
      question_(std::move(question)),
      message_(std::move(message)) {
  reminder_ = new TNoticeLabel("QLabel { color: #34495e; padding: 0 6px; }", QMargins(6, 0, 6, 0), window);
  reminder_->setTextFormat(Qt::RichText);
  reminder_->setToolTip(
      "Kopia zapasowa chroni pacjentów i ich wyniki przed awarią dysku, kradzieżą lub zgubieniem komputera. "
      "Przypomnienie wyłączysz w „Program → Ustawienia programu…”.");
  // The link name must match the href that ShowReminder puts into the text.
  connect(reminder_, &QLabel::linkActivated, this, [this](const QString& link) {
    if (link == "kopia") Backup();
  });
  status->addPermanentWidget(reminder_);
  reminder_->hide();
}

CBackupActions::~CBackupActions() {
  // Its answer has nowhere to go any more; it reads on a connection of its own and ends by itself;
  // its finished signal never reaches this object, so the thread is deleted here.
  if (looking_) {
    // A QThread must not be destroyed while running, so closing waits for the read to end. The
    // pointer is null when no look is pending, since the finished handler clears it.
    looking_->wait();
    delete looking_;
  }
}

void CBackupActions::AddTo(QMenu* menu) {
  backupAction_ = menu->addAction("&Kopia zapasowa…");
  restoreAction_ = menu->addAction("P&rzywróć z kopii…");
  connect(backupAction_, &QAction::triggered, this, &CBackupActions::Backup);
  connect(restoreAction_, &QAction::triggered, this, &CBackupActions::Restore);
  if (Serves()) return;
  // Menus don't show their actions' tooltips by default, and here the tooltip is what explains the
  // disabled entries.
  menu->setToolTipsVisible(true);
  for (QAction* action : {backupAction_, restoreAction_}) {
    action->setEnabled(false);
    action->setToolTip(kOnServer);
  }
}

void CBackupActions::Backup() {
  // Checked here too, since the reminder's link also leads here and not only the menu action.
  if (!Serves()) {
    message_(kBackupTitle, kOnServer, false);
    return;
  }
  const QString folder = QFileDialog::getExistingDirectory(window_, "Kopia zapasowa – folder kopii", StartFolder());
  if (!folder.isEmpty()) BackupInto(folder);
}

// Writes a backup under a free name in the folder and notes it on success. Serves() is checked by
// Backup, not here.
void CBackupActions::BackupInto(const QString& folder) {
  const QString journal = journal_.CheckableFile();
  // One moment serves both the file's name and the note of the backup, so the two agree even
  // around midnight.
  const QDateTime now = CHostClock::Now();
  const QString target = CJournalBackup::FreeName(folder, now.date());
  std::optional<QString> problem;
  // The result comes back through the captured reference and is read right after the call, so the
  // work must have ended when RunWhileWaiting returns.
  CJournalWatch::RunWhileWaiting(window_, kBackupTitle, "Zapisywanie kopii zapasowej bazy…",
                                 [&problem, journal, target] { problem = CJournalBackup::Write(journal, target); });
  if (problem) {
    message_(kBackupTitle, "Nie udało się zapisać kopii zapasowej: " + *problem + ".", true);
    return;
  }
  // Noted only after a successful write, so a failed attempt doesn't put off the reminder. The
  // absolute path keeps the folder valid as StartFolder's next suggestion, whatever the working
  // directory is then.
  CJournalBackup::NoteMade(CDataPaths::SettingsPath(), now, QFileInfo(folder).absoluteFilePath());
  CheckReminder();
  message_(kBackupTitle,
           "Kopia zapasowa bazy pacjentów i wyników jest w pliku\n" + QDir::toNativeSeparators(target) +
               "\n\nPrzechowuj ją poza tym komputerem (np. na pendrivie). Przywrócisz ją w „Program → Przywróć z "
               "kopii…”.",
           false);
}

void CBackupActions::Restore() {
  if (!Serves()) {
    message_(kRestoreTitle, kOnServer, false);
    return;
  }
  const QString file = QFileDialog::getOpenFileName(window_, "Przywróć z kopii – plik kopii", StartFolder(),
                                                    "Kopie bazy Talvero (*.sqlite);;Wszystkie pliki (*)");
  if (!file.isEmpty()) RestoreFrom(file);
}

// Checks the chosen file, asks for consent, then swaps the journal's file for it. Until the
// question is answered with yes, nothing is changed.
void CBackupActions::RestoreFrom(const QString& backup) {
  const QString journal = journal_.CheckableFile();
  // Canonical paths resolve links and relative parts, so the current database is recognised even
  // when it is picked by another route.
  if (QFileInfo(backup).canonicalFilePath() == QFileInfo(journal).canonicalFilePath()) {
    message_(kRestoreTitle, "Plik " + backup + " to obecna baza programu, nie jej kopia.", true);
    return;
  }
  CJournalBackup::CContents held, current;
  CJournalWatch::RunWhileWaiting(window_, kRestoreTitle, "Sprawdzanie kopii…", [&] {
    held = CJournalBackup::Read(backup);
    // The current database is read only for the comparison in the question, so an unusable backup
    // makes that needless.
    if (held.problem.isEmpty()) current = CJournalBackup::Read(journal, false);
  });
  if (!held.problem.isEmpty()) {
    message_(
        kRestoreTitle,
        "Nie można przywrócić bazy z pliku " + backup + ": " + held.problem + ".\n\nObecna baza została bez zmian.",
        true);
    return;
  }
  // A current database that can't be read doesn't stop the restore; its problem is shown in place
  // of the counts.
  const QString now = current.problem.isEmpty() ? Holds(current) : current.problem;
  if (!question_(kRestoreTitle,
                 "Kopia w pliku " + backup + " zawiera: " + Holds(held) + ".\nObecna baza zawiera: " + now +
                     ".\n\nPo przywróceniu program będzie pracował na kopii. Obecna baza zostanie zachowana obok "
                     "pod nazwą z datą (talvero.zastapiona-…); treningi i zmiany zapisane po zrobieniu kopii "
                     "zostaną tylko w niej. Wyniki czekające w pliku awaryjnym trafią do przywróconej bazy.\n\n"
                     "Zamknij przedtem Talvero w innych oknach i na innych kontach tego komputera.",
                 "Przywróć"))
    return;
  // Nothing only in memory while the journal is let go of; the recovery file stays in its place.
  journal_.SecureWaiting();
  // The waiting results are secured first, and the file is let go of before Restore replaces it.
  // From here each path must open the journal again.
  journal_.Release();
  CJournalBackup::CRestore restore;
  CJournalWatch::RunWhileWaiting(window_, kRestoreTitle, "Przywracanie bazy z kopii…",
                                 [&] { restore = CJournalBackup::Restore(backup, journal); });
  if (restore.ok)
    journal_.OpenRepaired();
  else
    journal_.Open();
  // Sent after a failed restore as well, because the journal was closed and reopened either way.
  emit journalReplaced();
  if (!restore.ok) {
    message_(kRestoreTitle, "Nie udało się przywrócić bazy: " + restore.error + ".\n\nObecna baza została na miejscu.",
             true);
    return;
  }
  message_(kRestoreTitle,
           "Przywrócono bazę z kopii " + backup + ": " + Holds(held) + ".\nDotychczasowa baza jest w pliku " +
               restore.replaced + "." + CJournalWatch::ReopenedNote(journal_, "Przywróconej bazy"),
           false);
  // The restored database may have a different first training, which the reminder counts from when
  // no backup is noted.
  CheckReminder();
}

// Shows or hides the reminder. With a noted backup the answer is immediate; otherwise it comes
// later from the thread, so callers learn of the end through reminderChecked.
void CBackupActions::CheckReminder() {
  const QString settings = CDataPaths::SettingsPath();
  if (!Serves() || !journal_.IsOpen() || !CProgramSettings::Load(settings).backupReminder) {
    reminder_->hide();
    emit reminderChecked();
    return;
  }
  const std::optional<QDateTime> last = CJournalBackup::LastMade(settings);
  if (last) {
    ShowReminder(last, std::nullopt);
    return;
  }
  // A second call while the thread runs starts no other; the pending answer will update the
  // reminder and send the signal.
  if (looking_) return;  // its answer comes
  // Without a backup the reminder counts from the first training, which the file is asked for without the window.
  auto first = std::make_shared<std::optional<QDateTime>>();
  const QString journal = journal_.CheckableFile();
  // The worker gets copies of the path and of the shared pointer and never touches this object.
  // The shared pointer keeps the result alive for whichever lambda ends last.
  looking_ = QThread::create([first, journal] { *first = CJournalBackup::FirstTraining(journal); });
  // With this object as the context, the handler runs in its thread, where the label may be
  // changed, and is dropped if the object is gone.
  connect(looking_, &QThread::finished, this, [this, first] {
    looking_->deleteLater();
    looking_ = nullptr;
    // A backup may have been made meanwhile.
    ShowReminder(CJournalBackup::LastMade(CDataPaths::SettingsPath()), *first);
  });
  looking_->start(QThread::LowPriority);
}

// Sets the reminder from the last backup or, without one, the first training; both may be missing.
// A backup of 1 March seen on 31 March reads as 30 days ago, counted by calendar date and not by
// hours.
void CBackupActions::ShowReminder(const std::optional<QDateTime>& lastBackup,
                                  const std::optional<QDateTime>& firstTraining) {
  const QDateTime now = CHostClock::Now();
  const bool due = CJournalBackup::ReminderDue(lastBackup, firstTraining, now);
  if (due)
    reminder_->setText(
        (lastBackup
             ? QStringLiteral("Ostatnia kopia zapasowa bazy: %1 dni temu.").arg(lastBackup->date().daysTo(now.date()))
             : QStringLiteral("Nie ma jeszcze kopii zapasowej bazy.")) +
        " <a href=\"kopia\">Zrób kopię…</a>");
  reminder_->setVisible(due);
  emit reminderChecked();
}
