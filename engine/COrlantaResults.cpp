// Answer blocks, their summaries and the merge into the training's results, with the block and closing log lines.
#include "COrlanta.h"

#include <algorithm>
#include <charconv>

#include "Log.h"

namespace {

void ResetRecord(TRN_RESULTS& r) {
  r.StartTime = Now();
  r.CzasPracy = r.PauseTime = 0.0;
  r.LevelStart = 100;
  r.LevelStop = r.Correct = r.Incorrect = r.Total = r.TimeExp = r.Pauses = r.Reserved = r.Corrections = 0;
  r.Score = r.MaxReaction = r.MeanReaction = 0.0f;
  r.MinReaction = 60.0f;
  r.Script = r.Props = nullptr;
}

TRN_RESULTS NewBlockSummary() {
  TRN_RESULTS block{};
  ResetRecord(block);
  return block;
}

// The counts every summary of a block holds, with or without the reaction statistics.
void AddCounts(TRN_RESULTS& block, const CWyniki& answer) {
  block.CzasPracy += answer.reactionTime;
  block.PauseTime += answer.pauseTime;
  ++(answer.correct ? block.Correct : block.Incorrect);
  ++block.Total;
  block.Pauses += answer.pauses;
  block.Corrections += answer.corrections;
  block.TimeExp += answer.timedOut;
  block.LevelStop = answer.level;
}

// A block whose answers all timed out keeps the reset figures (60 and 0): it has no reaction time at all.
bool HasReactionTime(const TRN_RESULTS& block) { return block.TimeExp < block.Total; }

// Takes in one minimum and maximum; the first reaction replaces the reset 60, which stands for "none" and would
// otherwise cap a minimum of answers slower than a minute.
void TakeExtremes(TRN_RESULTS& into, bool first, float min, float max) {
  into.MinReaction = first ? min : std::min(into.MinReaction, min);
  into.MaxReaction = first ? max : std::max(into.MaxReaction, max);
}

// Adds the answer (already counted) to the block's reaction figures; true when it counts in the mean: correct
// and in time.
bool AddReaction(TRN_RESULTS& block, const CWyniki& answer) {
  if (answer.timedOut != 0) return false;
  const auto seconds = static_cast<float>(SecondsOf(answer.reactionTime));
  TakeExtremes(block, block.Total - block.TimeExp == 1, seconds, seconds);
  if (answer.correct) block.MeanReaction += seconds;
  return answer.correct;
}

// The three shares are single-precision values; the formula runs on them in double and is rounded once.
float BlockScore(const TRN_RESULTS& block) {
  const auto total = static_cast<float>(block.Total);
  const float right = static_cast<float>(block.Correct) / total;
  const auto corrections = static_cast<float>(static_cast<float>(block.Corrections) / total * 0.2);
  const auto timeouts = static_cast<float>(static_cast<float>(block.TimeExp) / total * 0.8);
  return static_cast<float>((right - 0.5) / (1.0 + corrections + timeouts) * 200.0);
}

std::string BlockLine(const TRN_RESULTS& b) {
  return "Ustawienia: LevelStart=" + std::to_string(b.LevelStart) + ";LevelStop=" + std::to_string(b.LevelStop) +
         ";Correct=" + std::to_string(b.Correct) + ";Incorrect=" + std::to_string(b.Incorrect) +
         ";Total=" + std::to_string(b.Total) + ";TimeExp=" + std::to_string(b.TimeExp) + ";";
}

std::string ShortestGeneral(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

const char* TextOrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

void COrlanta::ResetResults() {
  ResetRecord(results_);
  props_.clear();
  script_.clear();
}

void COrlanta::SetHostValues(std::int32_t value1, std::int32_t value2) {
  results_.HostValue1 = value1;
  results_.HostValue2 = value2;
}

AnswerCounts COrlanta::CountAnswers() const {
  AnswerCounts counts;
  for (const CWyniki& answer : answers_) ++(answer.correct ? counts.correct : counts.incorrect);
  return counts;
}

TRN_RESULTS COrlanta::ResultsSnapshot() const {
  TRN_RESULTS snapshot = NewBlockSummary();
  if (answers_.empty()) return snapshot;
  snapshot.LevelStart = answers_.front().level;
  for (const CWyniki& answer : answers_) AddCounts(snapshot, answer);
  return snapshot;
}

void COrlanta::CloseResultsBlock() {
  if (answers_.empty()) return;
  TRN_RESULTS block = NewBlockSummary();
  block.LevelStart = answers_.front().level;
  int inMean = 0;
  for (const CWyniki& answer : answers_) {
    AddCounts(block, answer);
    if (AddReaction(block, answer)) ++inMean;
  }
  // The mean of the correct answers in time; 0 when there is none.
  if (inMean > 0) block.MeanReaction /= static_cast<float>(inMean);
  if (block.Total > 0) block.Score = BlockScore(block);
  blocks_.push_back(block);
  blockHasMean_.push_back(inMean > 0);
  WriteLog(kLogSource, BlockLine(block));
  answers_.clear();
}

void COrlanta::FinishResults() {
  TRN_RESULTS& r = results_;
  int meanBlocks = 0;
  bool anyReaction = false;
  for (std::size_t i = 0; i < blocks_.size(); ++i) {
    const TRN_RESULTS& b = blocks_[i];
    r.LevelStart = std::min(r.LevelStart, b.LevelStart);
    r.LevelStop = b.LevelStop;
    r.Correct += b.Correct;
    r.Incorrect += b.Incorrect;
    r.Total += b.Total;
    r.TimeExp += b.TimeExp;
    r.Pauses += b.Pauses;
    r.Corrections += b.Corrections;
    r.Score += b.Score;
    // Without a correct answer in time the block's MeanReaction of 0 is no value, not zero seconds.
    if (blockHasMean_[i]) {
      r.MeanReaction += b.MeanReaction;
      ++meanBlocks;
    }
    if (HasReactionTime(b)) {
      TakeExtremes(r, !anyReaction, b.MinReaction, b.MaxReaction);
      anyReaction = true;
    }
  }
  if (!blocks_.empty()) r.Score /= static_cast<float>(blocks_.size());
  if (meanBlocks > 0) r.MeanReaction /= static_cast<float>(meanBlocks);
  r.CzasPracy = Now() - startTime_;
  r.PauseTime = pauseTime_;
  props_ = panel_ ? panel_->SettingsSnapshot() : std::string{};
  blocks_.clear();
  blockHasMean_.clear();
}

void COrlanta::EndTraining(TrainingCallback callback, bool userBreak) {
  CloseTaskUncounted(TaskOutcome::Open);  // every task reaches its receiver before the results do
  CloseResultsBlock();
  FinishResults();
  const double percent = results_.Total >= properties_.MinLiczbaZadan ? 99.0 : 0.0;
  WriteLog(kLogSource, "Zamkni\xea" "cie: Ekranow=" + std::to_string(results_.Total) +
                           ";CzasPracy=" + TimeText(results_.CzasPracy) + ";Percent=" + ShortestGeneral(percent) +
                           ";UsrBreak=" + (userBreak ? "1" : "0") + ";Props=" + props_ + "Script=" + script_ + ";");
  // The second pass finds no answers and merges nothing; it refreshes the work time, pause time and snapshot.
  CloseResultsBlock();
  FinishResults();
  results_.Percent = percent;
  results_.UsrBreak = userBreak;
  if (callback) {
    results_.Props = TextOrNull(props_);
    results_.Script = TextOrNull(script_);
    callback(results_);
    results_.Props = results_.Script = nullptr;
  }
  ResetResults();
}
