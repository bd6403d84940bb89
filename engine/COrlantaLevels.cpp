// Level evaluation after a full pass, raising and lowering the moving level, and the end of training at the limits.
#include "COrlanta.h"

#include <algorithm>

// Moves training one level up or down, or keeps it, after a round of answers. AdaptLevel calls
// EvaluateLevel, which rates the answers, closes their block and moves the level in the settings;
// when it returns false, AdaptLevel ends the training on screen. The change code stays in
// levelChange_ for LevelChangeMessage.
bool COrlanta::EvaluateLevel() {
  const auto answered = static_cast<int>(answers_.size());
  const auto correct = static_cast<int>(std::count_if(answers_.begin(), answers_.end(),
                                                      [](const CWyniki& answer) { return answer.correct; }));
  // With no answers the divisor 100 avoids dividing zero by zero and gives 0 percent. The answers
  // must be counted before CloseResultsBlock, which empties answers_.
  const double percent = correct * 100.0 / (answered == 0 ? 100 : answered);
  CloseResultsBlock();

  levelChange_ = kSame;
  // With PoziomWyzszy at 80, a result of 79.5 percent raises the level and exactly 79 does not.
  if (percent > properties_.PoziomWyzszy - 1.0) {
    levelChange_ = kHarder;
    return RaiseLevel();
  }
  if (percent < properties_.PoziomNizszy) {
    levelChange_ = kEasier;
    return LowerLevel();
  }
  return true;
}

int& COrlanta::MovingLevel() { return properties_.MaterialCw ? properties_.PozMaterial : properties_.Poziom; }

int COrlanta::MovingLevelCeiling() const {
  return properties_.MaterialCw ? PartLevelCount(properties_.Kategoria) : levelCount_;
}

bool COrlanta::RaiseLevel() {
  int& level = MovingLevel();
  // Levels count from 0, so with a ceiling of 10 the last one is 9 and cannot be raised.
  if (level >= MovingLevelCeiling() - 1) return false;
  ++level;
  WriteLevelBack();
  return true;
}

bool COrlanta::LowerLevel() {
  int& level = MovingLevel();
  if (level <= 0) return false;
  --level;
  WriteLevelBack();
  return true;
}

void COrlanta::WriteLevelBack() {
  if (!panel_) return;
  const bool part = properties_.MaterialCw;
  // The panel counts levels from 1, the engine from 0.
  const int shown = MovingLevel() + 1;
  panel_->SetText(part ? "EPoziomMaterial" : "EPoziom", std::to_string(shown));
  panel_->SetPosition(part ? "UDPoziomMaterial" : "UDPoziom", shown);
}

int COrlanta::AdaptLevel(int level) {
  const bool ok = EvaluateLevel();
  const CProperties& p = properties_;
  if (p.MaterialCw) {
    if (p.Kategoria == 0) level = p.PozMaterial;
    if (p.Kategoria == 1) level = partLevelCounts_[0] + p.PozMaterial;
    if (panel_) {
      panel_->SetPosition("UDPoziomMaterial", p.PozMaterial + 1);
      panel_->SetItemIndex("CBSzybkosc", p.Szybkosc - 1);
    }
  } else {
    level = p.Poziom;
  }
  // An evaluation that keeps the level also returns true, so the range is checked too: with no
  // levels loaded, training ends here.
  if (ok && level >= 0 && level < levelCount_) return level;
  EndTrainingOnScreen();
  return level;
}

void COrlanta::EndTrainingOnScreen() {
  if (screen_) screen_->ShowTrainingEnd();
  exercise_.phase = 8;
  exercise_.countdown = 7;
}

std::string COrlanta::LevelChangeMessage() const {
  switch (levelChange_) {
    case kEasier:
      return "Nast\xea" "pne zadania b\xea" "d\xb9 \xb3" "atwiejsze.";
    case kSame:
      return "Prosz\xea po\xe6wiczy\xe6 podobne zadania.";
    case kHarder:
      return "Nast\xea" "pne zadania b\xea" "d\xb9 trudniejsze.";
    default:
      return {};
  }
}
