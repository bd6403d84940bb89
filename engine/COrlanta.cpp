// The engine's construction, reset, material loading and the absolute level.
#include "COrlanta.h"

#include <vector>

#include "Log.h"
#include "MaterialParser.h"
#include "Paths.h"

namespace {

constexpr const char* kLoadFailed = "Wyst\xb9pi\xb3 b\xb3\xb9" "d przy \xb3" "adowaniu zasob\xf3w.";
constexpr const char* kLoadStarted = "Rozpocz\xea" "cie \xb3" "adowania zasob\xf3w.";
constexpr const char* kLoadFinished = "\xa3" "adowanie zasob\xf3w zako\xf1" "czone pomy\x9c" "lnie.";

std::string DefaultContainerPath() {
  const std::string folder = HostExecutableFolder();
  return folder.empty() ? std::string{} : folder + "/vmx_Orlanta.dat";  // an unknown folder opens nothing
}

}  // namespace

COrlanta::COrlanta() : COrlanta(DefaultContainerPath()) {}

COrlanta::COrlanta(const std::string& containerPath) : container_(containerPath) {
  exercise_.Reset();
  ResetEngine();
  PrepareLogFolder(kLogSource);
  PurgeOldLogs(kLogSource);
}

// Clears the closed blocks together with blockHasMean_, since the two are read by the same index.
// Answers not yet closed into a block, the loaded levels and the settings stay.
void COrlanta::ResetEngine() {
  pauseTime_ = 0.0;
  startTime_ = Now();
  blocks_.clear();
  blockHasMean_.clear();
  exercise_.Reset();
  ResetResults();
  levelChange_ = 0;
}

// Unlike ResetEngine, keeps the answers, blocks and results. A task still open is dropped here
// without reaching the task sink.
void COrlanta::ResetTraining() {
  pauseTime_ = 0.0;
  startTime_ = Now();
  exercise_.Reset();
  levelChange_ = 0;
  levels_.ClearAllDrawn();
  tasksShown_ = 0;
  openTask_.reset();
}

int COrlanta::AbsoluteLevel() const {
  const CProperties& p = properties_;
  if (!p.MaterialCw) return p.Poziom;
  // PozMaterial counts within its part, so category 1 is shifted past part 0: with 12 levels
  // there, PozMaterial 3 gives 15.
  return p.Kategoria == 1 ? partLevelCounts_[0] + p.PozMaterial : p.PozMaterial;
}

bool COrlanta::LoadMaterial() {
  const int entry = container_.FindEntry(kMaterialName);
  if (entry < 0) {
    WriteLog(kLogSource, kLoadFailed);
    return false;
  }
  WriteLog(kLogSource, kLoadStarted);

  // Cleared only once the entry is found: a missing entry keeps the earlier material, while a
  // later failure does not bring it back.
  levels_ = CVektorPoziomow{};
  levelCount_ = 0;
  std::vector<char> text;
  MaterialParser parser(levels_, [this](int count) {
    levelCount_ = count;
    // The part counts are assigned only after parsing succeeds, so during it the panel gets those
    // of the previous load, or zeros on the first.
    if (panel_) panel_->SetLevelLimit(count, partLevelCounts_[0], partLevelCounts_[1]);
  });
  // Bytes the container cannot read end the load like a malformed line does.
  if (!container_.ReadEntry(entry, text) || !parser.ParseText({text.data(), text.size()})) {
    WriteLog(kLogSource, kLoadFailed);
    return false;
  }

  // All loaded levels go to part 0, leaving part 1 empty.
  partLevelCounts_ = {levelCount_, 0};
  levelCount_ = partLevelCounts_[0] + partLevelCounts_[1];
  ReportLevelCounts();
  WriteLog(kLogSource, kLoadFinished);
  return true;
}

void COrlanta::ReportLevelCounts() {
  if (!panel_) return;
  panel_->SetMaximum("UDPoziom", levelCount_);
  panel_->SetLevelLimit(levelCount_, partLevelCounts_[0], partLevelCounts_[1]);
}
