// The host-facing interface of a Talvero exercise module: identity record, results record, callback, exports.
#pragma once

#include <cstddef>
#include <cstdint>

class QApplication;
class QScreen;
class QWidget;

struct SCRIPT_INIT {
  char Group[50];
  char DisplayName[80];
  char CodeName[30];
};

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

static_assert(sizeof(SCRIPT_INIT) == 160);
static_assert(offsetof(SCRIPT_INIT, DisplayName) == 50 && offsetof(SCRIPT_INIT, CodeName) == 130);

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

#if defined(ORLANTA_BUILDING_MODULE)
#define TALVERO_EXPORT __attribute__((visibility("default")))
#else
#define TALVERO_EXPORT
#endif

extern "C" {
TALVERO_EXPORT void GetScriptInfo(SCRIPT_INIT* info);
TALVERO_EXPORT int InitializeScriptForms(QApplication* application, QScreen* screen);
TALVERO_EXPORT QWidget* GetPropFormAddress();
TALVERO_EXPORT QWidget* GetPanelAddress();
TALVERO_EXPORT QWidget* GetExerFormAddress();
TALVERO_EXPORT int SetCallbackFunction(TrainingCallback callback);
TALVERO_EXPORT int ShowExerForm(std::int32_t hostValue1, std::int32_t hostValue2);
TALVERO_EXPORT void FinalizeScriptForms();
// Optional: the container (a UTF-8 path) that the next InitializeScriptForms opens instead of the one beside the
// host executable. 0 when it names a readable regular file, else -1 and the earlier choice stays; null or empty goes
// back to the container beside the executable. A host that never calls it sees no difference.
TALVERO_EXPORT int SetResourceFile(const char* path);
}
