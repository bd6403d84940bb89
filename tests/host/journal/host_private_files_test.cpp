// The program's folders and files kept to their owner: made so at a start, tightened when left open before.
#include <sys/stat.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "CDataPaths.h"
#include "CDatabaseSettings.h"
#include "CPrivateFiles.h"
#include "COutbox.h"
#include "CRecoveryFile.h"
#include "CSqliteJournal.h"
#include "HostTestSupport.h"

namespace {

uint Mode(const QString& path) {
  struct stat info {};
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? uint(info.st_mode & 07777) : 07777u;
}

void SetMode(const QString& path, uint mode) { QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0); }

void WriteFile(const QString& path, const QByteArray& bytes = "x") {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The three XDG folders in a temporary home, none of them made yet, with the usual umask.
class CHome {
 public:
  CHome() : savedUmask_(::umask(022)) {
    qputenv("XDG_DATA_HOME", Path("data").toUtf8());
    qputenv("XDG_STATE_HOME", Path("state").toUtf8());
    qputenv("XDG_CONFIG_HOME", Path("config").toUtf8());
    qunsetenv("APPDATA");
  }
  ~CHome() { ::umask(savedUmask_); }
  QString Path(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  mode_t savedUmask_;
};

}  // namespace

class TestPrivateFiles : public QObject {
  Q_OBJECT
 private slots:
  void aStartMakesEverythingTheOwnersOnly();
  void aStartTightensAnOlderLayout();
  void exportsAreRestrictedOnlyInTheProgramsFolders();
};

void TestPrivateFiles::aStartMakesEverythingTheOwnersOnly() {
  CHome home;
  CPrivateFiles::PrepareProgramFolders();
  const QString data = CDataPaths::DataFolder(), state = CDataPaths::LogBaseFolder();
  const QString config = QFileInfo(CDataPaths::SettingsPath()).path();
  for (const QString& folder : {home.Path("data"), data, home.Path("state"), state, config})
    QVERIFY2(Mode(folder) == 0700, qPrintable(folder + ": " + QString::number(Mode(folder), 8)));
  {
    CSqliteJournal journal(CDataPaths::JournalPath());
    QVERIFY2(journal.Open(), qPrintable(journal.LastError()));
    QVERIFY(journal.AddPatient("Anna Nowak", ""));
    QCOMPARE(journal.Store(SampleRecord(1, 1)), CJournal::CStoreOutcome::Stored);
    // SQLite makes its WAL and shared-memory files while the journal is open.
    for (const char* suffix : {"", "-wal", "-shm"})
      QCOMPARE(Mode(CDataPaths::JournalPath() + suffix), 0600u);
  }
  const QString recovery = data + "/server-abc.recovery.jsonl";
  QVERIFY(CRecoveryFile::Append(recovery, SampleRecord(1, 2)));
  QCOMPARE(Mode(recovery), 0600u);
  const QString rewritten = data + "/nowy.recovery.jsonl";
  // A record leaving the file replaces it by a new one.
  const COutbox outbox({rewritten});
  QVERIFY(outbox.Append(SampleRecord(1, 3)) && outbox.Append(SampleRecord(1, 4)));
  QVERIFY(outbox.Remove({outbox.Read().first().key}));
  QCOMPARE(outbox.Read().size(), 1);
  QCOMPARE(Mode(rewritten), 0600u);
  // Both writers of the settings file: the database chosen and the window's last choices.
  CDatabaseSettings settings;
  QVERIFY(settings.Save(CDataPaths::SettingsPath()));
  {
    QSettings window(CDataPaths::SettingsPath(), QSettings::IniFormat);
    window.setValue("lastPatient", 1);
  }
  QCOMPARE(Mode(CDataPaths::SettingsPath()), 0600u);
  QVERIFY(QSettings(CDataPaths::SettingsPath(), QSettings::IniFormat).contains("lastPatient"));
}

void TestPrivateFiles::aStartTightensAnOlderLayout() {
  CHome home;
  const QString data = CDataPaths::DataFolder(), state = CDataPaths::LogBaseFolder();
  const QString config = QFileInfo(CDataPaths::SettingsPath()).path();
  for (const QString& folder : {data + "/material", state + "/Log/vmx_Orlanta", config}) QVERIFY(QDir().mkpath(folder));
  const QStringList folders = {data, data + "/material", state, state + "/Log", state + "/Log/vmx_Orlanta", config};
  const QStringList files = {CDataPaths::JournalPath(),        CDataPaths::JournalPath() + "-wal",
                             data + "/talvero.sqlite.recovery.jsonl", data + "/material/własny.txt",
                             state + "/Log/vmx_Orlanta/2026-12-22.log", CDataPaths::SettingsPath()};
  for (const QString& folder : folders) SetMode(folder, 0755);
  for (const QString& file : files) {
    WriteFile(file);
    SetMode(file, 0644);
  }
  // A link inside leads elsewhere: neither it nor what it leads to is the program's to change.
  const QString outside = home.Path("elsewhere.txt");
  WriteFile(outside);
  SetMode(outside, 0644);
  QVERIFY(QFile::link(outside, data + "/link.txt"));
  const QString executable = data + "/skrypt";
  WriteFile(executable);
  SetMode(executable, 0755);

  CPrivateFiles::PrepareProgramFolders();
  for (const QString& folder : folders) QVERIFY2(Mode(folder) == 0700, qPrintable(folder));
  for (const QString& file : files) QVERIFY2(Mode(file) == 0600, qPrintable(file));
  QCOMPARE(Mode(executable), 0700u);
  QCOMPARE(Mode(outside), 0644u);
  QCOMPARE(QFile(CDataPaths::JournalPath()).size(), 1);  // tightened, not replaced
}

void TestPrivateFiles::exportsAreRestrictedOnlyInTheProgramsFolders() {
  CHome home;
  CPrivateFiles::PrepareProgramFolders();
  const QString inside = CDataPaths::DataFolder() + "/eksport.csv", outside = home.Path("eksport.csv");
  for (const QString& file : {inside, outside}) {
    WriteFile(file);
    SetMode(file, 0644);
    CPrivateFiles::RestrictIfInProgramFolder(file);
  }
  QCOMPARE(Mode(inside), 0600u);
  QCOMPARE(Mode(outside), 0644u);
  // A name that only starts like the folder is not in it.
  const QString beside = CDataPaths::DataFolder() + "-kopia.csv";
  WriteFile(beside);
  SetMode(beside, 0644);
  CPrivateFiles::RestrictIfInProgramFolder(beside);
  QCOMPARE(Mode(beside), 0644u);
}

QTEST_MAIN(TestPrivateFiles)
#include "host_private_files_test.moc"
