// The level and set queries of the level sequence.
#include "CVektorPoziomow.h"

#include <utility>

// Levels are appended here and then filled by index, and drawing marks sets without removing them.
// Each level keeps its drawn sets twice, as a list in drawing order and as one flag per set, and
// the methods change both together. Indices outside the sequence are tolerated throughout.
void CVektorPoziomow::AddLevel() { levels_.emplace_back(); }

bool CVektorPoziomow::AddSet(int level, CZestaw set) {
  if (!IsLevel(level)) return false;
  CPoziom& target = levels_[level];
  // Both vectors grow together, so a valid set index is also a valid flag index.
  target.sets.push_back(std::move(set));
  target.drawnFlags.push_back(false);
  return true;
}

int CVektorPoziomow::SetsInLevel(int level) const {
  return IsLevel(level) ? static_cast<int>(levels_[level].sets.size()) : 0;
}

int CVektorPoziomow::RemainingSets(int level) const {
  if (!IsLevel(level)) return 0;
  const CPoziom& l = levels_[level];
  // Never negative, because MarkDrawn refuses duplicates.
  return static_cast<int>(l.sets.size()) - static_cast<int>(l.drawn.size());
}

CZestaw CVektorPoziomow::SetAt(int level, int set) const {
  if (!IsLevel(level) || levels_[level].sets.empty()) return CZestaw{};
  const auto& sets = levels_[level].sets;
  if (set < 0 || set >= static_cast<int>(sets.size())) return sets.front();
  return sets[set];
}

// The pointer goes into levels_, so a later AddLevel may invalidate it.
const CPoziom* CVektorPoziomow::Level(int level) const { return IsLevel(level) ? &levels_[level] : nullptr; }

bool CVektorPoziomow::IsDrawn(int level, int set) const {
  if (!IsLevel(level)) return false;
  const auto& flags = levels_[level].drawnFlags;
  return set >= 0 && set < static_cast<int>(flags.size()) && flags[set];
}

void CVektorPoziomow::MarkDrawn(int level, int set) {
  if (!IsLevel(level) || set < 0 || set >= SetsInLevel(level) || IsDrawn(level, set)) return;
  CPoziom& l = levels_[level];
  l.drawn.push_back(set);
  l.drawnFlags[set] = true;
}

void CVektorPoziomow::ClearDrawn(int level) {
  if (!IsLevel(level)) return;
  CPoziom& l = levels_[level];
  // The list names the flags to reset, so it is emptied last.
  for (int set : l.drawn) l.drawnFlags[set] = false;
  l.drawn.clear();
}

void CVektorPoziomow::ClearAllDrawn() {
  for (int level = 0; level < LevelCount(); ++level) ClearDrawn(level);
}
