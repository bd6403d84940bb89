// What a patient's tasks over some trainings tell: per category how it went, the names taken for it, reactions.
#include "CTaskAnalysis.h"

#include <QHash>
#include <QMap>
#include <algorithm>

#include "CRecordFormat.h"

namespace {

QString Times(int count) {
  // Polish counts: 1 raz, 2-4 razy, 5 razy, 22 razy; every count but one takes "razy".
  return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("raz") : QStringLiteral("razy"));
}

// Unlike "razy", no rule is bent here: this noun has the same form after 2 and after 5.
QString Answers(int count) {
  return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("odpowiedź") : QStringLiteral("odpowiedzi"));
}

}  // namespace

CTaskAnalysis CTaskAnalysis::Of(const QList<CTrainingRecord>& trainings) {
  CTaskAnalysis analysis;
  // Positions in analysis.categories by name; they hold only while that list is appended to, so
  // sorting waits until the loop is over.
  QHash<QString, qsizetype> index;
  QHash<QString, QHash<QString, int>> instead;
  QMap<int, QPair<int, double>> reactions;  // level: answers, seconds
  for (const CTrainingRecord& training : trainings) {
    // No task list at all differs from an empty one: a training with an empty list still counts as
    // one with tasks.
    if (!training.tasks) {
      ++analysis.trainingsWithoutTasks;
      continue;
    }
    ++analysis.trainingsWithTasks;
    for (const CTrainingTask& task : *training.tasks) {
      if (!task.counted) continue;
      const QString category = task.Name(task.rightIndex);
      // Skipped before tasksCounted goes up, so that total equals the sum of shown over the
      // categories.
      if (category.isEmpty()) continue;
      ++analysis.tasksCounted;
      auto at = index.constFind(category);
      if (at == index.constEnd()) {
        at = index.insert(category, analysis.categories.size());
        analysis.categories.append({category});
      }
      CCategoryFigures& figures = analysis.categories[*at];
      ++figures.shown;
      switch (task.outcome) {
        // Only these answers feed the mean reaction; a level's entry starts at zero answers and
        // zero seconds when first touched.
        case CTrainingTask::RightAtOnce: {
          ++figures.rightAtOnce;
          auto& level = reactions[task.level];
          ++level.first;
          level.second += task.reaction;
          break;
        }
        case CTrainingTask::RightAfterCorrection: ++figures.rightAfterCorrection; break;
        // Every other outcome lands here, so the three counts always add up to shown.
        default: ++figures.wrong; break;
      }
      // A negative position, the right one and one without a name add nothing.
      const auto takeWrong = [&](int position) {
        if (position < 0 || position == task.rightIndex) return;
        if (const QString name = task.Name(position); !name.isEmpty()) ++instead[category][name];
      };
      takeWrong(task.firstAnswer);
      // With the right name at 1, answers 0 then 2 count both names, 0 then 1 only the first, and
      // 0 then 0 counts it once.
      if (task.lastAnswer != task.firstAnswer) takeWrong(task.lastAnswer);
    }
  }
  for (CCategoryFigures& figures : analysis.categories) {
    const QHash<QString, int>& names = instead.value(figures.category);
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) figures.chosenInstead.append({it.key(), it.value()});
    // The hash gives its names in no fixed order; the tie by name makes the result repeatable.
    std::sort(figures.chosenInstead.begin(), figures.chosenInstead.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second > b.second : a.first.localeAwareCompare(b.first) < 0;
    });
  }
  std::sort(analysis.categories.begin(), analysis.categories.end(),
            [](const CCategoryFigures& a, const CCategoryFigures& b) {
              // 2 missed of 4 (50%) comes before 3 of 10 (30%); at equal shares, 2 of 4 comes
              // before 1 of 2.
              if (a.MissedShare() != b.MissedShare()) return a.MissedShare() > b.MissedShare();
              if (a.Missed() != b.Missed()) return a.Missed() > b.Missed();
              return a.category.localeAwareCompare(b.category) < 0;
            });
  // QMap walks its keys upwards, so the levels come out sorted. An entry exists only once an
  // answer was added, so the division never meets zero: 2 s and 3 s give a mean of 2.5 s.
  for (auto it = reactions.constBegin(); it != reactions.constEnd(); ++it)
    analysis.levels.append({it.key(), it.value().first, it.value().second / it.value().first});
  return analysis;
}

QStringList CTaskAnalysis::MostMissed(int count) const {
  QStringList lines;
  for (const CCategoryFigures& figures : categories) {
    // Relies on the order set in Of: categories with nothing missed come last, so the first of
    // them ends the list.
    if (lines.size() >= count || figures.Missed() == 0) break;
    QString line = figures.category + QStringLiteral(": nie od razu %1 z %2").arg(figures.Missed()).arg(figures.shown);
    // Only the name taken most often is added, and nothing when no wrong name was recorded. With 3
    // of 8 missed: "owoce: nie od razu 3 z 8; owoce → meble 2 razy".
    if (!figures.chosenInstead.isEmpty())
      line += QStringLiteral("; %1 → %2 %3")
                  .arg(figures.category, figures.chosenInstead.first().first, Times(figures.chosenInstead.first().second));
    lines.append(line);
  }
  return lines;
}

QStringList CTaskAnalysis::ReactionLines() const {
  QStringList lines;
  for (const CLevelReaction& level : levels)
    lines.append(QStringLiteral("poziom %1: %2 (%3)")
                     .arg(level.level)
                     .arg(CRecordFormat::Seconds(level.meanSeconds), Answers(level.answers)));
  return lines;
}

QStringList CTaskAnalysis::Headers() {
  return {"Kategoria", "Jako prawidłowa", "Dobrze od razu", "Po poprawce", "Źle", "Wybierana zamiast niej"};
}

// The cells follow the order of Headers, and the report sets its column widths and alignment by
// the same positions, so change them together.
QList<QStringList> CTaskAnalysis::Rows() const {
  QList<QStringList> rows;
  for (const CCategoryFigures& f : categories) {
    QStringList instead;
    for (const auto& [name, times] : f.chosenInstead) instead.append(name + " " + Times(times));
    rows.append({f.category, QString::number(f.shown), QString::number(f.rightAtOnce),
                 QString::number(f.rightAfterCorrection), QString::number(f.wrong),
                 instead.isEmpty() ? QStringLiteral("—") : instead.join(", ")});
  }
  return rows;
}
