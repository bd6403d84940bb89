// The record of each task shown: opened when it is presented, its answers noted, closed and handed on when it ends.
#include <algorithm>
#include <cmath>

#include "COrlanta.h"
#include "Trim.h"

namespace {

TaskOutcome OutcomeOf(const CWyniki& answer) {
  if (!answer.correct) return TaskOutcome::Wrong;
  return answer.corrections > 0 ? TaskOutcome::RightAfterCorrection : TaskOutcome::RightAtOnce;
}

}  // namespace

void COrlanta::OpenTaskRecord(const std::array<int, 4>& order) {
  const CCwiczenie& task = exercise_;
  CTaskRecord record;
  record.number = ++tasksShown_;
  record.level = (properties_.MaterialCw ? properties_.PozMaterial : properties_.Poziom) + 1;
  record.setNumber = task.number - 100 * (drawnLevel_ + 1);  // the material stores it with its level's hundreds
  const int words = std::clamp(task.groupWordCount, 0, 3);
  for (int k = 0; k < words; ++k) record.words[k] = std::string(Trimmed(task.groupWords[k]));
  const std::string_view category = Trimmed(task.category);
  for (int position = 0; position < 4; ++position) {
    const int option = order[position];
    if (option < 0 || option > 3) continue;
    record.names[position] = std::string(Trimmed(task.options[option]));
    if (record.rightIndex < 0 && record.names[position] == category) record.rightIndex = position;
  }
  openTask_ = std::move(record);
}

void COrlanta::NoteConfirmedAnswer(int position) {
  if (!openTask_) return;
  CTaskRecord& record = *openTask_;
  const int named = position >= 0 && position < 4 && !record.names[position].empty() ? position : -1;
  if (record.answers++ == 0) {
    record.firstAnswer = named;
    const TDateTime spent = Now() - exercise_.taskStartTime - exercise_.taskPauseTime;
    // Milliseconds: a date-time of today carries no finer time, only rounding noise below it.
    record.reaction = std::max(0.0, std::round(spent * 86400000.0) / 1000.0);
  }
  record.lastAnswer = named;
}

void COrlanta::AppendAnswer(const CWyniki& answer) {
  answers_.push_back(answer);
  if (!openTask_) return;
  CTaskRecord& record = *openTask_;
  record.corrections = answer.corrections;
  record.pauses = answer.pauses;
  record.late = answer.timedOut;
  record.outcome = OutcomeOf(answer);
  record.counted = true;
  HandOnTask();
}

// A task left without its answer record: skipped, or still open when the training ends.
void COrlanta::CloseTaskUncounted(TaskOutcome outcome) {
  if (!openTask_) return;
  CTaskRecord& record = *openTask_;
  record.corrections = std::min(exercise_.correctionsUsed, properties_.LiczbaPoprawek);
  record.pauses = exercise_.pauses;
  record.late = exercise_.timedOut;
  record.outcome = outcome;
  record.counted = false;
  HandOnTask();
}

void COrlanta::HandOnTask() {
  // Taken out first: a sink that throws must not leave the task open to be handed on a second time.
  const CTaskRecord record = std::move(*openTask_);
  openTask_.reset();
  if (taskSink_) taskSink_(record);
}
