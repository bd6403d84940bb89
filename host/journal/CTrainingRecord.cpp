// One training's results as the host keeps them: a copy of the module's record plus whose and which module it was.
#include "CTrainingRecord.h"

#include <cmath>

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
// The module writes 100 into LevelStart until a block of answers has been evaluated.
constexpr qint32 kNoBlockLevel = 100;

QByteArray CopyText(const char* text) { return text ? QByteArray(text) : QByteArray(); }

}  // namespace

CTrainingRecord CTrainingRecord::FromResults(const TRN_RESULTS& results, qint64 patientId, const QString& module) {
  CTrainingRecord r;
  r.patientId = patientId;
  r.module = module;
  r.startTime = results.StartTime;
  r.workTime = results.CzasPracy;
  r.pauseTime = results.PauseTime;
  r.hostValue1 = results.HostValue1;
  r.hostValue2 = results.HostValue2;
  r.levelStart = results.LevelStart;
  r.levelStop = results.LevelStop;
  r.correct = results.Correct;
  r.incorrect = results.Incorrect;
  r.total = results.Total;
  r.timeExp = results.TimeExp;
  r.pauses = results.Pauses;
  r.reserved = results.Reserved;
  r.corrections = results.Corrections;
  r.score = results.Score;
  r.minReaction = results.MinReaction;
  r.maxReaction = results.MaxReaction;
  r.meanReaction = results.MeanReaction;
  r.script = CopyText(results.Script);
  r.props = CopyText(results.Props);
  r.percent = results.Percent;
  r.usrBreak = results.UsrBreak;
  return r;
}

QDateTime CTrainingRecord::StartDateTime() const { return DateTimeFromDays(startTime); }

namespace {

std::pair<QDate, QTime> WallClockFromDays(double days);

}  // namespace

QDate CTrainingRecord::StartDate() const { return WallClockFromDays(startTime).first; }

QTime CTrainingRecord::StartTimeOfDay() const { return WallClockFromDays(startTime).second; }

namespace {

constexpr double kSecondsPerDay = 86400.0;

std::optional<qint64> Seconds(double days) {
  if (!std::isfinite(days) || days < 0 || days > 1.0) return std::nullopt;
  return std::llround(days * kSecondsPerDay);
}

bool IsReaction(float seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds <= kSecondsPerDay; }

}  // namespace

std::optional<qint64> CTrainingRecord::WorkSeconds() const { return Seconds(workTime); }

std::optional<qint64> CTrainingRecord::PauseSeconds() const { return Seconds(pauseTime); }

std::optional<double> CTrainingRecord::CorrectShare() const {
  if (total <= 0 || correct < 0 || correct > total) return std::nullopt;
  return 100.0 * correct / total;
}

std::optional<double> CTrainingRecord::ShownScore() const {
  if (total <= 0 || !std::isfinite(score) || score < -100.0f || score > 100.0f) return std::nullopt;
  return double(score);
}

bool CTrainingRecord::HasReactions() const {
  return IsReaction(minReaction) && IsReaction(maxReaction) && minReaction <= maxReaction;
}

std::optional<int> CTrainingRecord::LevelFrom() const {
  if (levelStart != kNoBlockLevel) return levelStart;
  return LevelTo();
}

std::optional<int> CTrainingRecord::LevelTo() const {
  if (levelStop <= 0) return std::nullopt;
  return levelStop;
}

namespace {

std::pair<QDate, QTime> WallClockFromDays(double days) {
  double wholeDays = std::floor(days);
  qint64 ms = std::llround((days - wholeDays) * kMsPerDay);
  // A fraction that rounds up to a whole day is midnight of the next one.
  if (ms >= qint64(kMsPerDay)) {
    wholeDays += 1;
    ms = 0;
  }
  // The stored value is a wall-clock date and time of day; adding elapsed time to midnight would shift it by
  // an hour on the days the clocks change.
  return {kDayZero.addDays(static_cast<qint64>(wholeDays)), QTime::fromMSecsSinceStartOfDay(int(ms))};
}

}  // namespace

QDateTime DateTimeFromDays(double days) {
  const auto [date, time] = WallClockFromDays(days);
  return QDateTime(date, time);
}
