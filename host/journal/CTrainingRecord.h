// One training's results as the host keeps them: a copy of the module's record plus whose and which module it was.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

#include "CTrainingTask.h"
#include "TalveroModule.h"

struct CTrainingRecord {
  qint64 id = 0;         // journal row; 0 while not stored
  qint64 patientId = 0;  // the patient the host started the training for
  QString module;        // the module's CodeName

  double startTime = 0;  // days since 30 December 1899, local time
  double workTime = 0;   // days
  double pauseTime = 0;  // days
  qint32 hostValue1 = 0;
  qint32 hostValue2 = 0;
  qint32 levelStart = 0;
  qint32 levelStop = 0;
  qint32 correct = 0;
  qint32 incorrect = 0;
  qint32 total = 0;
  qint32 timeExp = 0;
  qint32 pauses = 0;
  qint32 reserved = 0;
  qint32 corrections = 0;
  float score = 0;
  float minReaction = 0;
  float maxReaction = 0;
  float meanReaction = 0;
  QByteArray script;  // Windows-1250, as delivered
  QByteArray props;   // the settings snapshot, Windows-1250, as delivered
  double percent = 0;
  bool usrBreak = false;
  QString note;  // the therapist's, written after the training; empty when none
  QString key;   // a UUID made when the journal first gets the record; empty for records of older releases
  // The material the module read, by name, and a checksum of its text telling two versions of one name apart;
  // empty when the module reads none, and for records of older releases.
  QString material;
  QString materialChecksum;
  // Every task of the training in the order shown, when the module handed them on; none for trainings of
  // modules that do not, and of older releases.
  std::optional<QList<CTrainingTask>> tasks;

  // Copies everything out of the module's record, including the texts, which live only during the callback.
  static CTrainingRecord FromResults(const TRN_RESULTS& results, qint64 patientId, const QString& module);

  QDateTime StartDateTime() const;
  // The start's date and time of day as stored, a wall-clock reading: no time zone is consulted, which the C
  // library does by looking at the system's zone file at every conversion.
  QDate StartDate() const;
  QTime StartTimeOfDay() const;
  // Every figure is read here as another program may have written it: one out of its range is none, shown as "—"
  // in the window and the reports and as an empty cell in the CSV, never as a different number in each.
  // A time: none when negative, not a number or longer than a day.
  std::optional<qint64> WorkSeconds() const;
  std::optional<qint64> PauseSeconds() const;
  // The module marks a training that reached the minimum number of tasks with 99.
  bool Counted() const { return percent >= 99.0; }
  // Share of correct answers in percent; none when nothing was answered, or past 0–100 %.
  std::optional<double> CorrectShare() const;
  // The score, -100 to 100; none when nothing was answered, or past that.
  std::optional<double> ShownScore() const;
  // First level worked on: the first evaluated block's level, or the only level when no block was closed;
  // none when nothing was answered.
  std::optional<int> LevelFrom() const;
  std::optional<int> LevelTo() const;
  // Reaction figures exist only once a block was closed (the module leaves 60 and 0 otherwise).
  // A reaction not a number, negative or longer than a day counts as none.
  bool HasReactions() const;
  // Whether the mean reaction stands for at least one right answer given in time. The module sums only those,
  // so a sum of 0 with every right answer possibly late means there was none.
  bool HasMeanReaction() const { return HasReactions() && correct > 0 && !(meanReaction == 0 && correct <= timeExp); }
};

// Days since 30 December 1899 as local date and time.
QDateTime DateTimeFromDays(double days);
