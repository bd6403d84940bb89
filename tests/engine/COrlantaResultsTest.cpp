// Tests of answer blocks, block summaries, the merge into the results, the log lines and the hand-over to the host.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// Feeds answers with chosen correctness, reaction time, level, time-out and corrections into the
// engine and checks the figures at three stages. CloseResultsBlock() sums the pending answers into
// a block and logs it, FinishResults() merges the blocks into the results, and EndTraining() goes
// the whole way, logs the closing line, hands the record to the callback and resets.
// RecordDelivery() copies what the callback receives into the global delivered, which SetUp()
// clears. Times are fractions of a day, hence the factor 86400.
struct Delivery {
  int calls = 0;
  TRN_RESULTS record{};
  std::string props;
  bool scriptNull = false;
  bool propsNull = false;
};
// The callback gets the record and nothing else, so it cannot reach the fixture and stores its
// copy here.
Delivery delivered;

void RecordDelivery(TRN_RESULTS& results) {
  ++delivered.calls;
  delivered.record = results;
  delivered.propsNull = results.Props == nullptr;
  delivered.scriptNull = results.Script == nullptr;
  // The text is copied during the call because the reset after delivery sets Props to null. The
  // null test avoids building a std::string from a null pointer, which is undefined.
  delivered.props = results.Props ? results.Props : "";
}

class ResultsTest : public EngineEnvironment {
 protected:
  void SetUp() override {
    EngineEnvironment::SetUp();
    delivered = Delivery{};
    engine = std::make_unique<COrlanta>((folder_ / "none.dat").string());
    engine->ResetTraining();
  }
  void Append(std::initializer_list<CWyniki> answers) {
    for (const CWyniki& answer : answers) engine->AppendAnswer(answer);
  }
  std::unique_ptr<COrlanta> engine;
};

TEST_F(ResultsTest, BlockOfFiveAnswers) {
  Append({Answer(true, 2), Answer(true, 3), Answer(true, 3), Answer(true, 4), Answer(false, 5)});
  engine->CloseResultsBlock();
  ASSERT_EQ(engine->Blocks().size(), 1u);
  const TRN_RESULTS& b = engine->Blocks()[0];
  EXPECT_EQ(b.MinReaction, 2.0f);
  EXPECT_EQ(b.MaxReaction, 5.0f);
  EXPECT_FLOAT_EQ(b.MeanReaction, 3.0f);  // (2 + 3 + 3 + 4) / 4: the wrong answer has no part in the mean
  // (4 / 5 - 0.5) * 200 = 60, with no penalty for corrections or time-outs.
  EXPECT_FLOAT_EQ(b.Score, 60.0f);
  EXPECT_EQ(b.Correct, 4);
  EXPECT_EQ(b.Incorrect, 1);
  EXPECT_EQ(b.Total, 5);
  // The work time of a block is the sum of its reactions, the wrong answer included: 2 + 3 + 3 + 4
  // + 5 = 17 seconds.
  EXPECT_NEAR(b.CzasPracy * 86400.0, 17.0, 1e-6);
  EXPECT_TRUE(engine->Answers().empty());
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                               "Ustawienia: LevelStart=2;LevelStop=2;Correct=4;Incorrect=1;Total=5;TimeExp=0;"}));
}

struct ScoreCase {
  const char* name;
  std::vector<CWyniki> answers;
  float min, max, mean, score;
  int timeExp, corrections;
};

class ScoreTest : public ResultsTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreTest, ReactionStatisticsAndScore) {
  const ScoreCase& c = GetParam();
  for (const CWyniki& answer : c.answers) engine->AppendAnswer(answer);
  engine->CloseResultsBlock();
  const TRN_RESULTS& b = engine->Blocks().at(0);
  EXPECT_EQ(b.MinReaction, c.min);
  EXPECT_EQ(b.MaxReaction, c.max);
  EXPECT_FLOAT_EQ(b.MeanReaction, c.mean);
  EXPECT_FLOAT_EQ(b.Score, c.score);
  EXPECT_EQ(b.TimeExp, c.timeExp);
  EXPECT_EQ(b.Corrections, c.corrections);
}

// The score is (r - 0.5) / (1 + a + t) * 200, r being the share of correct answers. TimedOut: r =
// 1, and one time-out in two answers adds t = 0.4, giving 71.4. Corrections: one per answer adds a
// = 0.2, giving 83.3. HalfCorrect sits at the zero point, NoneCorrect at -100.
// CorrectOnlyWhenTimedOut has one correct of two, so r = 0.5 and the score is 0 whatever t is.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoreTest,
    ::testing::Values(
        // A timed-out answer counts in Total and TimeExp only.
        ScoreCase{"TimedOut", {Answer(true, 3), Answer(true, 9, 2, 1)}, 3, 3, 3, 0.5f / 1.4f * 200.0f, 1, 0},
        ScoreCase{"Corrections", {Answer(true, 3, 2, 0, 1), Answer(true, 5, 2, 0, 1)}, 3, 5, 4,
                  0.5f / 1.2f * 200.0f, 0, 2},
        ScoreCase{"HalfCorrect", {Answer(true, 4), Answer(false, 6)}, 4, 6, 4, 0, 0, 0},
        ScoreCase{"AllTimedOut", {Answer(false, 9, 2, 1)}, 60, 0, 0, -0.5f / 1.8f * 200.0f, 1, 0},
        ScoreCase{"NoneCorrect", {Answer(false, 4), Answer(false, 7)}, 4, 7, 0, -100.0f, 0, 0},
        // A correct answer that timed out has no part in the mean; the wrong ones in time none either.
        ScoreCase{"CorrectOnlyWhenTimedOut", {Answer(true, 9, 2, 1), Answer(false, 5)}, 5, 5, 0,
                  0.0f, 1, 0},
        // The reset 60 means "none"; it caps nothing.
        ScoreCase{"SlowerThanAMinute", {Answer(true, 75), Answer(true, 95)}, 75, 95, 85, 100.0f, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// r, a and t are rounded to single precision; the score formula then runs on them in double and is rounded once.
struct ExactScoreCase {
  const char* name;
  std::vector<CWyniki> answers;
  // 0.2f and 0.8f keep their single-precision error when widened to double, as the rounded inputs
  // of the formula do.
  double r, a, t;
};

class ExactScoreTest : public ResultsTest, public ::testing::WithParamInterface<ExactScoreCase> {};

TEST_P(ExactScoreTest, RoundsOnlyItsInputsAndResult) {
  const ExactScoreCase& c = GetParam();
  for (const CWyniki& answer : c.answers) engine->AppendAnswer(answer);
  engine->CloseResultsBlock();
  // One cast at the very end: rounding an intermediate step to float could shift the last bit, and
  // the comparison is exact.
  const float expected = static_cast<float>((c.r - 0.5) / (1.0 + c.a + c.t) * 200.0);
  EXPECT_EQ(engine->Blocks().at(0).Score, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExactScoreTest,
    ::testing::Values(ExactScoreCase{"AllTimedOut", {Answer(false, 9, 2, 1)}, 0.0, 0.0, 0.8f},
                      ExactScoreCase{"OneCorrection", {Answer(false, 4, 2, 0, 1)}, 0.0, 0.2f, 0.0},
                      ExactScoreCase{"CorrectWithCorrection", {Answer(true, 4, 2, 0, 1)}, 1.0, 0.2f, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsTest, EmptyBlockWritesNothing) {
  // With no answers there is nothing to take a share or mean of, so the block is neither stored
  // nor logged.
  engine->CloseResultsBlock();
  EXPECT_TRUE(engine->Blocks().empty());
  EXPECT_TRUE(LogMessages().empty());
}

TEST_F(ResultsTest, SnapshotCountsWithoutReactionStatistics) {
  CWyniki paused = Answer(false, 4, 3, 1, 2);
  paused.pauses = 2;
  paused.pauseTime = 10 / 86400.0;
  Append({Answer(true, 2, 2), paused});
  const TRN_RESULTS s = engine->ResultsSnapshot();
  EXPECT_EQ(s.LevelStart, 2);
  EXPECT_EQ(s.LevelStop, 3);
  EXPECT_EQ(s.Correct, 1);
  EXPECT_EQ(s.Incorrect, 1);
  EXPECT_EQ(s.Total, 2);
  EXPECT_EQ(s.TimeExp, 1);
  EXPECT_EQ(s.Pauses, 2);
  EXPECT_EQ(s.Corrections, 2);
  EXPECT_NEAR(s.PauseTime * 86400.0, 10.0, 1e-6);
  // The snapshot only counts: minimum, mean and score keep their reset values, and the answers
  // stay pending for the real block.
  EXPECT_EQ(s.MinReaction, 60.0f);
  EXPECT_EQ(s.MeanReaction, 0.0f);
  EXPECT_EQ(s.Score, 0.0f);
  EXPECT_EQ(engine->Answers().size(), 2u);
  const AnswerCounts counts = engine->CountAnswers();
  EXPECT_EQ(counts.correct, 1);
  EXPECT_EQ(counts.incorrect, 1);
}

TEST_F(ResultsTest, TwoBlocksMergeIntoTheResults) {
  Append({Answer(true, 2, 3), Answer(true, 4, 3)});
  engine->CloseResultsBlock();
  Append({Answer(false, 6, 2), Answer(true, 8, 2)});
  engine->CloseResultsBlock();
  AdvanceSeconds(120);
  engine->AddPauseTime(15 / 86400.0);
  engine->FinishResults();
  const TRN_RESULTS& r = engine->Results();
  // The lowest level of the blocks, although the training began at 3; LevelStop is the last one.
  EXPECT_EQ(r.LevelStart, 2);
  EXPECT_EQ(r.LevelStop, 2);
  EXPECT_EQ(r.Total, 4);
  EXPECT_EQ(r.Correct, 3);
  EXPECT_EQ(r.MinReaction, 2.0f);
  EXPECT_EQ(r.MaxReaction, 8.0f);
  EXPECT_FLOAT_EQ(r.MeanReaction, (3.0f + 8.0f) / 2);  // block means 3 and 8 / 1
  EXPECT_FLOAT_EQ(r.Score, (100.0f + 0.0f) / 2);
  // Taken from the clock, 120 seconds since the start, not from the reactions, which add up to 20.
  EXPECT_NEAR(r.CzasPracy * 86400.0, 120.0, 1e-6);
  EXPECT_NEAR(r.PauseTime * 86400.0, 15.0, 1e-6);
  EXPECT_TRUE(engine->Blocks().empty());
}

// The merge of the blocks' reaction figures: a block without reaction time has no part in the extremes, a block
// without a correct answer in time none in the mean; the score stays the plain mean of every block's score.
struct MergeCase {
  const char* name;
  std::vector<std::vector<CWyniki>> blocks;
  float min, max, mean, score;
};

class MergeTest : public ResultsTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, ReactionFiguresOfTheTraining) {
  const MergeCase& c = GetParam();
  for (const std::vector<CWyniki>& block : c.blocks) {
    for (const CWyniki& answer : block) engine->AppendAnswer(answer);
    engine->CloseResultsBlock();
  }
  engine->FinishResults();
  const TRN_RESULTS& r = engine->Results();
  EXPECT_EQ(r.MinReaction, c.min);
  EXPECT_EQ(r.MaxReaction, c.max);
  EXPECT_FLOAT_EQ(r.MeanReaction, c.mean);
  EXPECT_FLOAT_EQ(r.Score, c.score);
}

// Its 9 seconds must not show up in the minimum, maximum or mean of the cases that use it.
const CWyniki kTimedOut = Answer(false, 9, 2, 1);

// TimedOutBlockAfterSlowAnswers keeps 70 as minimum because the 60 of the timed-out block means
// none; its score is (100 - 55.6) / 2 = 22.2. In SubSecondCorrectAnswersAreAValue a reaction of 0
// is a real value, and blocks weigh the same whatever their size: the means 0 and 4 give 2, where
// a mean over the three answers would give 1.33.
INSTANTIATE_TEST_SUITE_P(
    Table, MergeTest,
    ::testing::Values(
        MergeCase{"OnlyTimedOut", {{kTimedOut}}, 60, 0, 0, -0.5f / 1.8f * 200.0f},
        MergeCase{"TwoBlocksOnlyTimedOut", {{kTimedOut}, {kTimedOut, kTimedOut}}, 60, 0, 0, -0.5f / 1.8f * 200.0f},
        MergeCase{"TimedOutBlockAfterSlowAnswers",
                  {{Answer(true, 70), Answer(true, 80)}, {kTimedOut}},
                  70, 80, 75, (100.0f - 0.5f / 1.8f * 200.0f) / 2},
        MergeCase{"BlockWithoutACorrectAnswer",
                  {{Answer(true, 2), Answer(true, 4)}, {Answer(false, 1), Answer(false, 9)}},
                  1, 9, 3, (100.0f - 100.0f) / 2},
        MergeCase{"SubSecondCorrectAnswersAreAValue",
                  {{Answer(true, 0), Answer(true, 0)}, {Answer(true, 4)}},
                  0, 4, 2, 100.0f},
        MergeCase{"ThreeBlocks",
                  {{Answer(true, 3)}, {Answer(true, 5), Answer(false, 2)}, {Answer(true, 10, 2, 0, 1)}},
                  2, 10, (3.0f + 5.0f + 10.0f) / 3, (100.0f + 0.0f + 0.5f / 1.2f * 200.0f) / 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsTest, EndOfTrainingLogsDeliversAndResets) {
  FakeSettingsPanel panel;
  panel.snapshot = "OrlantaCkMysz=1; OrlantaEPoziom=2; ";
  engine->SetSettingsPanel(&panel);
  engine->SetHostValues(7, 9);
  // EndTraining() closes these pending answers itself: no block is closed before it, yet Total
  // comes out as 3.
  Append({Answer(true, 2), Answer(true, 3), Answer(false, 4)});
  AdvanceSeconds(3725);
  engine->EndTraining(&RecordDelivery, true);

  // 3725 seconds print as 01:02:05. The log drops the Orlanta prefix of the controls and the
  // blanks after the semicolons, while the host gets the panel's text unchanged.
  EXPECT_EQ(LogMessages().back(),
            W("Zamknięcie: Ekranow=3;CzasPracy=01:02:05;Percent=99;UsrBreak=1;Props=CkMysz=1;EPoziom=2;Script=;"));
  ASSERT_EQ(delivered.calls, 1);
  const TRN_RESULTS& r = delivered.record;
  EXPECT_EQ(r.Total, 3);
  EXPECT_EQ(r.Percent, 99.0);
  EXPECT_TRUE(r.UsrBreak);
  EXPECT_EQ(r.HostValue1, 7);
  EXPECT_EQ(r.HostValue2, 9);
  EXPECT_EQ(delivered.props, panel.snapshot);
  EXPECT_TRUE(delivered.scriptNull);
  EXPECT_NEAR(r.CzasPracy * 86400.0, 3725.0, 1e-6);

  const TRN_RESULTS& after = engine->Results();
  EXPECT_EQ(after.Total, 0);
  EXPECT_EQ(after.LevelStart, 100);
  EXPECT_EQ(after.Props, nullptr);
  EXPECT_EQ(after.HostValue1, 7);
  EXPECT_TRUE(after.UsrBreak);  // the reset leaves the flags alone
}

TEST_F(ResultsTest, PercentNeedsTheMinimumNumberOfTasks) {
  for (int answers : {2, 3}) {
    delivered = Delivery{};
    // Two answers fall short of the default minimum of three tasks, three reach it. The second
    // pass counts from zero because EndTraining() has reset the results.
    for (int i = 0; i < answers; ++i) engine->AppendAnswer(Answer(true, 2));
    engine->EndTraining(&RecordDelivery, false);
    const std::string percent = answers == 3 ? "99" : "0";
    EXPECT_NE(LogMessages().back().find(";Percent=" + percent + ";UsrBreak=0;"), std::string::npos) << answers;
    EXPECT_EQ(delivered.record.Percent, answers == 3 ? 99.0 : 0.0);
  }
}

TEST_F(ResultsTest, TrainingWithoutAnswersOrCallback) {
  engine->EndTraining(&RecordDelivery, false);
  // With no answers the starting values 100 and 60 go to the host as they are, and no block line
  // is logged before the closing one.
  EXPECT_EQ(delivered.record.Total, 0);
  EXPECT_EQ(delivered.record.LevelStart, 100);
  EXPECT_EQ(delivered.record.MinReaction, 60.0f);
  EXPECT_EQ(delivered.record.Percent, 0.0);
  EXPECT_TRUE(delivered.propsNull);
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{
                               W("Zamknięcie: Ekranow=0;CzasPracy=00:00:00;Percent=0;UsrBreak=0;Props=Script=;")}));
  engine->EndTraining(nullptr, false);
  // A null callback is skipped, but the closing line is still logged.
  EXPECT_EQ(delivered.calls, 1);
  EXPECT_EQ(LogMessages().size(), 2u);
}

}  // namespace
}  // namespace enginetest
