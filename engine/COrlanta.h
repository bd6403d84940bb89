// The exercise engine: material, settings, the task on screen, answers, level adaptation and results.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CCwiczenie.h"
#include "CProperties.h"
#include "CTaskRecord.h"
#include "CVektorPoziomow.h"
#include "CWyniki.h"
#include "DateTime.h"
#include "ISettingsPanel.h"
#include "ITrainingScreen.h"
#include "RESDATFILE.h"
#include "TrainingRecords.h"

// Every text the engine shows or logs is Windows-1250; the sources write its non-ASCII bytes as escapes ("\xb3" for
// the small l with stroke) and split a literal after an escape wherever the next character is a hexadecimal digit.
inline constexpr const char* kLogSource = "vmx_Orlanta";
inline constexpr const char* kMaterialName = "vmx_Orlanta_Czytanie.txt";

struct AnswerCounts {
  int correct = 0;
  int incorrect = 0;
};

class COrlanta {
 public:
  static constexpr char kHarder = 'N';
  static constexpr char kSame = 'C';
  static constexpr char kEasier = 'P';

  COrlanta();  // the container beside the host executable
  explicit COrlanta(const std::string& containerPath);
  COrlanta(const COrlanta&) = delete;
  COrlanta& operator=(const COrlanta&) = delete;

  // Both may be null: then nothing is read from or written to a panel, and nothing is shown.
  void SetSettingsPanel(ISettingsPanel* panel) { panel_ = panel; }
  void SetTrainingScreen(ITrainingScreen* screen) { screen_ = screen; }

  RESDATFILE& Container() { return container_; }
  CCwiczenie& Cwiczenie() { return exercise_; }
  const CCwiczenie& Cwiczenie() const { return exercise_; }
  CProperties& Properties() { return properties_; }
  const CProperties& Properties() const { return properties_; }
  const CVektorPoziomow& Levels() const { return levels_; }
  int LevelCount() const { return levelCount_; }
  int PartLevelCount(int part) const { return part == 0 || part == 1 ? partLevelCounts_[part] : 0; }

  // Material
  bool LoadMaterial();

  // Settings
  void SetPropertiesFromForm();
  void ResetTraining();
  int AbsoluteLevel() const;

  // Drawing
  void NextTask(int level);
  int SetsInLevel(int level) const { return levels_.SetsInLevel(level); }
  int RemainingSets(int level) const { return levels_.RemainingSets(level); }
  bool IsDrawn(int level, int set) const { return levels_.IsDrawn(level, set); }
  // Which option each answer position shows: entries 0 .. option count - 1 are a shuffle of the option indices,
  // the rest are -1.
  std::array<int, 4> ShuffleOptions() const;
  std::string Phrase() const;                       // "są to:" or "jest to:" (Windows-1250)
  std::string TaskStateReport(int fontSize) const;  // the diagnostic box text (Windows-1250)

  // Level adaptation
  bool EvaluateLevel();
  int AdaptLevel(int level);
  char LevelChangeCode() const { return levelChange_; }
  std::string LevelChangeMessage() const;  // the text for the code, empty for 0 (Windows-1250)
  void ClearLevelChange() { levelChange_ = 0; }

  // Answers and results
  // Appends to the open block; the task on record, if any, ends with it and is handed on as counted.
  void AppendAnswer(const CWyniki& answer);
  AnswerCounts CountAnswers() const;
  const std::vector<CWyniki>& Answers() const { return answers_; }
  TRN_RESULTS ResultsSnapshot() const;
  void CloseResultsBlock();
  const std::vector<TRN_RESULTS>& Blocks() const { return blocks_; }
  void FinishResults();
  // Closes and merges the results, logs the closing line, hands the record to the callback (when set), resets it.
  void EndTraining(TrainingCallback callback, bool userBreak);
  // At the start of a training: ResetResults, then SetHostValues. The reset leaves the host values, Percent and
  // UsrBreak as they are.
  void ResetResults();
  void SetHostValues(std::int32_t value1, std::int32_t value2);
  // Script and Props are null here; their texts are PropsText() and ScriptText().
  const TRN_RESULTS& Results() const { return results_; }
  const std::string& PropsText() const { return props_; }
  const std::string& ScriptText() const { return script_; }

  // The record of each task shown. A task is opened once it is on screen, with the order of its names (as
  // ShuffleOptions gives it); it ends counted with its answer record, skipped at the next NextTask, or open at
  // EndTraining, before the results reach their callback. Each is handed to the sink once, when it ends.
  void SetTaskSink(TaskSink sink) { taskSink_ = std::move(sink); }
  void OpenTaskRecord(const std::array<int, 4>& order);
  void NoteConfirmedAnswer(int position);  // the answer position confirmed, -1 for anything but a name
  const std::optional<CTaskRecord>& OpenTask() const { return openTask_; }

  // Training time
  void AddPauseTime(TDateTime span) { pauseTime_ += span; }
  TDateTime PauseTime() const { return pauseTime_; }
  TDateTime StartTime() const { return startTime_; }

 private:
  void DrawTask(int level);
  int DrawIndex(int count) const;
  int& MovingLevel();
  int MovingLevelCeiling() const;
  bool RaiseLevel();
  bool LowerLevel();
  void WriteLevelBack();
  void EndTrainingOnScreen();
  void ResetEngine();
  void ReportLevelCounts();
  void CloseTaskUncounted(TaskOutcome outcome);
  void HandOnTask();

  RESDATFILE container_;
  CCwiczenie exercise_;
  CProperties properties_;
  CVektorPoziomow levels_;
  std::vector<CWyniki> answers_;
  TRN_RESULTS results_{};
  std::vector<TRN_RESULTS> blocks_;
  std::vector<bool> blockHasMean_;  // per block: it had a correct answer in time, so its MeanReaction is a value
  TDateTime pauseTime_ = 0.0;
  TDateTime startTime_ = 0.0;
  char levelChange_ = 0;
  int levelCount_ = 0;
  std::array<int, 2> partLevelCounts_{0, 0};
  std::string props_;
  std::string script_;  // always empty in this module
  ISettingsPanel* panel_ = nullptr;
  ITrainingScreen* screen_ = nullptr;
  int drawnLevel_ = 0;  // the absolute level of the last set drawn
  int tasksShown_ = 0;
  std::optional<CTaskRecord> openTask_;
  TaskSink taskSink_;
};
