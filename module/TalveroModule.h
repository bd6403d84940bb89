// The host-facing interface of a Talvero exercise module: identity record, results and task records, callbacks,
// exports.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TrainingRecords.h"

class QApplication;
class QScreen;
class QWidget;

struct SCRIPT_INIT {
  char Group[50];
  char DisplayName[80];
  char CodeName[30];
};

static_assert(sizeof(SCRIPT_INIT) == 160);
static_assert(offsetof(SCRIPT_INIT, DisplayName) == 50 && offsetof(SCRIPT_INIT, CodeName) == 130);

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
// Optional: the function that receives every task of each training when it ends (judged, skipped, or still open at
// the end), during ShowExerForm and always before the training's results callback. The counted tasks add up to the
// record: their number is Total, their corrections Corrections, their late ones TimeExp. Kept across
// initialisations; null removes it. Always 0. A host that never calls it sees no difference.
TALVERO_EXPORT int SetTaskCallbackFunction(TaskCallback callback);
}
