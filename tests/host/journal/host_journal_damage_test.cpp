// A journal file with damaged pages: found by the check, opened read-only, repaired into a new file beside the old.
#include <QDir>
#include <QTemporaryDir>

#include "CJournalCheck.h"
#include "CRecoveryFile.h"
#include "JournalDamage.h"

namespace {

using namespace JournalDamage;

// For each test a copy of the whole journal to damage, beside a copy to compare with.
class CDamagedJournal {
 public:
  // Both files start out with the same content. The tests damage Path() and leave Whole() as it
  // was, so a row read from Whole() is the expected value for the same row after a repair.
  CDamagedJournal() {
    FillCopy(Whole());
    FillCopy(Path());
  }
  QString Whole() const { return dir_.filePath("whole.sqlite"); }
  QString Path() const { return dir_.filePath("talvero.sqlite"); }
  QString Folder() const { return dir_.path(); }
  // Sorted by name, so a test can compare the folder with a fixed list and notice a file left
  // behind as well as one missing.
  QStringList Files() const { return QDir(dir_.path()).entryList(QDir::Files, QDir::Name); }

 private:
  QTemporaryDir dir_;
};

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every column of every training that came across, keyed by its id, as text.
QHash<QString, QString> TrainingRows(const QString& path) {
  QHash<QString, QString> rows;
  // Seven columns are joined into one text. props goes through hex() because it is binary and
  // could hold a zero byte or the '|' itself. The id stands first, so section 0 is the key. In SQL
  // a NULL joined with || makes the whole text NULL, which matters for a column added here.
  for (const QString& row : Column(path, "SELECT id || '|' || patient_id || '|' || start_time || '|' || host_value2 ||"
                                         " '|' || hex(props) || '|' || record_key || '|' || note FROM trainings"))
    rows.insert(row.section('|', 0, 0), row);
  return rows;
}

}  // namespace

// Each test makes its own CDamagedJournal, asks Leaves() which pages hold a table, and overwrites
// some of them by page number. What follows is judged from outside: by the check, by an opened
// journal, or by comparing file bytes and rows.
class TestJournalDamage : public QObject {
  Q_OBJECT
 private slots:
  void aWholeJournalPassesTheCheck();
  void aDamagedPageIsFound();
  void aDamagedJournalOpensReadOnlyAndIsNeverWritten();
  void aLargeJournalFoundDamagedLaterGoesReadOnly();
  void repairBringsAcrossEveryRowThatReads_data();
  void repairBringsAcrossEveryRowThatReads();
  void repairKeepsTheDamagedFileAndTheWaitingResults();
  void nothingReadableLeavesTheJournalAlone();
};

void TestJournalDamage::aWholeJournalPassesTheCheck() {
  CDamagedJournal journal;
  // No value means no damage found. The opened journal says the same with an empty string.
  QCOMPARE(CJournalCheck::Damage(journal.Path()), std::nullopt);
  CSqliteJournal opened(journal.Path());
  QVERIFY(opened.Open());
  QVERIFY(opened.CheckedAtOpen());
  QVERIFY(!opened.IsReadOnly());
  QCOMPARE(opened.Damage(), QString());
}

void TestJournalDamage::aDamagedPageIsFound() {
  CDamagedJournal journal;
  const QList<CLeaf> leaves = Leaves(journal.Path(), "trainings");
  // The table has to spread over many leaf pages, so that the middle one has intact neighbours on
  // both sides; with 21 leaves, index 10 is hit.
  QVERIFY(leaves.size() > 20);
  Overwrite(journal.Path(), leaves[leaves.size() / 2].page);
  const std::optional<QString> damage = CJournalCheck::Damage(journal.Path());
  QVERIFY(damage.has_value());
  // SQLite may give up with its "malformed" error or go on and list the pages it objects to, so
  // either wording counts as found.
  QVERIFY2(damage->contains("malformed") || damage->contains("Page"), qPrintable(*damage));
}

void TestJournalDamage::aDamagedJournalOpensReadOnlyAndIsNeverWritten() {
  CDamagedJournal journal;
  const QList<CLeaf> leaves = Leaves(journal.Path(), "trainings");
  Overwrite(journal.Path(), leaves[3].page);
  // Taken after the overwrite and before the journal opens: from here on no byte may change.
  const QByteArray damaged = Bytes(journal.Path());
  {
    CSqliteJournal opened(journal.Path());
    // Opening succeeds in spite of the damage. Read-only is a state of an open journal, not a
    // failed open.
    QVERIFY2(opened.Open(), qPrintable(opened.LastError()));
    QVERIFY(opened.IsReadOnly());
    QVERIFY2(opened.ReadOnlyReason().contains("uszkodzona"), qPrintable(opened.ReadOnlyReason()));
    QVERIFY(!opened.Damage().isEmpty());
    // What reads is shown: the patients, whose pages are whole.
    QCOMPARE(opened.Patients().size(), kPatients);
    // A new result waits in the recovery file rather than going into the damaged file.
    QCOMPARE(opened.Store(SampleRecord(1, 1000)), CJournal::CStoreOutcome::KeptInRecovery);
    // Changes to patients have no recovery file to wait in, so they are refused outright, with the
    // damage as the reason.
    QVERIFY(!opened.AddPatient("Nowy", ""));
    QVERIFY2(opened.LastError().contains("uszkodzona"), qPrintable(opened.LastError()));
    QVERIFY(!opened.SetArchived(1, true));
  }
  // Compared after the journal has closed, so anything written while closing would show too.
  QCOMPARE(Bytes(journal.Path()), damaged);
  // One line, for the training; the two refused changes left nothing to be replayed later.
  QCOMPARE(CRecoveryFile::ReadLines(journal.Path() + ".recovery.jsonl").size(), 1);
}

void TestJournalDamage::aLargeJournalFoundDamagedLaterGoesReadOnly() {
  CDamagedJournal journal;
  Overwrite(journal.Path(), Leaves(journal.Path(), "trainings")[5].page);
  CSqliteJournal opened(journal.Path());
  // The limit is far below the size of this journal, so Open() skips the check, CheckedAtOpen()
  // stays false and the damage goes unnoticed until MarkDamaged() is called.
  opened.SetCheckedAtOpenUpTo(1024);  // as a file too large to check before the window shows
  QVERIFY(opened.Open());
  QVERIFY(!opened.CheckedAtOpen());
  QVERIFY(!opened.IsReadOnly());
  // The check the window runs in the background.
  const std::optional<QString> damage = CJournalCheck::Damage(journal.Path());
  QVERIFY(damage.has_value());
  // The switch to read-only happens on the open journal, which goes on answering reads without
  // being opened again.
  opened.MarkDamaged(*damage);
  QVERIFY(opened.IsOpen());
  QVERIFY(opened.IsReadOnly());
  QCOMPARE(opened.Damage(), *damage);
  QCOMPARE(opened.Patients().size(), kPatients);
}

void TestJournalDamage::repairBringsAcrossEveryRowThatReads_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<QList<int>>("leaves");  // which of the table's leaf pages are overwritten
  QTest::newRow("one page of trainings") << "trainings" << QList<int>{7};
  // Index 30 needs a table of at least 31 leaf pages; a smaller sample journal would break this
  // row.
  QTest::newRow("two pages of trainings apart") << "trainings" << QList<int>{2, 30};
  QTest::newRow("two pages of trainings side by side") << "trainings" << QList<int>{10, 11};
  QTest::newRow("the first page of trainings") << "trainings" << QList<int>{0};
  QTest::newRow("the last page of trainings") << "trainings" << QList<int>{-1};
  QTest::newRow("the patients' page") << "patients" << QList<int>{0};
}

void TestJournalDamage::repairBringsAcrossEveryRowThatReads() {
  QFETCH(QString, table);
  QFETCH(QList<int>, leaves);
  CDamagedJournal journal;
  const QList<CLeaf> all = Leaves(journal.Path(), table);
  int lost = 0;
  for (int index : leaves) {
    // A negative index counts from the end: with 40 leaves, -1 becomes 39, the last page.
    const CLeaf& leaf = all[index < 0 ? all.size() + index : index];
    Overwrite(journal.Path(), leaf.page);
    // The rows on the overwritten pages are the whole loss allowed. If two pages held 6 and 5
    // rows, exactly kTrainings - 11 must come across, so a repair that also drops a neighbouring
    // page fails.
    lost += leaf.rows;
  }
  QVERIFY(CJournalCheck::Damage(journal.Path()).has_value());
  const CJournalCheck::CRepair repair = CJournalCheck::Repair(journal.Path());
  QVERIFY2(repair.ok, qPrintable(repair.error));
  // After a repair the old path holds the new file, so the same path now has to pass the check.
  QCOMPARE(CJournalCheck::Damage(journal.Path()), std::nullopt);
  // Whether pages side by side count as one area or two is left open here.
  QVERIFY(repair.damagedAreas >= 1);
  const QHash<QString, QString> whole = TrainingRows(journal.Whole()), repaired = TrainingRows(journal.Path());
  if (table == "trainings") {
    QCOMPARE(repair.trainings, kTrainings - lost);
    QCOMPARE(repair.patients, kPatients);
    QCOMPARE(repair.unnamedPatients, 0);
  } else {
    // The trainings all read; their patients come back under their numbers.
    QCOMPARE(repair.trainings, kTrainings);
    // A patient is counted either as read or as restored without a name, so the two numbers add up
    // to all patients.
    QCOMPARE(repair.patients + repair.unnamedPatients, kPatients);
    QCOMPARE(repair.unnamedPatients, lost);
    QCOMPARE(Column(journal.Path(), "SELECT count(*) FROM patients WHERE name LIKE 'Pacjent nr %'"),
             QStringList{QString::number(lost)});
  }
  // The hash keeps one entry per id, so the sizes agree only if no id came across twice.
  QCOMPARE(repaired.size(), repair.trainings);
  // Every row that came across is the row that was written, number and key included.
  for (auto it = repaired.constBegin(); it != repaired.constEnd(); ++it) QCOMPARE(it.value(), whole.value(it.key()));
  // One settings entry per patient is expected in every case, also when the patients' own page is
  // lost.
  QCOMPARE(repair.settings, kPatients);
  // SQLite lists the rows whose reference leads nowhere. An empty list means that no training was
  // left without its patient.
  QCOMPARE(Column(journal.Path(), "PRAGMA foreign_key_check"), QStringList());
}

void TestJournalDamage::repairKeepsTheDamagedFileAndTheWaitingResults() {
  CDamagedJournal journal;
  Overwrite(journal.Path(), Leaves(journal.Path(), "trainings")[4].page);
  {
    CSqliteJournal damaged(journal.Path());
    QVERIFY(damaged.Open());
    QCOMPARE(damaged.Store(SampleRecord(2, 500)), CJournal::CStoreOutcome::KeptInRecovery);
  }
  // Read after the store, so the later comparison covers the file as the repair found it.
  const QByteArray damagedBytes = Bytes(journal.Path());
  const CJournalCheck::CRepair repair = CJournalCheck::Repair(journal.Path());
  QVERIFY2(repair.ok, qPrintable(repair.error));
  QCOMPARE(QFileInfo(repair.damagedCopy).path(), journal.Folder());
  QVERIFY2(QFileInfo(repair.damagedCopy).fileName().startsWith("talvero.uszkodzona-"), qPrintable(repair.damagedCopy));
  QCOMPARE(Bytes(repair.damagedCopy), damagedBytes);
  // The repair builds its new file under this name; once it has succeeded, that file must have
  // taken the journal's place.
  QVERIFY(!journal.Files().contains("talvero.sqlite.naprawa"));
  const QString report = CJournalCheck::Report(repair);
  QVERIFY2(report.contains(QStringLiteral("pacjentów %1, treningów %2").arg(kPatients).arg(repair.trainings)),
           qPrintable(report));
  QVERIFY(report.contains(repair.damagedCopy));
  // The repaired journal opens for writing and takes the result that waited.
  CSqliteJournal repaired(journal.Path());
  QVERIFY2(repaired.Open(), qPrintable(repaired.LastError()));
  QVERIFY(!repaired.IsReadOnly());
  // Opening takes in the record kept while the journal was damaged, patient 2's number 500.
  QCOMPARE(repaired.LastImport().imported, 1);
  QCOMPARE(repaired.Store(SampleRecord(3, 501)), CJournal::CStoreOutcome::Stored);
  // Numbers run per patient: the imported 500 makes patient 2's next number 501, and the 501 just
  // stored for patient 3 does not count.
  QCOMPARE(repaired.NextTrainingNumber(2), 501);
}

void TestJournalDamage::nothingReadableLeavesTheJournalAlone() {
  CDamagedJournal journal;
  Overwrite(journal.Path(), 1);  // the header and the schema
  const QByteArray damaged = Bytes(journal.Path());
  const CJournalCheck::CRepair repair = CJournalCheck::Repair(journal.Path());
  QVERIFY(!repair.ok);
  QVERIFY(!repair.error.isEmpty());
  QCOMPARE(Bytes(journal.Path()), damaged);
  // A failed repair leaves neither its working file nor a renamed copy behind.
  QCOMPARE(journal.Files(), (QStringList{"talvero.sqlite", "whole.sqlite"}));
}

QTEST_MAIN(TestJournalDamage)
#include "host_journal_damage_test.moc"
