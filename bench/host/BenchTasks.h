// A training's tasks for the host's benchmarks: every outcome among them, the names turning round the categories.
#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

#include "CTrainingRecord.h"

inline const QList<QByteArray> kBenchCategories = {"owoce",    "warzywa", "meble",   "pojazdy", "ubrania",
                                                   "zwierz\xeata", "naczynia", "kwiaty", "zabawki", "kolory"};

// count tasks of training `number`; levelOf gives each task's level from its number.
inline QList<CTrainingTask> BenchTasks(int count, int number, const std::function<qint32(int)>& levelOf) {
  QList<CTrainingTask> tasks;
  for (int n = 1; n <= count; ++n) {
    CTrainingTask t;
    t.number = n;
    t.level = levelOf(n);
    t.setNumber = n;
    t.words = {"jab\xb3ko", "gruszka", "\x9cliwka"};
    for (int k = 0; k < 4; ++k)
      t.names[std::size_t(k)] = kBenchCategories[(n + number + 3 * k) % kBenchCategories.size()];
    t.rightIndex = (n + number) % 4;
    t.outcome = (n * 7 + number) % 5;
    t.counted = t.outcome <= CTrainingTask::Wrong;
    t.firstAnswer = t.outcome == CTrainingTask::RightAtOnce ? t.rightIndex : (t.rightIndex + 1) % 4;
    t.lastAnswer = t.outcome == CTrainingTask::Wrong ? (t.rightIndex + 2) % 4 : t.rightIndex;
    t.corrections = t.outcome == CTrainingTask::RightAfterCorrection ? 1 : 0;
    t.reaction = 1.0f + float(n % 9) * 0.5f;
    tasks.append(t);
  }
  return tasks;
}
