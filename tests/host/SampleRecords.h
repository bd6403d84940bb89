// Sample training records and tasks shared by the host's tests and their helper processes.
#pragma once

#include "CTrainingRecord.h"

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
