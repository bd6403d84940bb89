// One finished task's result, appended by the screen to the open block of answers.
#pragma once

#include "DateTime.h"

struct CWyniki {
  int pauses = 0;
  int corrections = 0;          // at most LiczbaPoprawek
  TDateTime pauseTime = 0.0;     // days
  TDateTime reactionTime = 0.0;  // days: answer time - task start time - pause time
  bool correct = false;
  int timedOut = 0;              // 1 when the reaction-time limit ran out
  int level = 0;                 // the moving level + 1
  int reserved[2] = {0, 0};
};
