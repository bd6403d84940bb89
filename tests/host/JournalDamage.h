// A journal of many trainings for the damage tests, and 4 KiB pages of it overwritten as a failing disk would.
#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "CSqliteJournal.h"
#include "HostTestSupport.h"

namespace JournalDamage {

inline constexpr int kPatients = 20;
inline constexpr int kTrainings = 300;
inline constexpr qint64 kPageSize = 4096;

// kPatients patients with kTrainings trainings among them and a setting each; the snapshots are long enough that a
// page holds a few trainings only, as in a journal of real use.
inline void Fill(const QString& path) {
  CSqliteJournal journal(path);
  QVERIFY2(journal.Open(), qPrintable(journal.LastError()));
  for (int p = 1; p <= kPatients; ++p) {
    QVERIFY(journal.AddPatient(QStringLiteral("Pacjent %1").arg(p), QStringLiteral("uwagi %1").arg(p)));
    QVERIFY(journal.SaveSettings(p, "Orlanta", {{"OrlantaEPoziom", QString::number(p % 7 + 1)}}));
  }
  for (int t = 1; t <= kTrainings; ++t) {
    CTrainingRecord record = SampleRecord(t % kPatients + 1, t);
    record.props = QByteArray(600, 'a' + char(t % 26));
    QCOMPARE(journal.Store(record), CJournal::CStoreOutcome::Stored);
  }
}

// A copy of one journal filled once per test program: filling takes a few hundred commits.
inline void FillCopy(const QString& path) {
  static QTemporaryDir dir;
  static const QString whole = [] {
    const QString file = dir.filePath("whole.sqlite");
    Fill(file);
    return file;
  }();
  QVERIFY(QFile::copy(whole, path));
}

// Runs a query of the test's own on the file, read-only; the values of its first column.
inline QStringList Column(const QString& path, const QString& sql) {
  QStringList values;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage-inspect");
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    QSqlQuery q(db);
    if (db.open() && q.exec(sql))
      while (q.next()) values.append(q.value(0).toString());
    db.close();
  }
  QSqlDatabase::removeDatabase("damage-inspect");
  return values;
}

// The table's leaf pages, in the order of their rows, with how many rows each holds (SQLite's dbstat table).
struct CLeaf {
  qint64 page;
  int rows;
};
inline QList<CLeaf> Leaves(const QString& path, const QString& table) {
  QList<CLeaf> leaves;
  const QStringList pages =
      Column(path, "SELECT pageno || ' ' || ncell FROM dbstat WHERE name = '" + table + "' AND pagetype = 'leaf' "
                   "ORDER BY path");
  for (const QString& page : pages) leaves.append({page.section(' ', 0, 0).toLongLong(), page.section(' ', 1).toInt()});
  return leaves;
}

// Overwrites one page (numbered from 1) with a pattern no page begins with.
inline void Overwrite(const QString& path, qint64 page) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.seek((page - 1) * kPageSize));
  QCOMPARE(file.write(QByteArray(kPageSize, char(0xA5))), kPageSize);
}

}  // namespace JournalDamage
