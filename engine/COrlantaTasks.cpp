// Task drawing without repetition, the option order, the phrase before the answers and the task-state report.
#include "COrlanta.h"

#include <algorithm>
#include <string_view>

#include "Random.h"

namespace {

// Draws the next task at random from a level's sets, marking each drawn set so that it does not
// return until the marks are cleared. When a level has none left, the level adaptation chooses
// where to go on. The task copied into the exercise record then feeds the option order, the phrase
// and the state report.
constexpr int kRandomRange = 32768;

std::string PlusOne(int value) { return std::to_string(static_cast<long long>(value) + 1); }

}  // namespace

void COrlanta::NextTask(int level) {
  CloseTaskUncounted(TaskOutcome::Skipped);  // a task still open here was dropped without its answer record
  exercise_.Reset();
  if (levels_.RemainingSets(level) <= 0) {
    levels_.ClearDrawn(level);
    level = AdaptLevel(level);
    levels_.ClearDrawn(level);
  }
  DrawTask(level);
}

void COrlanta::DrawTask(int level) {
  // An empty or missing level leaves the record in its reset state; otherwise an undrawn set exists.
  if (levels_.RemainingSets(level) <= 0) return;
  const int count = levels_.SetsInLevel(level);
  int index = 0;
  do {
    index = DrawIndex(count);
  } while (levels_.IsDrawn(level, index));
  exercise_.CopyTask(levels_.Level(level)->sets[index], index);
  drawnLevel_ = level;
  levels_.MarkDrawn(level, index);
}

// Needs a count above zero, as it is the divisor; DrawTask returns early for an empty level.
int COrlanta::DrawIndex(int count) const {
  if (count <= kRandomRange) return RandomNumber() % count;
  // One number reaches only the first 32768 sets; two give 30 bits, so every set of a larger level can come up.
  return (RandomNumber() * kRandomRange + RandomNumber()) % count;
}

std::array<int, 4> COrlanta::ShuffleOptions() const {
  std::array<int, 4> order{-1, -1, -1, -1};
  // A count of 0 skips the loop and with it the modulo by zero; positions from count on stay -1.
  const int count = std::clamp(exercise_.optionCount, 0, static_cast<int>(order.size()));
  for (int position = 0; position < count; ++position) {
    int option = 0;
    do {
      option = RandomNumber() % count;
    } while (std::find(order.begin(), order.begin() + position, option) != order.begin() + position);
    order[position] = option;
  }
  return order;
}

std::string COrlanta::Phrase() const {
  const std::string& category = exercise_.category;
  // The empty test must come first, because back() may not be called on an empty string.
  const bool pluralEnding = !category.empty() && std::string_view("aeiy").find(category.back()) != std::string_view::npos;
  const int number = exercise_.grammaticalNumber;
  // Number 2 forces the plural and 1 the singular; for other values the category's last letter
  // decides.
  return number == 2 || (number != 1 && pluralEnding) ? "s\xb9 to:" : "jest to:";
}

std::string COrlanta::TaskStateReport(int fontSize) const {
  const CProperties& p = properties_;
  const int level = AbsoluteLevel();
  std::string drawn;
  // One character per set in index order: three sets with the middle one drawn give "-x-".
  for (int set = 0; set < SetsInLevel(level); ++set) drawn += IsDrawn(level, set) ? 'x' : '-';
  const char* category = !p.MaterialCw ? "---" : p.Kategoria == 1 ? "dodatkowe" : "kategorie";

  return "Poziom abs. \t\t= \t" + PlusOne(level) +
         "\nMateria\xb3 zbiorczy \t\t= \t" + (p.MaterialCw ? "[-]" : "[x]") +
         "\nPoziom \t\t\t= \t" + PlusOne(p.Poziom) +
         "\nMateria\xb3 \xe6wicz. \t\t= \t" + (p.MaterialCw ? "[x]" : "[-]") +
         "\nPoziom \t\t\t= \t" + PlusOne(p.PozMaterial) +
         "\nKategoria \t\t= \t" + category +
         "\nNr \xe6wicz. \t\t= \t" + PlusOne(exercise_.setIndex) +
         "\nZost./Wsz. \t\t= \t" + std::to_string(RemainingSets(level)) + " / " + std::to_string(SetsInLevel(level)) +
         "\nWylosowane \t\t= \t" + drawn +
         "\nLicz. poj. mn. \t\t= \t" + std::to_string(exercise_.grammaticalNumber) +
         "\nPrawid\xb3owe \t\t= \t<" + exercise_.category + ">" +
         "\nFontSize \t\t\t= \t" + std::to_string(fontSize);
}
