// One task of a training as the host keeps it: a copy of the module's task record.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>

#include "TalveroModule.h"

struct CTrainingTask {
  enum Outcome : qint32 { RightAtOnce = 0, RightAfterCorrection = 1, Wrong = 2, Skipped = 3, Open = 4 };

  qint32 number = 0;
  qint32 level = 0;
  qint32 setNumber = 0;
  std::array<QByteArray, 3> words;  // Windows-1250, as delivered
  std::array<QByteArray, 4> names;  // in the order shown
  qint32 rightIndex = -1;
  qint32 firstAnswer = -1;
  qint32 lastAnswer = -1;
  qint32 corrections = 0;
  qint32 outcome = Open;
  bool counted = false;
  float reaction = 0;  // seconds
  qint32 pauses = 0;
  bool late = false;

  // Copies what the module's record holds, reading no field at or past its Size; the texts live only during the
  // call. A field the module did not send keeps its value here.
  static CTrainingTask FromHost(const TRN_TASK& task);

  // The outcome in the therapist's words.
  QString OutcomeText() const;
  // The name at a position as text, empty when there is none.
  QString Name(int position) const;
  QString Word(int index) const;
  // The answers in order as far as the record tells them: the first, and the last when it differs; empty when the
  // patient confirmed no name.
  QList<int> AnswersShown() const;

  bool operator==(const CTrainingTask&) const = default;
};
