// Backup and restore in the main window: a backup that restores, files refused with their reason, no file written
// over, the reminder after 30 days.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <memory>

#include "CBackupActions.h"
#include "CDataPaths.h"
#include "CHostClock.h"
#include "CJournalBackup.h"
#include "CModuleCatalog.h"
#include "CProgramSettings.h"
#include "CRecoveryFile.h"
#include "CWorkerJournal.h"
#include "JournalDamage.h"
#include "TMainWindow.h"
#include "TProgramSettingsDialog.h"

namespace {

// The day of the window's clock in these tests; the sample trainings begin on 23 December 2025.
const QDateTime kNow(QDate(2027, 1, 2), QTime(10, 0));

// A journal with one patient and `trainings` trainings in a folder of its own, the stand-in module, and what the
// window asked and said.
struct CPractice {
  CModuleFolder folder;
  QTemporaryDir data;
  CModuleCatalog catalog;
  QStringList asked, said;
  bool answer = true;

  QString Path() const { return data.filePath("talvero.sqlite"); }
  QString Backups() const { return data.filePath("kopie"); }
  explicit CPractice(int trainings = 2) {
    folder.AddWorking();
    catalog.Discover(folder.Path(), qApp, QGuiApplication::primaryScreen());
    QDir().mkpath(Backups());
    CSqliteJournal journal(Path());
    if (!journal.Open() || !journal.AddPatient("Anna Nowak", ""))
      qFatal("journal: %s", qPrintable(journal.LastError()));
    for (int t = 1; t <= trainings; ++t) journal.Store(SampleRecord(1, t));
  }
  void Answer(TMainWindow& window, const QDateTime& now = kNow) {
    window.SetQuestion([this](const QString& title, const QString& text, const QString& goAhead) {
      asked.append(title + ": " + text + " [" + goAhead + "]");
      return answer;
    });
    window.SetMessage([this](const QString& title, const QString& text, bool) { said.append(title + ": " + text); });
    CHostClock::Replace([now] { return now; });
  }
  QStringList Kept() const { return QDir(data.path()).entryList({"talvero.zastapiona-*.sqlite"}); }
};

QList<int> Numbers(const CJournal& journal) {
  QList<int> numbers;
  for (const CTrainingRecord& record : journal.Trainings(1)) numbers.append(record.hostValue2);
  return numbers;
}

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void RunSql(const QString& path, const QStringList& statements) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "backup-test");
    db.setDatabaseName(path);
    QVERIFY(db.open());
    QSqlQuery q(db);
    for (const QString& statement : statements) QVERIFY2(q.exec(statement), qPrintable(statement));
    db.close();
  }
  QSqlDatabase::removeDatabase("backup-test");
}

}  // namespace

class TestBackupWindow : public QObject {
  Q_OBJECT
  std::unique_ptr<QTemporaryDir> config_;

 private slots:
  // Each test its own settings: the last backup and the reminder's switch live there.
  void init() {
    config_ = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
  }
  void cleanup() { CHostClock::Replace({}); }
  void aBackupMadeInTheWindowRestores();
  void whatIsNoGoodBackupIsRefusedWithItsReason_data();
  void whatIsNoGoodBackupIsRefusedWithItsReason();
  void noBackupIsWrittenOverAFile();
  void theReminderComesAfterThirtyDays_data();
  void theReminderComesAfterThirtyDays();
  void theReminderIsSwitchedOffInTheProgramSettings();
};

// As the program runs it: the window's journal on a thread of its own.
void TestBackupWindow::aBackupMadeInTheWindowRestores() {
  CPractice practice;
  auto opened = std::make_unique<CSqliteJournal>(practice.Path());
  QVERIFY(opened->Open());
  CWorkerJournal journal(std::move(opened));
  QCOMPARE(journal.AddPatient("Jan Kowalski", ""), std::optional<qint64>(2));
  QVERIFY(journal.MoveToBin(2, kNow));
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window);
  window.ReportJournalAtStart();
  QSignalSpy checked(&window.Backups(), &CBackupActions::reminderChecked);
  QVERIFY(checked.wait(10000));
  QVERIFY(!window.Backups().Reminder()->isHidden());  // trainings for a year, no backup

  window.Backups().BackupInto(practice.Backups());
  const QString backup = practice.Backups() + "/talvero-kopia-2027-01-02.sqlite";
  QCOMPARE(practice.said.size(), 1);
  QVERIFY2(practice.said[0].contains(backup), qPrintable(practice.said[0]));
  QVERIFY(window.Backups().Reminder()->isHidden());
  QCOMPARE(CJournalBackup::LastFolder(CDataPaths::SettingsPath()), practice.Backups());

  // After the backup: one training stored, one waiting in the recovery file.
  QVERIFY(StoredInTheEnd(journal, SampleRecord(1, 3)));
  QVERIFY(CRecoveryFile::Append(journal.RecoveryPath(), SampleRecord(1, 4)));
  practice.answer = false;
  window.Backups().RestoreFrom(backup);
  QCOMPARE(practice.asked.size(), 1);
  QVERIFY2(practice.asked[0].contains(
               "zawiera: pacjentów 1 (i w koszu: 1), treningów 2, najnowszy trening z dnia 24.12.2025.") &&
               practice.asked[0].contains("Obecna baza zawiera: pacjentów 1 (i w koszu: 1), treningów 3,") &&
               practice.asked[0].endsWith("[Przywróć]"),
           qPrintable(practice.asked[0]));
  QCOMPARE(Numbers(journal), QList<int>({1, 2, 3, 4}));  // "Anuluj" changed nothing
  QVERIFY(practice.Kept().isEmpty());

  practice.answer = true;
  window.Backups().RestoreFrom(backup);
  QCOMPARE(practice.said.size(), 2);
  QVERIFY2(practice.said[1].contains("Przywrócono bazę z kopii") &&
               practice.said[1].contains("Wyniki przeniesione do bazy z pliku awaryjnego: 1."),
           qPrintable(practice.said[1]));
  // The backup's trainings, and the one that waited; the one stored after the backup is in the replaced journal.
  QCOMPARE(Numbers(journal), QList<int>({1, 2, 4}));
  QVERIFY(CRecoveryFile::ReadLines(journal.RecoveryPath()).isEmpty());
  QCOMPARE(practice.Kept().size(), 1);
  const QString kept = practice.data.filePath(practice.Kept()[0]);
  QVERIFY2(practice.said[1].contains(kept), qPrintable(practice.said[1]));
  QCOMPARE(CJournalBackup::Read(kept).trainings, 3);
  QVERIFY(!journal.IsReadOnly());
  QVERIFY(StoredInTheEnd(journal, SampleRecord(1, 5)));
  QCOMPARE(window.PatientList()->model()->rowCount(), 1);
}

void TestBackupWindow::whatIsNoGoodBackupIsRefusedWithItsReason_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("reason");
  QTest::newRow("damaged") << "damaged"
                           << "kopia jest uszkodzona (";
  QTest::newRow("not a database") << "text"
                                  << "to nie jest kopia bazy pacjentów programu Talvero (plik nie jest bazą";
  QTest::newRow("another program's database") << "foreign"
                                              << "to nie jest kopia bazy pacjentów programu Talvero.";
  QTest::newRow("from a newer program") << "newer"
                                        << "kopia pochodzi z nowszej wersji programu (schemat 999)";
  QTest::newRow("the journal itself") << "itself"
                                      << "to obecna baza programu, nie jej kopia";
}

void TestBackupWindow::whatIsNoGoodBackupIsRefusedWithItsReason() {
  QFETCH(QString, kind);
  QFETCH(QString, reason);
  CPractice practice;
  QString file = practice.Backups() + "/kopia.sqlite";
  if (kind == "damaged") {
    JournalDamage::FillCopy(file);
    JournalDamage::Overwrite(file, JournalDamage::Leaves(file, "trainings")[6].page);
  } else if (kind == "text") {
    practice.folder.Write("x", "imię;nazwisko\nAnna;Nowak\n");
    file = practice.folder.File("x");
  } else if (kind == "foreign") {
    RunSql(file, {"CREATE TABLE patients (id INTEGER)", "INSERT INTO patients VALUES (1)"});
  } else if (kind == "newer") {
    QVERIFY(!CJournalBackup::Write(practice.Path(), file));
    RunSql(file, {"PRAGMA user_version = 999"});
  } else {
    file = practice.Path();
  }
  const QByteArray before = Bytes(practice.Path());
  CSqliteJournal journal(practice.Path());
  QVERIFY(journal.Open());
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window);
  window.Backups().RestoreFrom(file);
  QCOMPARE(practice.asked, QStringList());
  QCOMPARE(practice.said.size(), 1);
  QVERIFY2(practice.said[0].contains(reason), qPrintable(practice.said[0]));
  QCOMPARE(Numbers(journal), QList<int>({1, 2}));
  QVERIFY(practice.Kept().isEmpty());
  QVERIFY(!QFile::exists(practice.Path() + ".przywracanie"));
  QCOMPARE(Bytes(practice.Path()), before);
}

void TestBackupWindow::noBackupIsWrittenOverAFile() {
  CPractice practice;
  const QString taken = practice.Backups() + "/talvero-kopia-2027-01-02.sqlite";
  {
    QFile file(taken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("zdjęcia z wakacji");
  }
  const std::optional<QString> refused = CJournalBackup::Write(practice.Path(), taken);
  QVERIFY(refused && refused->contains("już istnieje"));
  CSqliteJournal journal(practice.Path());
  QVERIFY(journal.Open());
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window);
  window.Backups().BackupInto(practice.Backups());
  QCOMPARE(Bytes(taken), QByteArray("zdjęcia z wakacji"));
  const QString next = practice.Backups() + "/talvero-kopia-2027-01-02-2.sqlite";
  QVERIFY2(practice.said.size() == 1 && practice.said[0].contains(next), qPrintable(practice.said.join('\n')));
  QCOMPARE(CJournalBackup::Read(next).trainings, 2);
}

void TestBackupWindow::theReminderComesAfterThirtyDays_data() {
  QTest::addColumn<int>("trainings");
  QTest::addColumn<int>("backupDaysAgo");  // -1: none yet
  QTest::addColumn<int>("firstTrainingDaysAgo");
  QTest::addColumn<bool>("reminds");
  QTest::addColumn<QString>("shown");  // empty: hidden
  QTest::newRow("backup 29 days ago") << 2 << 29 << 400 << true << "";
  QTest::newRow("backup 30 days ago") << 2 << 30 << 400 << true << "Ostatnia kopia zapasowa bazy: 30 dni temu.";
  QTest::newRow("none, first training 29 days ago") << 2 << -1 << 29 << true << "";
  QTest::newRow("none, first training 30 days ago") << 2 << -1 << 30 << true << "Nie ma jeszcze kopii zapasowej";
  QTest::newRow("none, no training") << 0 << -1 << 400 << true << "";
  QTest::newRow("switched off") << 2 << 90 << 400 << false << "";
}

void TestBackupWindow::theReminderComesAfterThirtyDays() {
  QFETCH(int, trainings);
  QFETCH(int, backupDaysAgo);
  QFETCH(int, firstTrainingDaysAgo);
  QFETCH(bool, reminds);
  QFETCH(QString, shown);
  CPractice practice(trainings);
  const QDateTime now = SampleRecord(1, 1).StartDateTime().addDays(firstTrainingDaysAgo).addSecs(-3600);
  if (backupDaysAgo >= 0) CJournalBackup::NoteMade(CDataPaths::SettingsPath(), now.addDays(-backupDaysAgo), "/tmp");
  QVERIFY((CProgramSettings{QString(), QString(), reminds}.Save(CDataPaths::SettingsPath())));
  CSqliteJournal journal(practice.Path());
  QVERIFY(journal.Open());
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window, now);
  QSignalSpy checked(&window.Backups(), &CBackupActions::reminderChecked);
  window.Backups().CheckReminder();
  if (checked.isEmpty()) QVERIFY(checked.wait(10000));
  QCOMPARE(window.Backups().Reminder()->isHidden(), shown.isEmpty());
  if (!shown.isEmpty())
    QVERIFY2(window.Backups().Reminder()->text().startsWith(shown), qPrintable(window.Backups().Reminder()->text()));
}

void TestBackupWindow::theReminderIsSwitchedOffInTheProgramSettings() {
  CPractice practice;
  CSqliteJournal journal(practice.Path());
  QVERIFY(journal.Open());
  TMainWindow window(practice.catalog, journal);
  practice.Answer(window);
  QSignalSpy checked(&window.Backups(), &CBackupActions::reminderChecked);
  window.Backups().CheckReminder();
  QVERIFY(checked.wait(10000));
  QVERIFY(!window.Backups().Reminder()->isHidden());
  QTimer::singleShot(0, &window, [] {
    auto* dialog = qobject_cast<TProgramSettingsDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    QVERIFY(dialog->BackupReminder()->isChecked());
    dialog->BackupReminder()->click();
    dialog->accept();
  });
  window.ChooseProgramSettings();
  QVERIFY(window.Backups().Reminder()->isHidden());
  QVERIFY(!CProgramSettings::Load(CDataPaths::SettingsPath()).backupReminder);
}

QTEST_MAIN(TestBackupWindow)
#include "host_backup_window_test.moc"
