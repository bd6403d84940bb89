// Tests of task drawing, the option order, the phrase before the answers and the task-state report.
#include <algorithm>
#include <set>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// SetLine(1) gives "1. a1, b, c – d, e, <b>f</b>, g": three group words, a Windows-1250 en dash
// (\x96), then four options. The bold option is the correct one and supplies the category, so
// another category changes the third option too.
std::string SetLine(int number, const std::string& category = "f") {
  return std::to_string(number) + ". a" + std::to_string(number) + ", b, c \x96 d, e, <b>" + category + "</b>, g\n";
}

// A test calls Load before it touches engine, which is null until then. The engine keeps a pointer
// to screen, so screen is declared first and outlives it on destruction.
class TasksTest : public EngineEnvironment {
 protected:
  // Level 1: four sets, level 2: one set, level 3: empty, level 4: one set.
  void Load(const std::string& material = "POZIOM\n" + SetLine(1) + SetLine(2) + SetLine(3) + SetLine(4) +
                                          "POZIOM\n" + SetLine(5) + "POZIOM\nPOZIOM\n" + SetLine(6)) {
    engine = std::make_unique<COrlanta>(WriteContainer("vmx_Orlanta_Czytanie.txt", material));
    engine->SetTrainingScreen(&screen);
    // A failed ASSERT_TRUE returns from the enclosing function, so Load has to stay void.
    ASSERT_TRUE(engine->LoadMaterial());
    // Poziom counts from zero: 0 is the first POZIOM block of the material.
    engine->Properties().Poziom = 0;
    engine->ResetTraining();
  }
  FakeTrainingScreen screen;
  std::unique_ptr<COrlanta> engine;
};

TEST_F(TasksTest, FourSetsGiveFourDifferentTasksCopiedFromTheMaterial) {
  Load();
  std::set<int> drawn;
  for (int i = 0; i < 4; ++i) {
    engine->NextTask(0);
    const CCwiczenie& task = engine->Cwiczenie();
    drawn.insert(task.setIndex);
    // The hundreds come from the level and the rest from the number in the material line. In this
    // level that number is setIndex + 1, so set 2 gives 103.
    EXPECT_EQ(task.number, 100 + task.setIndex + 1);
    EXPECT_EQ(task.groupWords[0], "a" + std::to_string(task.setIndex + 1));
    EXPECT_EQ(task.options, (std::array<std::string, 4>{"d", "e", "f", "g"}));
    EXPECT_EQ(task.category, "f");
    // Zero-based place of "f" among d, e, f, g; drawing keeps the options in material order.
    EXPECT_EQ(task.correctIndex, 2);
    EXPECT_EQ(task.groupWordCount, 3);
    EXPECT_EQ(task.optionCount, 4);
  }
  EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3}));
  const std::string report = engine->TaskStateReport(20);
  EXPECT_NE(report.find("\nZost./Wsz. \t\t= \t0 / 4\n"), std::string::npos) << report;
  // One mark per set of the level, x for a drawn one; after four draws all four are x.
  EXPECT_NE(report.find("\nWylosowane \t\t= \txxxx\n"), std::string::npos) << report;
  EXPECT_EQ(screen.trainingEnds, 0);
}

TEST_F(TasksTest, UsedUpLevelIsEvaluatedAndDrawnAfresh) {
  Load();
  engine->Properties().Poziom = 1;
  engine->Properties().PoziomWyzszy = 101;  // 100 % does not raise
  engine->NextTask(1);
  // 200 for the second level plus the 5 written in its line, although the set has index 0 there.
  EXPECT_EQ(engine->Cwiczenie().number, 205);
  engine->AppendAnswer(Answer(true, 2));
  // The level's single set is already used, so this call first closes the block of one answer,
  // keeps the level, refills it and draws the same set again. That leaves one block and zero
  // remaining sets.
  engine->NextTask(1);
  EXPECT_EQ(engine->Cwiczenie().number, 205);
  EXPECT_EQ(engine->LevelChangeCode(), COrlanta::kSame);
  EXPECT_EQ(engine->Blocks().size(), 1u);
  EXPECT_EQ(engine->RemainingSets(1), 0);
}

TEST_F(TasksTest, PassOverALevelMovesToTheNextLevel) {
  Load();
  for (int i = 0; i < 4; ++i) {
    engine->NextTask(engine->AbsoluteLevel());
    engine->AppendAnswer(Answer(true, 2));
  }
  // The fifth call finds no set left in level 0. Four right answers out of four raise the level,
  // and the same call already draws from level 1.
  engine->NextTask(engine->AbsoluteLevel());
  EXPECT_EQ(engine->LevelChangeCode(), COrlanta::kHarder);
  EXPECT_EQ(engine->Properties().Poziom, 1);
  EXPECT_EQ(engine->Cwiczenie().number, 205);
  EXPECT_EQ(engine->RemainingSets(0), 4);  // the used-up level starts afresh
}

TEST_F(TasksTest, EmptyOrMissingLevelLeavesTheRecordReset) {
  Load();
  // Index 2 is the third POZIOM, which is directly followed by the next one: the level exists but
  // holds no sets.
  engine->Properties().Poziom = 2;
  engine->Properties().PoziomNizszy = 0;  // an empty block keeps the level
  engine->NextTask(2);
  EXPECT_EQ(engine->Cwiczenie().number, -1);
  EXPECT_EQ(engine->Cwiczenie().setIndex, -1);
  EXPECT_EQ(screen.trainingEnds, 0);

  engine->Properties().Poziom = 40;
  engine->NextTask(40);
  EXPECT_EQ(engine->Cwiczenie().number, -1);
  EXPECT_EQ(screen.trainingEnds, 1);  // a level outside the material ends the training
  EXPECT_EQ(engine->Cwiczenie().phase, 8);
}

TEST_F(TasksTest, EverySetOfALevelLargerThanTheRandomRangeIsDrawn) {
  std::string material = "POZIOM\n";
  const int count = 40000;
  for (int i = 0; i < count; ++i) material += SetLine(i);
  Load(material);
  std::vector<bool> seen(count);
  for (int i = 0; i < count; ++i) {
    engine->NextTask(0);
    const int index = engine->Cwiczenie().setIndex;
    // With count draws and no index repeated, every set must have come up once.
    ASSERT_FALSE(seen[index]) << index;
    seen[index] = true;
  }
  EXPECT_EQ(engine->RemainingSets(0), 0);
}

// grammaticalNumber 1 forces the singular phrase and 2 the plural one, whatever the category; 0
// leaves the choice to the category's last letter.
struct PhraseCase {
  const char* category;
  int grammaticalNumber;
  const char* phrase;
};

class PhraseTest : public TasksTest, public ::testing::WithParamInterface<PhraseCase> {};

TEST_P(PhraseTest, GrammaticalNumberOrCategoryEnding) {
  Load();
  // The record is filled by hand, as Phrase needs no drawn task.
  engine->Cwiczenie().category = W(GetParam().category);
  engine->Cwiczenie().grammaticalNumber = GetParam().grammaticalNumber;
  EXPECT_EQ(engine->Phrase(), W(GetParam().phrase));
}

// With number 0, the endings i, a, e and y give the plural. The comparison is case-sensitive
// ("rybA" is singular), and an empty category falls back to the singular.
INSTANTIATE_TEST_SUITE_P(Table, PhraseTest,
                         ::testing::Values(PhraseCase{"ptaki", 0, "są to:"}, PhraseCase{"pies", 0, "jest to:"},
                                           PhraseCase{"ptaki", 1, "jest to:"}, PhraseCase{"pies", 2, "są to:"},
                                           PhraseCase{"rybA", 0, "jest to:"}, PhraseCase{"ryba", 0, "są to:"},
                                           PhraseCase{"owce", 0, "są to:"}, PhraseCase{"myszy", 0, "są to:"},
                                           PhraseCase{"", 0, "jest to:"}, PhraseCase{"", 2, "są to:"},
                                           PhraseCase{"zwierzęta", 1, "jest to:"}));

TEST_F(TasksTest, OptionOrderIsAShuffleOfTheOptions) {
  Load();
  for (int count = 0; count <= 4; ++count) {
    engine->Cwiczenie().optionCount = count;
    std::set<std::vector<int>> orders;
    // Enough rounds to meet each order: with 24 equally likely orders, about 24 * (23/24)^200 =
    // 0.005 are expected to be missing. The fixture seeds the generator with a fixed value, which
    // keeps the outcome repeatable.
    for (int round = 0; round < 200; ++round) {
      const std::array<int, 4> order = engine->ShuffleOptions();
      std::vector<int> used(order.begin(), order.begin() + count);
      std::vector<int> sorted = used;
      std::sort(sorted.begin(), sorted.end());
      // Sorted, the used part must read 0 to count - 1, so no option is lost or doubled; slots
      // past count hold -1.
      for (int i = 0; i < count; ++i) ASSERT_EQ(sorted[i], i) << count;
      for (int i = count; i < 4; ++i) ASSERT_EQ(order[i], -1) << count;
      orders.insert(used);
    }
    // Factorials of 0 to 4; no options still make one order, the empty one.
    const std::size_t permutations[] = {1, 1, 2, 6, 24};
    EXPECT_EQ(orders.size(), permutations[count]) << count;
  }
}

TEST_F(TasksTest, ReportTextLineByLine) {
  Load();
  CProperties& p = engine->Properties();
  // With MaterialCw set, the absolute level follows PozMaterial (0, shown as 1), while Poziom (2,
  // shown as 3) is merely listed.
  p.MaterialCw = true;
  p.Kategoria = 0;
  p.Poziom = 2;
  p.PozMaterial = 0;
  engine->NextTask(0);
  // The draw is random, so the expected text is built from the index actually drawn: index 1 gives
  // Nr 2 and the marks "-x--".
  const int index = engine->Cwiczenie().setIndex;
  engine->Cwiczenie().grammaticalNumber = 2;
  std::string drawn = "----";
  drawn[index] = 'x';
  const std::string expected = W("Poziom abs. \t\t= \t1"
                                 "\nMateriał zbiorczy \t\t= \t[-]"
                                 "\nPoziom \t\t\t= \t3"
                                 "\nMateriał ćwicz. \t\t= \t[x]"
                                 "\nPoziom \t\t\t= \t1"
                                 "\nKategoria \t\t= \tkategorie"
                                 "\nNr ćwicz. \t\t= \t") +
                               std::to_string(index + 1) +
                               W("\nZost./Wsz. \t\t= \t3 / 4"
                                 "\nWylosowane \t\t= \t") +
                               drawn + W("\nLicz. poj. mn. \t\t= \t2\nPrawidłowe \t\t= \t<f>\nFontSize \t\t\t= \t17");
  EXPECT_EQ(engine->TaskStateReport(17), expected);

  // Now Poziom decides: the absolute level becomes 3, the two check marks swap and the category
  // shows as dashes.
  p.MaterialCw = false;
  const std::string combined = engine->TaskStateReport(17);
  EXPECT_NE(combined.find(W("Poziom abs. \t\t= \t3\nMateriał zbiorczy \t\t= \t[x]")), std::string::npos);
  EXPECT_NE(combined.find(W("Materiał ćwicz. \t\t= \t[-]")), std::string::npos);
  EXPECT_NE(combined.find("\nKategoria \t\t= \t---\n"), std::string::npos);
  EXPECT_NE(combined.find("\nWylosowane \t\t= \t\n"), std::string::npos);  // level 3 is empty

  p.MaterialCw = true;
  p.Kategoria = 1;
  EXPECT_NE(engine->TaskStateReport(17).find("\nKategoria \t\t= \tdodatkowe\n"), std::string::npos);
}

}  // namespace
}  // namespace enginetest
