// The task on screen, copied from a set, and the screen's working state for that task.
#pragma once

#include <array>
#include <string>

#include "CZestaw.h"
#include "DateTime.h"

struct CCwiczenie {
  // The task, same meaning and order as in CZestaw.
  int number = -1;
  std::array<std::string, 3> groupWords;
  std::string category;
  int correctIndex = -1;
  std::array<std::string, 4> options;
  int groupWordCount = 0;
  int optionCount = 0;
  int reserved = 0;
  int grammaticalNumber = 0;  // 0 decided by the category's ending, 1 singular, 2 plural

  // The screen's working state.
  int cursorRow = 2;
  int cursorColumn = 0;
  int clickedRow = 0;
  int clickedColumn = 0;
  int answerSlots = 4;
  int setIndex = -1;  // index of the drawn set within its level
  int countdown = 0;
  TDateTime taskPauseTime = 0.0;
  // A full date-time from Now() (not only the time of day), so spans measured across midnight stay right.
  TDateTime taskStartTime = 0.0;
  int phase = 0;
  bool answeredCorrectly = false;
  int pauses = 0;
  int savedPhase = 0;
  int savedCountdown = 0;
  int timedOut = 0;
  bool soundPending = false;
  int correctionsUsed = 0;
  int fadeStep = 0;

  void Reset();                          // the values before every new task; the start time becomes now
  void CopyTask(const CZestaw& set, int index);  // the task fields from a drawn set
};
