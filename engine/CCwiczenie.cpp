// The reset of the task record and the copy of a drawn set into it.
#include "CCwiczenie.h"

void CCwiczenie::Reset() {
  *this = CCwiczenie{};
  taskStartTime = Now();
}

void CCwiczenie::CopyTask(const CZestaw& set, int index) {
  number = set.number;
  groupWords = set.groupWords;
  category = set.category;
  correctIndex = set.correctIndex;
  options = set.options;
  groupWordCount = set.groupWordCount;
  optionCount = set.optionCount;
  reserved = 0;
  grammaticalNumber = set.grammaticalNumber;
  setIndex = index;
}
