// One level of the material: its sets in file order and the sets drawn since the drawn list was last emptied.
#pragma once

#include <vector>

#include "CZestaw.h"

struct CPoziom {
  int reserved = 0;
  std::vector<CZestaw> sets;
  std::vector<int> drawn;         // set indices in drawing order, each at most once
  std::vector<bool> drawnFlags;   // drawnFlags[i]: set i is in the drawn list; kept beside it for O(1) lookups
};
