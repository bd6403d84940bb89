// Helpers shared by the host's tests: a folder holding copies of the stand-in modules, sample records.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "CTrainingRecord.h"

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

inline CTrainingRecord SampleRecord(qint64 patientId, qint32 trainingNumber) {
  CTrainingRecord r;
  r.patientId = patientId;
  r.module = "Orlanta";
  r.startTime = 46013.5 + trainingNumber;  // noon of 22 December 2025 plus one day per training number
  r.workTime = 754.0 / 86400.0;
  r.pauseTime = 65.0 / 86400.0;
  r.hostValue1 = qint32(patientId);
  r.hostValue2 = trainingNumber;
  r.levelStart = 2;
  r.levelStop = 4;
  r.correct = 8;
  r.incorrect = 2;
  r.total = 10;
  r.timeExp = 1;
  r.pauses = 3;
  r.corrections = 2;
  r.score = 60.0f;
  r.minReaction = 1.0f;
  r.maxReaction = 7.0f;
  r.meanReaction = 2.5f;
  r.props =
      "OrlantaCBSzybkosc=\x9c"
      "rednie; OrlantaCkMysz=1; OrlantaEPoziom=3; OrlantaUDPoziom=3; ";
  r.percent = 99.0;
  r.usrBreak = false;
  return r;
}

// The tasks of a training: right at once, right after a correction, wrong, late, skipped, open at the end; the
// words and names in Windows-1250.
inline QList<CTrainingTask> SampleTasks() {
  const auto task = [](qint32 number, qint32 outcome, qint32 first, qint32 last, qint32 corrections, bool counted) {
    CTrainingTask t;
    t.number = number;
    t.level = 2;
    t.setNumber = 10 + number;
    t.words = {"jab\xb3ko", "gruszka", "\x9cliwka"};
    t.names = {"warzywa", "owoce", "meble", "pojazdy"};
    t.rightIndex = 1;
    t.firstAnswer = first;
    t.lastAnswer = last;
    t.corrections = corrections;
    t.outcome = outcome;
    t.counted = counted;
    t.reaction = first < 0 ? 0.0f : 1.5f * float(number);
    t.pauses = number == 2 ? 1 : 0;
    return t;
  };
  QList<CTrainingTask> tasks = {task(1, CTrainingTask::RightAtOnce, 1, 1, 0, true),
                                task(2, CTrainingTask::RightAfterCorrection, 0, 1, 1, true),
                                task(3, CTrainingTask::Wrong, 0, 2, 2, true),
                                task(4, CTrainingTask::Wrong, 0, 0, 1, true),
                                task(5, CTrainingTask::Skipped, -1, -1, 0, false),
                                task(6, CTrainingTask::Open, 3, 3, 0, false)};
  tasks[3].late = true;
  return tasks;
}
