// What a patient's tasks over some trainings tell: per category how it went, the names taken for it, reactions.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "CTrainingRecord.h"

struct CCategoryFigures {
  QString category;  // the right name
  int shown = 0;     // counted tasks in which it was the right name
  int rightAtOnce = 0;
  int rightAfterCorrection = 0;
  int wrong = 0;
  // The wrong names chosen instead, most often first (ties by name): the first answer when wrong, and the last when
  // it was another wrong name.
  QList<QPair<QString, int>> chosenInstead = {};

  int Missed() const { return rightAfterCorrection + wrong; }
  double MissedShare() const { return shown > 0 ? 100.0 * Missed() / shown : 0.0; }
};

struct CLevelReaction {
  int level = 0;
  int answers = 0;        // tasks answered right at once
  double meanSeconds = 0;
};

struct CTaskAnalysis {
  // Most missed first: by the share not right at once, then by the count, then by name.
  QList<CCategoryFigures> categories;
  QList<CLevelReaction> levels;  // by level
  int trainingsWithTasks = 0;
  int trainingsWithoutTasks = 0;  // kept without them (older ones)
  int tasksCounted = 0;

  // The counted tasks only: a skipped task or one open at the end says nothing of the patient's choice.
  static CTaskAnalysis Of(const QList<CTrainingRecord>& trainings);

  bool IsEmpty() const { return tasksCounted == 0; }
  // "owoce → warzywa 5 razy" for the categories missed, most missed first; at most `count`.
  QStringList MostMissed(int count = 5) const;
  // One line per level: "poziom 2: 2,4 s (12 odpowiedzi)".
  QStringList ReactionLines() const;
  // The table's columns and one row per category.
  static QStringList Headers();
  QList<QStringList> Rows() const;
};
