// The window's side of a journal that is only read: the words for it, the check of a large file in the background,
// and "Napraw dziennik…".
#include "CJournalWatch.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QWidget>
#include <memory>

#include "CJournalCheck.h"

// Keeps the window informed about a journal that cannot be written, and leads the user through its
// repair. A background check reads the file on a worker thread and hands its finding back to the
// window's thread, where the journal is marked damaged and the change announced. Repair uses the
// same mark, asks first, releases the journal, repairs the file on another worker and opens the
// journal again. The checker pointer is the shared state: while it is set, neither a second check
// nor a repair begins.
CJournalWatch::CJournalWatch(CJournal& journal, QWidget* window)
    : QObject(window), journal_(journal), window_(window) {}

CJournalWatch::~CJournalWatch() {
  // Its result has nowhere to go any more; it reads the file on a connection of its own and ends by itself;
  // its finished signal never reaches this object, so the thread is deleted here.
  if (checker_) {
    // Blocks until the check has ended, because destroying a QThread that is still running aborts
    // the program.
    checker_->wait();
    delete checker_;
  }
}

QString CJournalWatch::Warning(const CJournal& journal) {
  // A closed journal also gives an empty text; damage is tested next, since its advice differs
  // from that for other read-only reasons.
  if (!journal.IsOpen() || !journal.IsReadOnly()) return QString();
  if (!journal.Damage().isEmpty())
    return "Baza pacjentów i wyników " + journal.DatabasePath() + " jest uszkodzona (" + journal.Damage() +
           "). Program otworzył ją tylko do odczytu: pacjentów i wyniki można przeglądać, ale mogą być niepełne; "
           "wyniki nowych treningów czekają w pliku awaryjnym " + journal.RecoveryPath() +
           ". Wybierz „Program → Napraw dziennik…”, aby przenieść do nowej bazy wszystko, co da się odczytać.";
  return "Baza pacjentów i wyników " + journal.DatabasePath() + " jest tylko do odczytu: " +
         journal.ReadOnlyReason() +
         ". Pacjentów, wyniki i postępy można przeglądać i eksportować; wyników nowych treningów nie da się w niej "
         "zapisać.";
}

QString CJournalWatch::TrainingQuestion(const CJournal& journal) {
  return "Wyniku tego treningu nie da się zapisać w bazie pacjentów i wyników " + journal.DatabasePath() + " (" +
         journal.ReadOnlyReason() + ").\n\nWynik nie przepadnie: zostanie zachowany w pliku awaryjnym " +
         journal.RecoveryPath() +
         " i przeniesiony do bazy, gdy da się w niej zapisywać (np. po naprawie). Osiągnięty poziom nie zostanie "
         "zapamiętany: następny trening zacznie się od poprzednich ustawień.\n\nRozpocząć trening?";
}

void CJournalWatch::CheckInBackground() {
  const QString path = journal_.CheckableFile();
  if (path.isEmpty() || !journal_.IsOpen() || journal_.CheckedAtOpen() || checker_) return;
  // Shared by the worker and the handler below, so the result outlives whichever finishes first.
  // An empty optional means no damage was found.
  auto damage = std::make_shared<std::optional<QString>>();
  checker_ = QThread::create([damage, path] { *damage = CJournalCheck::Damage(path); });
  // With this object as context the handler runs on its thread, after the worker's function has
  // returned, so the result is read without a lock.
  connect(checker_, &QThread::finished, this, [this, damage] {
    checker_->deleteLater();
    checker_ = nullptr;
    if (!*damage) return;
    journal_.MarkDamaged(**damage);
    emit changed();
  });
  checker_->start(QThread::LowPriority);
}

void CJournalWatch::Repair(const CQuestion& question, const CMessage& message) {
  const QString title = "Naprawa bazy pacjentów i wyników";
  const QString path = journal_.CheckableFile();
  if (path.isEmpty()) {
    message(title, "Bazę na serwerze PostgreSQL sprawdza i naprawia jej administrator.", false);
    return;
  }
  // Refusing here keeps a repair from running while the background check still reads the same
  // file.
  if (checker_) {
    message(title, "Baza jest właśnie sprawdzana; spróbuj za chwilę.", false);
    return;
  }
  // Without known damage the file is checked first: a whole one ends the repair here, and a
  // damaged one is marked so that the question below can name the damage.
  if (journal_.Damage().isEmpty()) {
    const std::optional<QString> damage = CJournalCheck::Damage(path);
    if (!damage) {
      message(title, "Baza " + path + " jest cała; nie ma czego naprawiać.", false);
      return;
    }
    journal_.MarkDamaged(*damage);
    emit changed();
  }
  if (!question(title,
                "Baza " + path + " jest uszkodzona (" + journal_.Damage() +
                    ").\n\nProgram przeniesie do nowej bazy wszystko, co da się z niej odczytać, i poda, ilu "
                    "pacjentów i treningów przeszło. Uszkodzony plik zostanie obok pod nazwą z datą; nic nie "
                    "zostanie usunięte.\n\nZamknij przedtem Talvero w innych oknach i na innych kontach tego "
                    "komputera.",
                "Napraw"))
    return;
  // Released only after the user agrees and before the worker starts on the file; both branches
  // below open the journal again once the worker has ended.
  journal_.Release();
  CJournalCheck::CRepair repair;
  // The worker may write to this local result by reference because the call returns only after the
  // thread has ended.
  RunWhileWaiting(window_, title, "Naprawianie bazy pacjentów i wyników…",
                  [&repair, path] { repair = CJournalCheck::Repair(path); });
  if (repair.ok) {
    journal_.OpenRepaired();
  } else {
    journal_.Open();
  }
  // Sent after success and failure alike, since the journal was released and reopened in both
  // cases, and before the closing message.
  emit changed();
  if (!repair.ok) {
    message(title, "Nie udało się naprawić bazy: " + repair.error + ".\n\nUszkodzona baza została na miejscu.", true);
    return;
  }
  message(title, CJournalCheck::Report(repair) + ReopenedNote(journal_, "Nowej bazy"), false);
}

// Either part may be missing, so a journal that opened for writing with nothing imported adds no
// text at all.
QString CJournalWatch::ReopenedNote(const CJournal& journal, const QString& newJournal) {
  QString text;
  if (journal.LastImport().imported > 0)
    text += QStringLiteral("\nWyniki przeniesione do bazy z pliku awaryjnego: %1.").arg(journal.LastImport().imported);
  if (!journal.IsOpen() || journal.IsReadOnly())
    text += "\n\n" + newJournal + " nie udało się otworzyć do zapisu: " +
            (journal.IsOpen() ? journal.ReadOnlyReason() : journal.LastError());
  return text;
}

void CJournalWatch::RunWhileWaiting(QWidget* window, const QString& title, const QString& text,
                                    const std::function<void()>& work) {
  QThread* worker = QThread::create(work);
  // The null button text leaves out the cancel button, and the range 0 to 0 shows a busy bar
  // without a percentage.
  QProgressDialog wait(text, QString(), 0, 0, window);
  wait.setWindowTitle(title);
  wait.setWindowModality(Qt::WindowModal);
  wait.setMinimumDuration(0);
  QEventLoop loop;
  // Connected before the start so that the signal cannot be missed. It comes from the worker's
  // thread and is queued to this one, so even work that ends at once quits the loop only when the
  // loop is running.
  connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  wait.show();
  loop.exec();
  // The finished signal is sent just before the thread really ends, so the wait must come before
  // the delete.
  worker->wait();
  delete worker;
  wait.close();
}
