// The built talvero run from the command line with no display: exit statuses, outputs, the CSV and the backup.
#include <sys/stat.h>

#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "CCsvExport.h"
#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "ContainerWriter.h"
#include "Cp1250.h"
#include "HostTestSupport.h"
#include "JournalDamage.h"

namespace {

struct CRun {
  // Stays -1 when the program did not start, crashed or ran out of time, so a test comparing it
  // with 0, 1 or 2 fails in those cases.
  int status = -1;
  QByteArray out;
  QByteArray err;
};

// One practice's data folder: the journal the program finds through XDG_DATA_HOME.
class CPractice {
 public:
  QString DataHome() const { return dir_.filePath("data"); }
  // Has to be the place where the program itself looks below XDG_DATA_HOME. Nothing is there until
  // a test fills it, which the tests of a missing journal rely on.
  QString JournalPath() const { return DataHome() + "/Mendrel/Talvero/talvero.sqlite"; }
  QString File(const QString& name) const { return dir_.filePath(name); }

  // Anna (nr 1) with two trainings, Żaneta (nr 2, archived) with one started at 10:00 on 29 March 2026; with
  // tasks, Anna's second and Żaneta's keep theirs.
  void Fill(bool withTasks = false) const {
    // Local to this function, so the journal is closed before a test runs the program on the file.
    CSqliteJournal journal(JournalPath());
    QVERIFY2(journal.Open(), qPrintable(journal.LastError()));
    // The order matters: the journal numbers the patients from 1, and the records below as well as
    // SetArchived name them by 1 and 2.
    QVERIFY(journal.AddPatient("Anna Nowak", ""));
    QVERIFY(journal.AddPatient("Żaneta Łężyńska", ""));
    for (int t = 1; t <= 2; ++t) {
      // SampleRecord adds the training number to noon of 22 December, so these two fall on 23 and
      // 24 December 2025 at 12:00.
      CTrainingRecord record = SampleRecord(1, t);
      if (withTasks && t == 2) record.tasks = SampleTasks();
      QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::Stored);
    }
    CTrainingRecord changeover = SampleRecord(2, 1);
    if (withTasks) changeover.tasks = SampleTasks();
    // Whole days since 30 December 1899 plus the part of the day, here 46110 + 10/24. On this
    // Sunday the clocks in Warsaw go forward, so a conversion that counts elapsed seconds from
    // midnight would show another hour than 10:00.
    changeover.startTime = double(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 29))) + 10.0 / 24.0;
    // The semicolon is the separator of the CSV, so this note has to come out in quotes.
    changeover.note = "czyta; lepiej";
    QCOMPARE(journal.Store(changeover), CJournal::CStoreOutcome::Stored);
    QVERIFY(journal.SetArchived(2, true));
  }

  // Runs the program to its end in surroundings of the test's own, so neither the journal nor the
  // settings of the person running the tests are touched.
  CRun Run(const QStringList& arguments) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // As over ssh: no display of any kind, and no platform chosen for Qt.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
    environment.insert("XDG_DATA_HOME", DataHome());
    environment.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    // A fixed zone, so the changeover of 29 March takes place on whatever machine the tests run.
    environment.insert("TZ", "Europe/Warsaw");
    QProcess process;
    process.setProcessEnvironment(environment);
    // The arguments go as a list and pass through no shell, so blanks and quotes in file names
    // arrive as they are.
    process.start(TALVERO_PATH, arguments);
    CRun run;
    // waitForFinished also gives false when the program could not be started. A program still
    // running after 60 seconds is killed when process goes out of scope.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
  }

 private:
  QTemporaryDir dir_;
};

QByteArray Read(const QString& path) {
  QFile file(path);
  // A file that cannot be opened and an empty one give the same result, so a test that needs the
  // difference has to ask for the file's existence.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The first column of the first row. A failed query, no row and an empty text all come back as an
// empty string.
QString Query(const QString& path, const QString& sql) {
  QString value;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
    db.setDatabaseName(path);
    // Read-only, so that looking at a journal cannot change it, nor create one where the file is
    // missing.
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    QSqlQuery q(db);
    if (db.open() && q.exec(sql) && q.next()) value = q.value(0).toString();
    db.close();
  }
  // Only after the inner block, when db and q are gone: Qt warns about a connection removed while
  // still in use, and the next call needs the name free.
  QSqlDatabase::removeDatabase("check");
  return value;
}

}  // namespace

class TestCommandLine : public QObject {
  Q_OBJECT
 private slots:
  void answersWithoutADisplay_data();
  void answersWithoutADisplay();
  void exportsEveryPatient();
  void exportsOnePatient();
  void exportsTheTasks();
  void exportsNobodyFromTheBin();
  void writtenRowByRowIsTheFileOfTheWholeList_data();
  void writtenRowByRowIsTheFileOfTheWholeList();
  void exportFailuresSayWhy_data();
  void exportFailuresSayWhy();
  void backupIsIntactWhileAnotherProgramWrites();
  void backupFailuresSayWhy();
  void aRunTightensTheFoldersAndItsExportsInThem();
  void checksMaterialFiles_data();
  void checksMaterialFiles();
  void aDamagedJournalIsNeverExportedAsComplete_data();
  void aDamagedJournalIsNeverExportedAsComplete();
  void repairBringsAcrossWhatReadsAndKeepsTheDamagedFile();
  void repairOfAWholeJournalChangesNothing();
};

void TestCommandLine::answersWithoutADisplay_data() {
  // A row gives the arguments, the exit status and a part of each output. An empty part matches
  // whatever was printed; the test's last two checks cover what has to be silent.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("out");  // a part of standard output
  QTest::addColumn<QString>("err");  // a part of standard error
  QTest::newRow("help") << QStringList{"--help"} << 0 << "--export-csv <PLIK>" << "";
  QTest::newRow("help, short") << QStringList{"-h"} << 0 << "--backup <PLIK>" << "";
  QTest::newRow("help says the export replaces a file") << QStringList{"--help"} << 0 << "istnieje, zastępuje." << "";
  QTest::newRow("help says the backup does not") << QStringList{"--help"} << 0 << "istnieje, nie zastępuje." << "";
  // Whole, not broken across two lines at the width of a terminal.
  QTest::newRow("help's example address") << QStringList{"--help"} << 0 << "postgresql://ola@serwer/talvero" << "";
  QTest::newRow("version") << QStringList{"--version"} << 0 << "talvero " TALVERO_VERSION "\n" << "";
  QTest::newRow("no option and no display") << QStringList{} << 1 << "" << "Bez okna działają: --export-csv";
  QTest::newRow("unknown option") << QStringList{"--bogus"} << 1 << "" << "bogus";
  QTest::newRow("a stray argument") << QStringList{"plik.csv"} << 1 << "" << "plik.csv";
  QTest::newRow("patient without export") << QStringList{"--patient", "1"} << 1 << "" << "--export-csv";
  QTest::newRow("patient not a number") << QStringList{"--export-csv", "x.csv", "--patient", "trzy"} << 1 << ""
                                        << "trzy";
  QTest::newRow("patient 0") << QStringList{"--export-csv", "x.csv", "--patient", "0"} << 1 << "" << "„0”";
  QTest::newRow("export without a file") << QStringList{"--export-csv"} << 1 << "" << "export-csv";
  QTest::newRow("export and backup at once") << QStringList{"--export-csv", "a", "--backup", "b"} << 1 << ""
                                             << "osobno";
}

void TestCommandLine::answersWithoutADisplay() {
  QFETCH(QStringList, arguments);
  QFETCH(int, status);
  QFETCH(QString, out);
  QFETCH(QString, err);
  // Never filled, so the program has to give these answers without finding a journal.
  CPractice practice;
  const CRun run = practice.Run(arguments);
  QCOMPARE(run.status, status);
  QVERIFY2(QString::fromUtf8(run.out).contains(out), run.out.constData());
  QVERIFY2(QString::fromUtf8(run.err).contains(err), run.err.constData());
  // Success leaves standard error empty and failure leaves standard output empty, so a script
  // reading the output does not take a complaint for a result.
  if (status == 0) QVERIFY2(run.err.isEmpty(), run.err.constData());
  if (status != 0) QVERIFY(run.out.isEmpty());
}

void TestCommandLine::exportsEveryPatient() {
  CPractice practice;
  practice.Fill();
  const QString csv = practice.File("wszyscy.csv");
  const CRun run = practice.Run({"--export-csv", csv});
  QCOMPARE(run.status, 0);
  QVERIFY2(run.err.isEmpty(), run.err.constData());
  const QByteArray bytes = Read(csv);
  // The byte order mark comes first and once; spreadsheet programs recognise UTF-8 by it.
  QVERIFY(bytes.startsWith("\xEF\xBB\xBFnr pacjenta;pacjent;data i godzina;"));
  const QList<QByteArray> lines = bytes.split('\n');
  QCOMPARE(lines.size(), 5);  // the header, three trainings, nothing after the last line end
  QVERIFY(lines[1].startsWith("1;Anna Nowak;2025-12-23 12:00:00;"));
  QVERIFY(lines[2].startsWith("1;Anna Nowak;2025-12-24 12:00:00;"));
  // The archived patient too, at 10:00 as the training started, with the note.
  QVERIFY2(lines[3].startsWith("2;Żaneta Łężyńska;2026-03-29 10:00:00;"), lines[3].constData());
  // The split was at the line feed, so the carriage return of the line's end is still there. The
  // empty field before it is the material.
  QVERIFY(lines[3].endsWith(";\"czyta; lepiej\";\r"));  // the material last, none in an older record
  // The values of SampleRecord with days turned back into seconds, 754 and 65, and with decimal
  // commas. The columns do not follow the record's own order: corrections (2) stand before pauses
  // (3), and the mean reaction (2,5) before the longest (7,0).
  QVERIFY(lines[3].contains(";754;65;2;4;8;2;10;1;2;3;60,0;1,0;2,5;7,0;tak;nie;"));
}

void TestCommandLine::exportsOnePatient() {
  CPractice practice;
  practice.Fill();
  const QString csv = practice.File("jeden.csv");
  QCOMPARE(practice.Run({"--export-csv", csv, "--patient", "2"}).status, 0);
  const QList<QByteArray> lines = Read(csv).split('\n');
  // The header, Żaneta's one training and the empty piece after the last line end.
  QCOMPARE(lines.size(), 3);
  QVERIFY(lines[1].startsWith("2;Żaneta Łężyńska;"));
}

void TestCommandLine::exportsTheTasks() {
  CPractice practice;
  practice.Fill();
  const QString csv = practice.File("zadania.csv");
  QCOMPARE(practice.Run({"--export-tasks-csv", csv, "--patient", "1"}).status, 0);
  const QList<QByteArray> lines = Read(csv).split('\n');
  QVERIFY2(lines[0].contains("nr zadania;poziom;nr zestawu"), lines[0].constData());
  QCOMPARE(lines.size(), 4);  // the header, a line for each of two trainings kept without tasks, the end
  QVERIFY2(lines[1].contains("brak szczegółów zadań"), lines[1].constData());
  // Two jobs in one run are refused, and the message has to name the option that was given, not
  // --export-csv.
  QVERIFY(practice.Run({"--export-tasks-csv", csv, "--backup", practice.File("b.sqlite")})
              .err.contains("--export-tasks-csv"));
}

void TestCommandLine::exportsNobodyFromTheBin() {
  CPractice practice;
  practice.Fill();
  {
    // In a block of its own, so the journal is closed before the program opens the file.
    CSqliteJournal journal(practice.JournalPath());
    QVERIFY(journal.Open());
    QVERIFY(journal.MoveToBin(2, QDateTime::currentDateTime()));
  }
  const QString csv = practice.File("wszyscy.csv");
  QCOMPARE(practice.Run({"--export-csv", csv}).status, 0);
  const QList<QByteArray> lines = Read(csv).split('\n');
  QCOMPARE(lines.size(), 4);  // the header, Anna's two trainings, the end
  QVERIFY(lines[2].startsWith("1;Anna Nowak;"));
  // An export of all leaves a patient in the bin out and still ends with 0; asking for that
  // patient by number is an error that gives the reason.
  const CRun one = practice.Run({"--export-tasks-csv", csv, "--patient", "2"});
  QCOMPARE(one.status, 1);
  QVERIFY2(QString::fromUtf8(one.err).contains("pacjent nr 2 jest w koszu"), one.err.constData());
}

void TestCommandLine::writtenRowByRowIsTheFileOfTheWholeList_data() {
  QTest::addColumn<QString>("option");
  QTest::newRow("trainings") << "--export-csv";
  QTest::newRow("tasks") << "--export-tasks-csv";
}

// Builds the expected file in memory from complete lists, with the same CSV functions the host
// has, and compares it byte for byte with what the program wrote.
void TestCommandLine::writtenRowByRowIsTheFileOfTheWholeList() {
  QFETCH(QString, option);
  CPractice practice;
  // With tasks, so the lists mix trainings that keep theirs with one that has none, and the task
  // export has to handle both.
  practice.Fill(true);
  const QString csv = practice.File("wszyscy.csv");
  const CRun run = practice.Run({option, csv});
  QCOMPARE(run.status, 0);
  QVERIFY2(run.err.isEmpty(), run.err.constData());
  CSqliteJournal journal(practice.JournalPath());
  QVERIFY(journal.Open());
  QList<CTrainingRecord> all;
  QHash<qint64, QString> names;
  // The archived Żaneta has to be in this list too, since the program exports her; the order of
  // patients and of their trainings has to match as well.
  for (const CPatient& patient : journal.Patients(true)) {
    names.insert(patient.id, patient.name);
    all += journal.Trainings(patient.id);
  }
  const QHash<QString, QString> modules = CModuleCatalog::DisplayNames(QFileInfo(TALVERO_PATH).absolutePath());
  // A code without a display name stands for itself.
  const auto module = [&](const QString& code) { return modules.value(code, code); };
  const auto name = [&](qint64 id) { return names.value(id); };
  const QByteArray whole = option == "--export-csv" ? TrainingsCsv(all, module, name) : TasksCsv(all, module, name);
  // Without tasks the file would have exactly four line ends, one for the header and one for each
  // of the three trainings. More than four shows that the comparison below covers real task lines.
  if (option == "--export-tasks-csv") QVERIFY(whole.count('\n') > 4);  // the tasks are in it
  QCOMPARE(Read(csv), whole);
}

void TestCommandLine::exportFailuresSayWhy_data() {
  QTest::addColumn<bool>("filled");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QString>("err");
  // The @ stands for a folder that is known only once the test has made its practice; the test
  // puts the path into the arguments and the expected text alike.
  QTest::newRow("no journal yet") << false << QStringList{"--export-csv", "@/x.csv"} << "nie ma jeszcze bazy";
  QTest::newRow("no such patient") << true << QStringList{"--export-csv", "@/x.csv", "--patient", "99"} << "nr 99";
  QTest::newRow("folder missing") << true << QStringList{"--export-csv", "@/brak/x.csv"}
                                  << "nie można zapisać pliku " + QStringLiteral("@/brak/x.csv: nie ma folderu @/brak");
  // The line end belongs to the expected text: nothing may follow the name of the missing folder.
  QTest::newRow("backup, folder missing") << true << QStringList{"--backup", "@/brak/x.sqlite"}
                                          << "nie można zapisać pliku @/brak/x.sqlite: nie ma folderu @/brak\n";
}

void TestCommandLine::exportFailuresSayWhy() {
  QFETCH(bool, filled);
  QFETCH(QStringList, arguments);
  QFETCH(QString, err);
  CPractice practice;
  if (filled) practice.Fill();
  arguments.replaceInStrings("@", practice.File("out"));
  err.replace("@", practice.File("out"));
  // The folder itself exists, so in the rows with a missing folder only "brak" below it is
  // lacking.
  QDir().mkpath(practice.File("out"));
  const CRun run = practice.Run(arguments);
  QCOMPARE(run.status, 1);
  QVERIFY2(QString::fromUtf8(run.err).startsWith("talvero: "), run.err.constData());
  QVERIFY2(QString::fromUtf8(run.err).contains(err), run.err.constData());
  // A failed export leaves no file behind, not even an empty one.
  QVERIFY(!QFile::exists(practice.File("out/x.csv")));
}

void TestCommandLine::backupIsIntactWhileAnotherProgramWrites() {
  CPractice practice;
  practice.Fill();
  {
    // Another instance in the middle of writing a training it has not committed yet.
    QSqlDatabase writer = QSqlDatabase::addDatabase("QSQLITE", "writer");
    writer.setDatabaseName(practice.JournalPath());
    QVERIFY(writer.open());
    QSqlQuery q(writer);
    // IMMEDIATE takes the write lock at once instead of at the first change. Others can still read
    // the journal but not write to it, so a backup that needed to write would fail here.
    QVERIFY2(q.exec("BEGIN IMMEDIATE"), qPrintable(q.lastError().text()));
    QVERIFY(q.exec("UPDATE trainings SET note = 'w trakcie' WHERE id = 1"));

    // Blanks and single quotes in the name would break an SQL statement into which the path was
    // put without escaping.
    const QString copy = practice.File("kopia 'z' dnia.sqlite");
    const CRun run = practice.Run({"--backup", copy});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QCOMPARE(Query(copy, "PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(Query(copy, "SELECT COUNT(*) FROM trainings"), QString("3"));
    QCOMPARE(Query(copy, "SELECT COUNT(*) FROM patients"), QString("2"));
    // What was not committed is not in the copy.
    QCOMPARE(Query(copy, "SELECT note FROM trainings WHERE id = 1"), QString(""));
    // A copy that lost the number would look like a journal of another layout when opened.
    QCOMPARE(Query(copy, "PRAGMA user_version"), Query(practice.JournalPath(), "PRAGMA user_version"));
    QVERIFY(q.exec("ROLLBACK"));
    writer.close();
  }
  // The connection and its query ended with the block above; only then may the name be removed.
  QSqlDatabase::removeDatabase("writer");
}

void TestCommandLine::backupFailuresSayWhy() {
  CPractice practice;
  // Run before Fill, while there is no journal to copy.
  const CRun none = practice.Run({"--backup", practice.File("a.sqlite")});
  QCOMPARE(none.status, 1);
  QVERIFY(none.err.contains("nie ma jeszcze bazy"));
  practice.Fill();
  // Opening for writing creates an empty file, and the temporary QFile closes it at the end of the
  // statement.
  QVERIFY(QFile(practice.File("jest.sqlite")).open(QIODevice::WriteOnly));
  const CRun exists = practice.Run({"--backup", practice.File("jest.sqlite")});
  QCOMPARE(exists.status, 1);
  QVERIFY2(exists.err.contains("już istnieje"), exists.err.constData());
  // Still empty: the refused backup wrote nothing into the existing file.
  QCOMPARE(Read(practice.File("jest.sqlite")), QByteArray());
}

void TestCommandLine::aRunTightensTheFoldersAndItsExportsInThem() {
  CPractice practice;
  practice.Fill();
  const QString folder = QFileInfo(practice.JournalPath()).path();
  // As an older release left them: 0755 and 0644.
  const QFile::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
  QVERIFY(QFile::setPermissions(folder, open | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther));
  QVERIFY(QFile::setPermissions(practice.JournalPath(), open));
  const QString inside = folder + "/eksport.csv", outside = practice.File("eksport.csv");
  // The program inherits the umask of this process; 022 gives a new file 0644 unless the program
  // narrows it. The old mask is put back before the first check, because a failing check leaves
  // the function at once and the later tests would run with the changed mask.
  const mode_t savedUmask = ::umask(022);
  const int insideStatus = practice.Run({"--export-csv", inside}).status;
  const int outsideStatus = practice.Run({"--export-csv", outside}).status;
  ::umask(savedUmask);
  QCOMPARE(insideStatus, 0);
  QCOMPARE(outsideStatus, 0);
  // Qt reports the rights of the owner and those of the current user separately. The test owns
  // these files, so both sets appear, and no right of group or others may be left: 0700 for the
  // folder, 0600 for the files.
  const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
  QCOMPARE(QFileInfo(folder).permissions(), owner | QFile::ExeOwner | QFile::ExeUser);
  QCOMPARE(QFileInfo(practice.JournalPath()).permissions(), owner);
  QCOMPARE(QFileInfo(inside).permissions(), owner);
  // What the therapist saves elsewhere keeps the mode the account gives new files.
  QVERIFY(QFileInfo(outside).permissions() & QFile::ReadOther);
}

void TestCommandLine::aDamagedJournalIsNeverExportedAsComplete_data() {
  QTest::addColumn<QString>("option");
  QTest::addColumn<QString>("what");
  QTest::newRow("csv") << "--export-csv" << "plik CSV nie powstał";
  QTest::newRow("backup") << "--backup" << "plik kopii nie powstał";
}

void TestCommandLine::aDamagedJournalIsNeverExportedAsComplete() {
  QFETCH(QString, option);
  QFETCH(QString, what);
  CPractice practice;
  // FillCopy copies a file and makes no folders, so the journal's folder has to be there first.
  QVERIFY(QDir().mkpath(QFileInfo(practice.JournalPath()).path()));
  JournalDamage::FillCopy(practice.JournalPath());
  // The tenth leaf in row order, not the first, so the table still starts with pages that read
  // well and the damage lies further in.
  JournalDamage::Overwrite(practice.JournalPath(), JournalDamage::Leaves(practice.JournalPath(), "trainings")[9].page);
  const QString out = practice.File("wynik");
  const CRun run = practice.Run({option, out});
  QCOMPARE(run.status, 1);
  const QString err = QString::fromUtf8(run.err);
  QVERIFY2(err.startsWith("talvero: baza pacjentów " + practice.JournalPath() + " jest uszkodzona ("), run.err.constData());
  QVERIFY2(err.contains(what) && err.contains("talvero --repair-journal"), run.err.constData());
  // No file at all rather than one that ends where the reading failed, since it could be taken for
  // a complete export.
  QVERIFY(!QFile::exists(out));
  QVERIFY(run.out.isEmpty());
}

void TestCommandLine::repairBringsAcrossWhatReadsAndKeepsTheDamagedFile() {
  CPractice practice;
  QVERIFY(QDir().mkpath(QFileInfo(practice.JournalPath()).path()));
  JournalDamage::FillCopy(practice.JournalPath());
  // Taken before the page is overwritten, because its row count tells how many trainings will be
  // lost: a leaf of 5 rows leaves 295 of the 300.
  const JournalDamage::CLeaf leaf = JournalDamage::Leaves(practice.JournalPath(), "trainings")[12];
  JournalDamage::Overwrite(practice.JournalPath(), leaf.page);
  // The bytes as they are just before the repair, to show further down that the file set aside is
  // the damaged journal unchanged.
  const QByteArray damaged = Read(practice.JournalPath());
  const CRun run = practice.Run({"--repair-journal"});
  QCOMPARE(run.status, 0);
  const QString out = QString::fromUtf8(run.out);
  const int trainings = JournalDamage::kTrainings - leaf.rows;
  QVERIFY2(out.contains("jest uszkodzona ("), run.out.constData());
  // The marker %1 stands twice in the text and one arg fills both: JournalDamage::Fill saves one
  // setting for each patient, so the two numbers are equal.
  QVERIFY2(out.contains(QStringLiteral("Do nowej bazy przeniesiono: pacjentów %1, treningów %2, ustawień %1.")
                            .arg(JournalDamage::kPatients)
                            .arg(trainings)),
           run.out.constData());
  const QStringList kept = QDir(QFileInfo(practice.JournalPath()).path()).entryList({"talvero.uszkodzona-*.sqlite"});
  QCOMPARE(kept.size(), 1);
  QVERIFY(out.contains(kept[0]));
  QCOMPARE(Read(QFileInfo(practice.JournalPath()).path() + "/" + kept[0]), damaged);
  // The new journal is whole, and what it holds is exported as it is.
  QCOMPARE(Query(practice.JournalPath(), "PRAGMA integrity_check"), QString("ok"));
  const QString csv = practice.File("po naprawie.csv");
  QCOMPARE(practice.Run({"--export-csv", csv}).status, 0);
  // One line end for the header and one for each training brought across; the records of this
  // journal hold no line breaks that would add to the count.
  QCOMPARE(Read(csv).count('\n'), trainings + 1);
}

void TestCommandLine::repairOfAWholeJournalChangesNothing() {
  CPractice practice;
  practice.Fill();
  const QByteArray whole = Read(practice.JournalPath());
  const CRun run = practice.Run({"--repair-journal"});
  QCOMPARE(run.status, 0);
  QVERIFY2(run.out.contains("jest cała; nie ma czego naprawiać"), run.out.constData());
  // Byte for byte the same, so the repair may not even rewrite a whole journal with equal
  // contents.
  QCOMPARE(Read(practice.JournalPath()), whole);
  QCOMPARE(QDir(QFileInfo(practice.JournalPath()).path()).entryList({"*uszkodzona*"}), QStringList());
}

// The two functions for material files are defined below this. That works because the class
// already declares them as slots, and the test runner finds slots through the meta-object.
QTEST_MAIN(TestCommandLine)
#include "host_command_line_test.moc"

namespace {

// Five sets that raise nothing, as a material author would write them.
const QString kCleanLevel = QStringLiteral(
    "POZIOM\n"
    "1. mama, tata, babcia – <b>rodzina</b>, meble, owoce, pojazdy $P\n"
    "2. jabłko, gruszka, śliwka – warzywa, <b>owoce</b>, kwiaty, zboża $M\n"
    "3. stół, krzesło, szafa – zabawki, narzędzia, <b>meble</b>, ubrania $M\n"
    "4. pies, kot, chomik – ptaki, ryby, owady, <b>zwierzęta domowe</b> $M\n"
    "5. autobus, tramwaj, pociąg – <b>pojazdy</b>, budynki, rośliny, sporty $M\n");

// Packs the bytes as the single entry of a container and returns the finished container. A second
// call with the same folder uses the same two file names again, so the result is read into memory
// before returning.
QByteArray Container(const QString& folder, const std::string& entry, const std::string& bytes) {
  const auto part = std::filesystem::path((folder + "/part").toStdString());
  WriteFileAtomically(part, std::vector<char>(bytes.begin(), bytes.end()));
  const QString path = folder + "/material.dat";
  WriteContainer({PackFile{entry, part, 1, static_cast<std::uint32_t>(bytes.size())}}, path.toStdString());
  return Read(path);
}

}  // namespace

void TestCommandLine::checksMaterialFiles_data() {
  QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
  QTest::addColumn<int>("status");
  QTest::addColumn<QString>("out");  // the whole standard output
  QTest::addColumn<QString>("err");  // a part of standard error
  // Needed only while the rows are made: they hold the containers' bytes, not paths, so the folder
  // may vanish before the test runs.
  QTemporaryDir scratch;
  const QByteArray clean = kCleanLevel.toUtf8();
  QTest::newRow("clean, UTF-8") << clean << 0 << "" << "";
  QTest::newRow("clean, UTF-8 with a byte order mark") << "\xEF\xBB\xBF" + clean << 0 << "" << "";
  // The result is dereferenced without a check, so kCleanLevel may hold only characters that
  // Windows-1250 has.
  const std::string cp1250 = *Utf8ToCp1250(kCleanLevel.toStdString());
  QTest::newRow("clean, Windows-1250") << QByteArray::fromStdString(cp1250) << 0 << "" << "";
  QTest::newRow("clean, in a container")
      << Container(scratch.path(), "vmx_Orlanta_Czytanie.txt", cp1250) << 0 << "" << "";
  // Read from beside the program. Were the container not there, the empty bytes would mean "no
  // file" and the row would fail with status 2 instead of 0.
  QTest::newRow("the shipped container")
      << Read(QFileInfo(QStringLiteral(TALVERO_PATH)).absolutePath() + "/vmx_Orlanta.dat") << 0 << "" << "";
  QTest::newRow("a hint only")
      << QString(kCleanLevel).replace("krzesło, szafa", "krzesło, meblościanka").toUtf8() << 0
      << "4: podpowiedź: Wyraz „meblościanka” zawiera „mebl” z właściwej nazwy „meble”" << "";
  // Measured in the exercise's type without a display, as the editor measures it.
  QTest::newRow("a word the screen would shrink")
      << QString(kCleanLevel).replace("krzesło, szafa", "krzesło, konstantynopolitańczyków").toUtf8() << 0
      << "4: podpowiedź: Wyraz „konstantynopolitańczyków” jest tak długi, że na ekranie 1366 × 768 ćwiczenie pokaże "
         "wszystkie wyrazy i nazwy zadania pismem 23 pkt"
      << "";
  QTest::newRow("broken lines")
      << QString(kCleanLevel)
             .replace("1. mama, tata, babcia – <b>rodzina</b>", "1. mama, tata, babcia – rodzina")
             .replace("ptaki, ryby, owady, <b>zwierzęta domowe</b> $M", "ptaki, ryby, owady, <b>zwierzęta domowe</b>, "
                                                                     "gady $M")
             .toUtf8()
      << 1
      << "2: Niepełny przykład: brak zaznaczenia właściwej nazwy (program nie wybierze jej sam). Ćwiczenie pokaże "
         "przy starcie komunikat „Niekompletny przykład - poziom: 1, numer: 101”.\n"
         "5: Piąta nazwa „gady”: przykład ma cztery nazwy, więc ćwiczenie uzna go za niekompletny.\n"
      << "";
  // A single line end rather than nothing, because empty bytes mean that no file is written.
  QTest::newRow("no level line") << QByteArray() + "\n" << 1
                                  << "1: Materiał nie ma żadnego wiersza „POZIOM”, więc ćwiczenie nie ma poziomów.\n"
                                  << "";
  // Status 2 tells that there was no material to check, while 1 tells that the material was read
  // and has faults.
  QTest::newRow("missing file") << QByteArray() << 2 << "" << "talvero: nie ma pliku ";
  QTest::newRow("container without the material")
      << Container(scratch.path(), "inny.txt", "POZIOM\n") << 2 << "" << "nie ma materiału ćwiczenia";
}

// Everything the check finds goes to standard output as LINE: reason, and the exit status tells what it found.
void TestCommandLine::checksMaterialFiles() {
  QFETCH(QByteArray, bytes);
  QFETCH(int, status);
  QFETCH(QString, out);
  QFETCH(QString, err);
  CPractice practice;
  const QString path = practice.File("materiał.txt");
  if (!bytes.isEmpty()) {
    // Closed at the end of this block, so the bytes are on disk before the program reads them.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  const CRun run = practice.Run({"--check-material", path});
  QCOMPARE(run.status, status);
  // For a hint only the beginning is compared, as the expected texts stop before the end of the
  // line. The other outputs have to match whole, so an unexpected extra finding fails the test.
  if (out.contains("podpowiedź"))
    QVERIFY2(QString::fromUtf8(run.out).startsWith(out), run.out.constData());
  else
    QCOMPARE(QString::fromUtf8(run.out), out);
  QVERIFY2(QString::fromUtf8(run.err).contains(err), run.err.constData());
}
