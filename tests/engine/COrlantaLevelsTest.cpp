// Tests of the level evaluation thresholds, raising and lowering with write-back, and the end of training.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// Drives an engine loaded with five one-set levels through answers of a known correct share, then
// reads the moved level, the change code and what was written to the fake panel. Answers() queues
// answers; EvaluateLevel() closes them into a block and moves the level, and AdaptLevel() is
// checked for the level it returns and for ending the training through the fake screen. Levels in
// the properties count from zero, those on the panel from one.
class LevelsTest : public EngineEnvironment {
 protected:
  void SetUp() override {
    EngineEnvironment::SetUp();
    std::string material;
    // Byte 0x96 is the en dash of the Windows code pages; the space after it ends the hex escape,
    // which would otherwise swallow a following hex digit such as d.
    for (int level = 0; level < 5; ++level) material += "POZIOM\n1. a, b, c \x96 d, e, <b>f</b>, g\n";
    engine = std::make_unique<COrlanta>(WriteContainer("vmx_Orlanta_Czytanie.txt", material));
    engine->SetSettingsPanel(&panel);
    engine->SetTrainingScreen(&screen);
    ASSERT_TRUE(engine->LoadMaterial());
    panel.maxima.clear();
  }
  void Answers(int correct, int total) {
    for (int i = 0; i < total; ++i) engine->AppendAnswer(Answer(i < correct, 2));
  }
  FakeSettingsPanel panel;
  FakeTrainingScreen screen;
  // Declared after panel and screen, so it is destroyed before the two objects it was given
  // pointers to.
  std::unique_ptr<COrlanta> engine;
};

struct ThresholdCase {
  const char* name;
  int correct;
  int total;
  int level;
  int upper;
  int lower;
  char code;
  bool ok;
  int newLevel;
};

class ThresholdTest : public LevelsTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ThresholdTest, EvaluationMovesTheLevelAndWritesItBack) {
  const ThresholdCase& c = GetParam();
  CProperties& p = engine->Properties();
  p.Poziom = c.level;
  p.PoziomWyzszy = c.upper;
  p.PoziomNizszy = c.lower;
  Answers(c.correct, c.total);
  EXPECT_EQ(engine->EvaluateLevel(), c.ok);
  EXPECT_EQ(engine->LevelChangeCode(), c.code);
  EXPECT_EQ(p.Poziom, c.newLevel);
  if (c.newLevel != c.level) {
    EXPECT_EQ(panel.Text("EPoziom"), std::to_string(c.newLevel + 1));
    EXPECT_EQ(panel.positions.at("UDPoziom"), c.newLevel + 1);
  } else {
    // An unchanged level writes nothing back, even where the code is N or P but the move fails at
    // an end of the scale.
    EXPECT_FALSE(panel.HasControl("EPoziom"));
    EXPECT_TRUE(panel.positions.empty());
  }
  EXPECT_TRUE(engine->Answers().empty());
  // Evaluation closes the pending answers into one block; zero answers leave no block behind.
  EXPECT_EQ(engine->Blocks().size(), c.total > 0 ? 1u : 0u);
}

// A share above upper - 1 raises: 27 of 34 is 79.4 percent and passes 79, while 79 of 100 does
// not. A share below lower lowers, so exactly 60 stays. With upper 1, one right answer in five is
// enough. An empty block counts as 0 percent, which falls below 60 but not below 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ThresholdTest,
    ::testing::Values(ThresholdCase{"EightyRaises", 4, 5, 2, 80, 60, 'N', true, 3},
                      ThresholdCase{"SixtyStays", 3, 5, 2, 80, 60, 'C', true, 2},
                      ThresholdCase{"FortyLowers", 2, 5, 2, 80, 60, 'P', true, 1},
                      ThresholdCase{"FortyOnTheFirstLevel", 2, 5, 0, 80, 60, 'P', false, 0},
                      ThresholdCase{"FullOnTheHighestLevel", 5, 5, 4, 80, 60, 'N', false, 4},
                      ThresholdCase{"AboveSeventyNineRaises", 27, 34, 1, 80, 60, 'N', true, 2},
                      ThresholdCase{"JustBelowStays", 79, 100, 1, 80, 60, 'C', true, 1},
                      ThresholdCase{"UpperOneRaisesAnyShare", 1, 5, 1, 1, 0, 'N', true, 2},
                      ThresholdCase{"UpperOneKeepsZero", 0, 5, 1, 1, 0, 'C', true, 1},
                      ThresholdCase{"EmptyBlockLowers", 0, 0, 2, 80, 60, 'P', true, 1},
                      ThresholdCase{"EmptyBlockWithLowerZeroStays", 0, 0, 2, 80, 0, 'C', true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelsTest, AdaptationEndsTheTrainingAtTheFloor) {
  engine->Properties().Poziom = 0;
  Answers(2, 5);
  EXPECT_EQ(engine->AdaptLevel(0), 0);
  EXPECT_EQ(screen.trainingEnds, 1);
  EXPECT_EQ(engine->Cwiczenie().phase, 8);
  EXPECT_EQ(engine->Cwiczenie().countdown, 7);
  EXPECT_EQ(engine->LevelChangeCode(), COrlanta::kEasier);
}

TEST_F(LevelsTest, AdaptationReturnsTheMovedLevel) {
  engine->Properties().Poziom = 3;
  Answers(5, 5);
  EXPECT_EQ(engine->AdaptLevel(3), 4);
  EXPECT_EQ(screen.trainingEnds, 0);
  EXPECT_EQ(engine->Cwiczenie().phase, 0);
}

TEST_F(LevelsTest, MaterialPartMovesPozMaterialAndWritesItsControls) {
  CProperties& p = engine->Properties();
  p.MaterialCw = true;
  p.Kategoria = 0;
  p.PozMaterial = 1;
  p.Poziom = 4;
  p.Szybkosc = 3;
  Answers(4, 5);
  EXPECT_EQ(engine->AdaptLevel(1), 2);
  EXPECT_EQ(p.PozMaterial, 2);
  EXPECT_EQ(p.Poziom, 4);
  EXPECT_EQ(panel.Text("EPoziomMaterial"), "3");
  EXPECT_EQ(panel.positions.at("UDPoziomMaterial"), 3);
  // Szybkosc counts from one, the combo box index from zero: 3 becomes 2.
  EXPECT_EQ(panel.itemIndex.at("CBSzybkosc"), 2);
  EXPECT_EQ(panel.positions.count("UDPoziom"), 0u);
}

TEST_F(LevelsTest, EmptyMaterialPartEndsTheTraining) {
  CProperties& p = engine->Properties();
  p.MaterialCw = true;
  p.Kategoria = 1;  // "dodatkowe" holds no levels here
  p.PozMaterial = 0;
  Answers(4, 5);
  // The absolute level puts the five levels of part 0 first: 5 + PozMaterial 0 = 5.
  EXPECT_EQ(engine->AdaptLevel(0), 5);
  EXPECT_EQ(screen.trainingEnds, 1);
}

TEST_F(LevelsTest, LevelChangeMessages) {
  struct Case {
    int correct;
    const char* message;
  };
  // Starting at 2 leaves room both ways: five of five moves to 3, three of five stays, none moves
  // back to 2.
  engine->Properties().Poziom = 2;
  for (const Case& c : {Case{5, "Następne zadania będą trudniejsze."}, Case{3, "Proszę poćwiczyć podobne zadania."},
                        Case{0, "Następne zadania będą łatwiejsze."}}) {
    Answers(c.correct, 5);
    engine->EvaluateLevel();
    EXPECT_EQ(engine->LevelChangeMessage(), W(c.message));
    engine->ClearLevelChange();
    EXPECT_EQ(engine->LevelChangeCode(), 0);
    EXPECT_EQ(engine->LevelChangeMessage(), "");
  }
}

}  // namespace
}  // namespace enginetest
