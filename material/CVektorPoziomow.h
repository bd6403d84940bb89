// The level sequence of the material with the level and set queries used by loading and drawing.
#pragma once

#include <vector>

#include "CPoziom.h"

class CVektorPoziomow {
 public:
  void AddLevel();
  bool AddSet(int level, CZestaw set);  // false (nothing stored) when the level index is outside the sequence

  int LevelCount() const { return static_cast<int>(levels_.size()); }
  bool IsLevel(int level) const { return level >= 0 && level < LevelCount(); }

  int SetsInLevel(int level) const;    // 0 outside the sequence
  int RemainingSets(int level) const;  // sets not drawn yet; 0 outside the sequence
  // A copy; a set index outside the level gives set 0, an empty or missing level a new empty set.
  CZestaw SetAt(int level, int set) const;
  const CPoziom* Level(int level) const;  // null outside the sequence

  bool IsDrawn(int level, int set) const;  // false outside the sequence or the level
  void MarkDrawn(int level, int set);      // ignored outside the level or when already drawn
  void ClearDrawn(int level);
  void ClearAllDrawn();

 private:
  std::vector<CPoziom> levels_;
};
