// The expected byte layout of the host-facing records for 4-byte and 8-byte pointers, shared by both layout tests.
#pragma once

#include <cstddef>

#include "TalveroModule.h"

struct FieldPlace {
  const char* name;
  std::size_t offset, expected;
};

// Joins the name as in "TRN_RESULTS.Script", takes the offset from the compiler and picks the
// expected one by pointer width. The two expectations part at Script, which moves from 84 to 88 to
// lie on a multiple of 8; the fields after it shift by 8.
#define ORLANTA_FIELD(record, field, at32, at64) \
  FieldPlace { #record "." #field, offsetof(record, field), sizeof(void*) == 4 ? (at32) : (at64) }

// Every field of both records, where a host built for either pointer width expects it.
inline constexpr FieldPlace kRecordFields[] = {
    ORLANTA_FIELD(SCRIPT_INIT, Group, 0, 0),          ORLANTA_FIELD(SCRIPT_INIT, DisplayName, 50, 50),
    ORLANTA_FIELD(SCRIPT_INIT, CodeName, 130, 130),   ORLANTA_FIELD(TRN_RESULTS, StartTime, 0, 0),
    ORLANTA_FIELD(TRN_RESULTS, CzasPracy, 8, 8),      ORLANTA_FIELD(TRN_RESULTS, PauseTime, 16, 16),
    ORLANTA_FIELD(TRN_RESULTS, HostValue1, 24, 24),   ORLANTA_FIELD(TRN_RESULTS, HostValue2, 28, 28),
    ORLANTA_FIELD(TRN_RESULTS, LevelStart, 32, 32),   ORLANTA_FIELD(TRN_RESULTS, LevelStop, 36, 36),
    ORLANTA_FIELD(TRN_RESULTS, Correct, 40, 40),      ORLANTA_FIELD(TRN_RESULTS, Incorrect, 44, 44),
    ORLANTA_FIELD(TRN_RESULTS, Total, 48, 48),        ORLANTA_FIELD(TRN_RESULTS, TimeExp, 52, 52),
    ORLANTA_FIELD(TRN_RESULTS, Pauses, 56, 56),       ORLANTA_FIELD(TRN_RESULTS, Reserved, 60, 60),
    ORLANTA_FIELD(TRN_RESULTS, Corrections, 64, 64),  ORLANTA_FIELD(TRN_RESULTS, Score, 68, 68),
    ORLANTA_FIELD(TRN_RESULTS, MinReaction, 72, 72),  ORLANTA_FIELD(TRN_RESULTS, MaxReaction, 76, 76),
    ORLANTA_FIELD(TRN_RESULTS, MeanReaction, 80, 80), ORLANTA_FIELD(TRN_RESULTS, Script, 84, 88),
    ORLANTA_FIELD(TRN_RESULTS, Props, 88, 96),        ORLANTA_FIELD(TRN_RESULTS, Percent, 96, 104),
    ORLANTA_FIELD(TRN_RESULTS, UsrBreak, 104, 112),
};

#undef ORLANTA_FIELD

// The character arrays of 50, 80 and 30 bytes need no padding, so this size holds for both pointer
// widths.
inline constexpr std::size_t kScriptInitSize = 160;
// UsrBreak comes last, at 104 or 112, and the record is padded after it to a multiple of 8: from
// 105 to 112, or from 113 to 120.
inline constexpr std::size_t kResultsSize = sizeof(void*) == 4 ? 112 : 120;
