// Helpers shared by the host's tests: a folder holding copies of the stand-in modules, sample records.
#pragma once

#include <QAbstractItemView>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "CWorkerJournal.h"
#include "SampleRecords.h"

// The text a view shows in a cell.
inline QString Cell(const QAbstractItemView* view, int row, int column) {
  return view->model()->index(row, column).data().toString();
}

// The texts a view shows in its first column, row by row.
inline QStringList Rows(const QAbstractItemView* view) {
  QStringList rows;
  for (int row = 0; row < view->model()->rowCount(); ++row) rows.append(Cell(view, row, 0));
  return rows;
}

// A fresh folder per test, so every test loads its own copy of a stand-in module.
class CModuleFolder {
 public:
  QString Path() const { return dir_.path(); }
  QString AddWorking() { return Copy(DOUBLE_OK_PATH, "libvmx_DoubleOk.so"); }
  QString AddBroken() { return Copy(DOUBLE_BROKEN_PATH, "libvmx_DoubleBroken.so"); }
#ifdef DOUBLE_NO_TASKS_PATH
  // A module of an older kind: it hands on no tasks.
  QString AddWithoutTasks() { return Copy(DOUBLE_NO_TASKS_PATH, "libvmx_DoubleNoTasks.so"); }
#endif
  QString File(const QString& name) const { return dir_.filePath(name); }
  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(dir_.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

 private:
  QString Copy(const char* from, const QString& name) {
    const QString to = dir_.filePath(name);
    if (!QFile::copy(QString::fromUtf8(from), to)) qFatal("cannot copy %s", from);
    return to;
  }
  QTemporaryDir dir_;
};

// The settings panel's snapshot at its initial state, as the module sends it, with the reaction time switched on.
inline const QByteArray kPanelSnapshot =
    "OrlantaCBInfoPanel=poziom; OrlantaCBSzybkosc=normalne; OrlantaCkCzasReakcji=1; OrlantaCkCzasTreningu=1; "
    "OrlantaCkEkran=0; OrlantaCkFrazaPomocnicza=1; OrlantaCkInformacjaSluchowa=0; OrlantaCkInformacjaWzrokowa=1; "
    "OrlantaCkInformacjaZmianyPoziomu=0; OrlantaCkKlawiatura=1; OrlantaCkLiczbaPoprawek=1; OrlantaCkMysz=1; "
    "OrlantaCkPanel=0; OrlantaCkPoziom=1; OrlantaCkPoziomMaterial=0; OrlantaECzasReakcji=3; "
    "OrlantaECzasTreningu=30; OrlantaEDodatkowy=1; OrlantaEKategorie=1; OrlantaELiczbaPoprawek=2; "
    "OrlantaEPoziom=4; OrlantaEPoziomAktualny=60-80; OrlantaEPoziomMaterial=1; OrlantaEPoziomNizszy=60; "
    "OrlantaEPoziomWyzszy=80; OrlantaRBDodatkowy=0; OrlantaRBKategorie=1; OrlantaUDCzasReakcji=3; "
    "OrlantaUDCzasTreningu=30; OrlantaUDLiczbaPoprawek=2; OrlantaUDPoziom=4; OrlantaUDPoziomMaterial=1; "
    "OrlantaUDPoziomNizszy=60; OrlantaUDPoziomWyzszy=80; ";

// Stores a record and says whether the journal then holds it. The window's worker journal waits only briefly for a
// store; on a loaded machine a slower store is kept in the recovery file and goes on later, so it is let settle.
inline bool StoredInTheEnd(CJournal& journal, const CTrainingRecord& record) {
  const CJournal::CStoreOutcome outcome = journal.Store(record);
  auto* worker = dynamic_cast<CWorkerJournal*>(&journal);
  if (!worker || outcome != CJournal::CStoreOutcome::KeptInRecovery) return outcome == CJournal::CStoreOutcome::Stored;
  worker->Settle();
  return worker->WaitingCount() == 0;
}
