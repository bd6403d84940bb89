// Fuzzes the material text reader on arbitrary bytes and checks the level/set model it leaves behind.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CVektorPoziomow.h"
#include "MaterialParser.h"
#include "MessageBox.h"

namespace {

// Aborts when an expectation fails. Arbitrary bytes go through the parser into a fresh level
// store, and then every level and set in it is checked: counts within their arrays, unused slots
// empty, nothing marked as drawn. No input is expected to be refused; whatever the parser keeps
// has to be consistent.
void Require(bool condition) {
  if (!condition) std::abort();
}

// No field can hold more than the longest line the reader accepts.
bool FitsALine(const std::string& text) { return text.size() <= MaterialParser::kMaxLineLength; }

void CheckSet(const CZestaw& set) {
  Require(set.groupWordCount >= 0 && set.groupWordCount <= static_cast<int>(set.groupWords.size()));
  Require(set.optionCount >= 0 && set.optionCount <= static_cast<int>(set.options.size()));
  // The value -1 is allowed. The upper bound is the size of the options array, not the set's own
  // option count.
  Require(set.correctIndex >= -1 && set.correctIndex < static_cast<int>(set.options.size()));
  Require(set.grammaticalNumber >= 0 && set.grammaticalNumber <= 2);
  Require(set.reserved == 0);
  Require(FitsALine(set.category));
  for (int i = 0; i < static_cast<int>(set.groupWords.size()); ++i) {
    Require(FitsALine(set.groupWords[i]));
    if (i >= set.groupWordCount) Require(set.groupWords[i].empty());
  }
  for (int i = 0; i < static_cast<int>(set.options.size()); ++i) {
    Require(FitsALine(set.options[i]));
    if (i >= set.optionCount) Require(set.options[i].empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Answers each message with OK at once, so a parser message cannot halt the run.
  SetMessageHandler([](MsgKind, const std::string&, const std::string&, int) { return static_cast<int>(mbOK); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CVektorPoziomow levels;
  int reported = 0;
  // The callback must report 1, 2, 3 and so on, without gaps or repeats; the last value is
  // compared with the level count below.
  MaterialParser parser(levels, [&reported](int count) { Require(count == ++reported); });
  parser.ParseText(text);

  Require(parser.LevelCount() == levels.LevelCount() && reported == levels.LevelCount());
  for (int level = 0; level < levels.LevelCount(); ++level) {
    const CPoziom* stored = levels.Level(level);
    Require(stored != nullptr && stored->drawn.empty());
    Require(levels.SetsInLevel(level) == static_cast<int>(stored->sets.size()));
    Require(levels.RemainingSets(level) == levels.SetsInLevel(level));
    for (const CZestaw& set : stored->sets) CheckSet(set);
  }
  // Indexes just outside the range must give a null level and zero sets.
  Require(levels.Level(levels.LevelCount()) == nullptr && levels.SetsInLevel(-1) == 0);
  return 0;
}
