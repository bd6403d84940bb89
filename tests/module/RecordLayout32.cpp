// A 32-bit program built from the records header alone: fails unless the records have the 112-byte layout.
#include <cstdio>

#include "RecordLayout.h"

static_assert(sizeof(void*) == 4, "this program must be built with 4-byte pointers");

int main() {
  int wrong = 0;
  for (const FieldPlace& field : kRecordFields) {
    if (field.offset == field.expected) continue;
    std::printf("%s at %zu, expected %zu\n", field.name, field.offset, field.expected);
    ++wrong;
  }
  if (sizeof(SCRIPT_INIT) != 160 || sizeof(TRN_RESULTS) != 112) {
    std::printf("SCRIPT_INIT %zu bytes, TRN_RESULTS %zu bytes; expected 160 and 112\n", sizeof(SCRIPT_INIT),
                sizeof(TRN_RESULTS));
    ++wrong;
  }
  if (offsetof(TRN_RESULTS, Percent) != 96 || offsetof(TRN_RESULTS, UsrBreak) != 104) ++wrong;
  if (wrong == 0) std::printf("32-bit layout: SCRIPT_INIT 160, TRN_RESULTS 112, Percent 96, UsrBreak 104\n");
  return wrong == 0 ? 0 : 1;
}
