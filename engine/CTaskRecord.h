// One task of a training as the patient saw and answered it: what was shown, the answers, the outcome.
#pragma once

#include <array>
#include <functional>
#include <string>

enum class TaskOutcome {
  RightAtOnce = 0,
  RightAfterCorrection = 1,
  Wrong = 2,    // corrections used up, or the reaction limit passed
  Skipped = 3,  // dropped with numpad + before it was finished
  Open = 4,     // still open when the training ended
};

struct CTaskRecord {
  int number = 0;     // place in the training, from 1, over every task shown
  int level = 0;      // the moving level + 1, as the answers' level counts
  int setNumber = 0;  // as written in the material
  std::array<std::string, 3> words;  // Windows-1250, trimmed, empty where the group has fewer
  std::array<std::string, 4> names;  // in the order shown, top to bottom; empty where fewer are offered
  int rightIndex = -1;               // where the right name stood; -1 when no name shown was right
  int firstAnswer = -1;              // position confirmed first; -1 when none or when the group box was confirmed
  int lastAnswer = -1;
  int answers = 0;                   // answers confirmed
  int corrections = 0;               // as the answer record counts them: at most LiczbaPoprawek
  TaskOutcome outcome = TaskOutcome::Open;
  bool counted = false;              // one of the results' Total
  double reaction = 0.0;             // seconds from being shown to the first answer, pauses left out; 0 when none
  int pauses = 0;
  int late = 0;                      // 1 when the reaction limit passed
};

// Receives every task once, when it ends; the record is valid during the call only.
using TaskSink = std::function<void(const CTaskRecord&)>;
