// A journal on a medium that cannot be written: it opens read-only, shows and exports everything, keeps new results.
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "CDataPaths.h"
#include "CDatabaseSettings.h"
#include "CPostgresJournal.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"
#include "JournalDamage.h"

namespace {

bool Run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Makes a folder read-only for the length of a test: a read-only bind mount of it onto itself when the test runs as
// root (root writes through any file mode), else the folder's and its files' modes. Why it could not, otherwise.
class CReadOnlyFolder {
 public:
  explicit CReadOnlyFolder(QString folder) : folder_(std::move(folder)) {
    if (::geteuid() == 0) {
      mounted_ = Run("mount", {"--bind", folder_, folder_});
      if (mounted_ && !Run("mount", {"-o", "remount,bind,ro", folder_})) problem_ = "remount read-only refused";
      if (!mounted_) problem_ = "this root may not mount (no CAP_SYS_ADMIN): a read-only bind mount cannot be made";
      return;
    }
    for (const QString& file : QDir(folder_).entryList(QDir::Files))
      QFile::setPermissions(folder_ + "/" + file, QFile::ReadOwner | QFile::ReadUser);
    QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    chmodded_ = true;
    if (::access(QFile::encodeName(folder_).constData(), W_OK) == 0) problem_ = "the folder stays writable";
  }
  ~CReadOnlyFolder() {
    if (mounted_) Run("umount", {folder_});
    if (chmodded_) {
      QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
      for (const QString& file : QDir(folder_).entryList(QDir::Files))
        QFile::setPermissions(folder_ + "/" + file, QFile::ReadOwner | QFile::WriteOwner);
    }
  }
  CReadOnlyFolder(const CReadOnlyFolder&) = delete;
  CReadOnlyFolder& operator=(const CReadOnlyFolder&) = delete;
  // Empty when the folder is read-only now.
  QString Problem() const { return problem_; }

 private:
  QString folder_;
  bool mounted_ = false;
  bool chmodded_ = false;
  QString problem_;
};

// The program's folders in a temporary home, as the journal and its outbox find them.
class CHome {
 public:
  CHome() {
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", dir_.filePath("state").toUtf8());
    qputenv("XDG_CONFIG_HOME", dir_.filePath("config").toUtf8());
    qunsetenv("APPDATA");
    QDir().mkpath(CDataPaths::DataFolder());
  }
  QString File(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
};

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestReadOnlyJournal : public QObject {
  Q_OBJECT
 private slots:
  void opensReadOnlyAndShowsEverything();
  void aResultWaitsInTheStateFolder();
};

void TestReadOnlyJournal::opensReadOnlyAndShowsEverything() {
  CHome home;
  JournalDamage::FillCopy(CDataPaths::JournalPath());
  const QByteArray before = Bytes(CDataPaths::JournalPath());
  CReadOnlyFolder readOnly(CDataPaths::DataFolder());
  if (!readOnly.Problem().isEmpty()) QSKIP(qPrintable("no read-only folder here: " + readOnly.Problem()));
  CSqliteJournal journal(CDataPaths::JournalPath());
  QVERIFY2(journal.Open(), qPrintable(journal.LastError()));
  QVERIFY(journal.IsReadOnly());
  QVERIFY2(journal.ReadOnlyReason().contains(::geteuid() == 0 ? "nośnik, na którym leży, jest tylko do odczytu"
                                                              : "brak prawa zapisu"),
           qPrintable(journal.ReadOnlyReason()));
  QCOMPARE(journal.Damage(), QString());
  QCOMPARE(journal.Patients().size(), JournalDamage::kPatients);
  int trainings = 0;
  for (const CPatient& patient : journal.Patients()) trainings += journal.Trainings(patient.id).size();
  QCOMPARE(trainings, JournalDamage::kTrainings);
  QVERIFY(journal.LoadSettings(3, "Orlanta").has_value());
  // A backup goes elsewhere, whole.
  const QString copy = home.File("kopia.sqlite");
  QVERIFY2(journal.Backup(copy), qPrintable(journal.LastError()));
  QCOMPARE(JournalDamage::Column(copy, "SELECT count(*) FROM trainings"),
           QStringList{QString::number(JournalDamage::kTrainings)});
  // Changes are refused with the reason, in words of the program's own.
  QVERIFY(!journal.AddPatient("Nowa", ""));
  QVERIFY2(journal.LastError().contains(journal.ReadOnlyReason()), qPrintable(journal.LastError()));
  QCOMPARE(Bytes(CDataPaths::JournalPath()), before);
}

void TestReadOnlyJournal::aResultWaitsInTheStateFolder() {
  CHome home;
  JournalDamage::FillCopy(CDataPaths::JournalPath());
  CReadOnlyFolder readOnly(CDataPaths::DataFolder());
  if (!readOnly.Problem().isEmpty()) QSKIP(qPrintable("no read-only folder here: " + readOnly.Problem()));
  const std::unique_ptr<CSqlJournal> journal = CreateJournal(CDatabaseSettings());
  QVERIFY2(journal->Open(), qPrintable(journal->LastError()));
  QVERIFY(journal->IsReadOnly());
  QCOMPARE(journal->Store(SampleRecord(2, 700)), CJournal::CStoreOutcome::KeptInRecovery);
  QCOMPARE(journal->WaitingCount(), 1);
  // Shown with the patient's trainings, though the journal could not take it.
  QCOMPARE(journal->Trainings(2).constLast().hostValue2, 700);
  QVERIFY(QDir(CDataPaths::StateFolder()).entryList({"*.recovery.jsonl"}).size() == 1);
}

QTEST_MAIN(TestReadOnlyJournal)
#include "host_journal_read_only_test.moc"
