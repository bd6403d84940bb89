// The records a training hands its host, the results and each task, and the callbacks that receive them.
#pragma once

// The module's public header includes this one, so a host sees these as part of the host-facing interface; the
// engine, which fills them, includes it alone.
#include <cstddef>
#include <cstdint>

struct TRN_RESULTS {
  alignas(8) double StartTime;
  alignas(8) double CzasPracy;
  alignas(8) double PauseTime;
  std::int32_t HostValue1;
  std::int32_t HostValue2;
  std::int32_t LevelStart;
  std::int32_t LevelStop;
  std::int32_t Correct;
  std::int32_t Incorrect;
  std::int32_t Total;
  std::int32_t TimeExp;
  std::int32_t Pauses;
  std::int32_t Reserved;
  std::int32_t Corrections;
  float Score;
  float MinReaction;
  float MaxReaction;
  float MeanReaction;
  const char* Script;  // NUL-terminated Windows-1250, null when empty; valid during the callback only
  const char* Props;
  alignas(8) double Percent;
  bool UsrBreak;
};

using TrainingCallback = void (*)(TRN_RESULTS&);

static_assert(offsetof(TRN_RESULTS, CzasPracy) == 8 && offsetof(TRN_RESULTS, PauseTime) == 16);
static_assert(offsetof(TRN_RESULTS, HostValue1) == 24 && offsetof(TRN_RESULTS, HostValue2) == 28);
static_assert(offsetof(TRN_RESULTS, LevelStart) == 32 && offsetof(TRN_RESULTS, LevelStop) == 36);
static_assert(offsetof(TRN_RESULTS, Correct) == 40 && offsetof(TRN_RESULTS, Incorrect) == 44);
static_assert(offsetof(TRN_RESULTS, Total) == 48 && offsetof(TRN_RESULTS, TimeExp) == 52);
static_assert(offsetof(TRN_RESULTS, Pauses) == 56 && offsetof(TRN_RESULTS, Reserved) == 60);
static_assert(offsetof(TRN_RESULTS, Corrections) == 64 && offsetof(TRN_RESULTS, Score) == 68);
static_assert(offsetof(TRN_RESULTS, MinReaction) == 72 && offsetof(TRN_RESULTS, MaxReaction) == 76);
static_assert(offsetof(TRN_RESULTS, MeanReaction) == 80);
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(TRN_RESULTS, Script) == 84 && offsetof(TRN_RESULTS, Props) == 88);
static_assert(offsetof(TRN_RESULTS, Percent) == 96);
static_assert(offsetof(TRN_RESULTS, UsrBreak) == 104 && sizeof(TRN_RESULTS) == 112);
#else
static_assert(offsetof(TRN_RESULTS, Script) == 88 && offsetof(TRN_RESULTS, Props) == 96);
static_assert(offsetof(TRN_RESULTS, Percent) == 104 && offsetof(TRN_RESULTS, UsrBreak) == 112);
static_assert(sizeof(TRN_RESULTS) == 120);
#endif

// One task of a training, handed to the task callback when the task ends. LP64 layout; a host reads no field at or
// past Size, so a later module may append fields.
struct TRN_TASK {
  std::int32_t Size;         // sizeof(TRN_TASK) as the module was built (112 today)
  std::int32_t Number;       // the task's place in the training, from 1, over every task shown
  std::int32_t Level;        // the level the set was drawn from, as LevelStart counts
  std::int32_t SetNumber;    // the set's number as written in the material ("12." is 12)
  const char* Words[3];      // the group's three words, Windows-1250, valid during the call only; "" where fewer
  const char* Names[4];      // the four category names in the order shown, top to bottom; "" where fewer
  std::int32_t RightIndex;   // 0..3: where the right name stood (-1 only for material without it among the names)
  std::int32_t FirstAnswer;  // 0..3: the first name confirmed, -1 when none
  std::int32_t LastAnswer;   // 0..3: the last name confirmed, -1 when none
  std::int32_t Corrections;  // corrections used in this task
  std::int32_t Outcome;      // 0 right at once, 1 right after corrections, 2 wrong (corrections used up or late),
                             // 3 skipped, 4 open when the training ended (broken off or time over)
  std::int32_t Counted;      // 1 when the task is one of the record's Total, else 0
  float Reaction;            // seconds from the task being shown to the first answer; 0 when none
  std::int32_t Pauses;       // pauses taken in this task
  std::int32_t Late;         // 1 when the reaction limit passed in this task (what TimeExp counts)
};

using TaskCallback = void (*)(const TRN_TASK*);

#if UINTPTR_MAX != 0xFFFFFFFFu
static_assert(offsetof(TRN_TASK, Words) == 16 && offsetof(TRN_TASK, Names) == 40);
static_assert(offsetof(TRN_TASK, RightIndex) == 72 && offsetof(TRN_TASK, Reaction) == 96);
static_assert(offsetof(TRN_TASK, Late) == 104 && sizeof(TRN_TASK) == 112);
#else
static_assert(offsetof(TRN_TASK, Words) == 16 && offsetof(TRN_TASK, Names) == 28);
static_assert(offsetof(TRN_TASK, RightIndex) == 44 && offsetof(TRN_TASK, Reaction) == 68);
static_assert(offsetof(TRN_TASK, Late) == 76 && sizeof(TRN_TASK) == 80);
#endif
