// Tests of the per-task records: what each holds, when it ends, its outcome, and that the counted ones add up.
#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// Each test drives the engine as the screen would: Show opens a record, NoteConfirmedAnswer adds
// answers to it, and Finish, another Show or EndTraining closes it. Closed records reach tasks
// through the sink, so a test can check both their content and the moment they arrive.
class TaskRecordsTest : public EngineEnvironment {
 protected:
  // Level 1: two sets numbered 7 and 12, the right name third; level 2: one set of two words and three names.
  void SetUp() override {
    EngineEnvironment::SetUp();
    const std::string material =
        "POZIOM\n"
        "7. jab\xb3ko, gruszka, \x9cliwka \x96 meble, pojazdy, <b> owoce </b>, ubrania\n"
        "12. krzes\xb3o, st\xf3\xb3, szafa \x96 ubrania, napoje, <b>meble</b>, kolory\n"
        "POZIOM\n"
        "3. pies, kot \x96 <b>zwierz\xeata</b>, kolory, zabawki\n";
    engine = std::make_unique<COrlanta>(WriteContainer("vmx_Orlanta_Czytanie.txt", material));
    engine->SetTrainingScreen(&screen);
    ASSERT_TRUE(engine->LoadMaterial());
    // Counted from zero, whereas the records count levels from one: 0 here is reported as level 1.
    engine->Properties().Poziom = 0;
    engine->Properties().LiczbaPoprawek = 2;
    engine->Properties().PoziomWyzszy = 101;  // no level ever moves up
    engine->Properties().PoziomNizszy = 0;
    engine->ResetTraining();
    engine->SetTaskSink([this](const CTaskRecord& record) { tasks.push_back(record); });
  }

  // Draws a task and shows its names in the given order of options.
  void Show(std::array<int, 4> order = {3, 2, 1, 0}) {
    engine->NextTask(engine->AbsoluteLevel());
    engine->OpenTaskRecord(order);
  }
  // The answer record the screen appends when the task is finished.
  void Finish(bool correct, int corrections = 0, int timedOut = 0) {
    CWyniki answer = Answer(correct, 2, 1, timedOut, corrections);
    // Carried over from the running exercise, so a test sets pauses there and not in the answer.
    answer.pauses = engine->Cwiczenie().pauses;
    engine->AppendAnswer(answer);
  }

  // Declared before engine and so destroyed after it, because the engine is given its address.
  FakeTrainingScreen screen;
  std::unique_ptr<COrlanta> engine;
  std::vector<CTaskRecord> tasks;
};

TEST_F(TaskRecordsTest, HoldsTheTaskAsShownAndItsFirstAndLastAnswer) {
  Show({3, 2, 1, 0});
  // Either set may be drawn, so the expectations branch. The exercise numbers set 7 of level 1 as
  // 107, while the record holds the 7 of the material.
  const bool seven = engine->Cwiczenie().number == 107;
  AdvanceSeconds(4.5);
  engine->NoteConfirmedAnswer(0);  // ubrania or kolory: wrong
  AdvanceSeconds(7);
  engine->NoteConfirmedAnswer(1);  // the right one, after a correction
  ASSERT_TRUE(tasks.empty());      // nothing is handed on before the task ends
  Finish(true, 1);

  ASSERT_EQ(tasks.size(), 1u);
  const CTaskRecord& t = tasks[0];
  EXPECT_EQ(t.number, 1);
  EXPECT_EQ(t.level, 1);
  EXPECT_EQ(t.setNumber, seven ? 7 : 12);
  if (seven) {
    EXPECT_EQ(t.words, (std::array<std::string, 3>{"jab\xb3ko", "gruszka", "\x9cliwka"}));
    EXPECT_EQ(t.names, (std::array<std::string, 4>{"ubrania", "owoce", "pojazdy", "meble"}));  // trimmed
  } else {
    EXPECT_EQ(t.names, (std::array<std::string, 4>{"kolory", "meble", "napoje", "ubrania"}));
  }
  // Answers and the right index are places on the screen, not indexes in the material: the right
  // name is third in the file but stands at place 1 here.
  EXPECT_EQ(t.rightIndex, 1);
  EXPECT_EQ(t.firstAnswer, 0);
  EXPECT_EQ(t.lastAnswer, 1);
  EXPECT_EQ(t.answers, 2);
  // The second answer came at 11.5 seconds and must not replace the 4.5 of the first.
  EXPECT_DOUBLE_EQ(t.reaction, 4.5);  // to the first answer, not to the last
  EXPECT_EQ(t.corrections, 1);
  EXPECT_EQ(t.outcome, TaskOutcome::RightAfterCorrection);
  EXPECT_TRUE(t.counted);
}

TEST_F(TaskRecordsTest, ReactionLeavesPausesOut) {
  Show();
  AdvanceSeconds(10);
  // The pause is kept in days, hence the division by the 86400 seconds of a day. The reaction is
  // then 10 - 6 = 4 seconds.
  engine->Cwiczenie().taskPauseTime = 6 / 86400.0;  // six of the ten seconds were paused
  engine->Cwiczenie().pauses = 1;
  engine->NoteConfirmedAnswer(2);
  Finish(false);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_DOUBLE_EQ(tasks[0].reaction, 4.0);
  EXPECT_EQ(tasks[0].pauses, 1);
}

// One row: what the screen would report for a finished task, and the outcome the record must
// derive from it.
struct OutcomeCase {
  const char* name;
  bool correct;
  int corrections;
  int timedOut;
  TaskOutcome outcome;
};

class OutcomeTest : public TaskRecordsTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(OutcomeTest, FollowsTheAnswerRecord) {
  const OutcomeCase& c = GetParam();
  Show();
  // A late task gets no confirmed answer, which is why its firstAnswer is expected to stay -1 and
  // its reaction 0.
  if (!c.timedOut) engine->NoteConfirmedAnswer(1);
  Finish(c.correct, c.corrections, c.timedOut);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].outcome, c.outcome);
  EXPECT_EQ(tasks[0].corrections, c.corrections);
  EXPECT_EQ(tasks[0].late, c.timedOut);
  EXPECT_TRUE(tasks[0].counted);
  EXPECT_EQ(tasks[0].firstAnswer, c.timedOut ? -1 : 1);
  if (c.timedOut) {
    EXPECT_EQ(tasks[0].reaction, 0.0);
  }
}

// Corrections turn a right answer into RightAfterCorrection but leave a wrong one Wrong. Running
// out of time has no outcome of its own: it is Wrong with late set to 1. The names become part of
// the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Outcomes, OutcomeTest,
                         ::testing::Values(OutcomeCase{"RightAtOnce", true, 0, 0, TaskOutcome::RightAtOnce},
                                           OutcomeCase{"AfterTwo", true, 2, 0, TaskOutcome::RightAfterCorrection},
                                           OutcomeCase{"UsedUp", false, 2, 0, TaskOutcome::Wrong},
                                           OutcomeCase{"NoneAllowed", false, 0, 0, TaskOutcome::Wrong},
                                           OutcomeCase{"Late", false, 1, 1, TaskOutcome::Wrong}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskRecordsTest, ATaskDroppedForTheNextIsSkippedAndNotCounted) {
  Show();
  engine->NoteConfirmedAnswer(0);
  // Set by hand because no answer record is appended for a dropped task; its corrections have to
  // come from the running exercise.
  engine->Cwiczenie().correctionsUsed = 1;
  Show();  // numpad +: the next task at once
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].number, 1);
  EXPECT_EQ(tasks[0].outcome, TaskOutcome::Skipped);
  EXPECT_FALSE(tasks[0].counted);
  EXPECT_EQ(tasks[0].corrections, 1);
  EXPECT_EQ(tasks[0].firstAnswer, 0);
  // The same call that closed task 1 has already opened task 2, so skipped tasks use up a number.
  ASSERT_TRUE(engine->OpenTask().has_value());
  EXPECT_EQ(engine->OpenTask()->number, 2);
}

TEST_F(TaskRecordsTest, TheTaskOpenAtTheEndComesBeforeTheResults) {
  // The results callback has to be a lambda without captures, so it reaches the local list through
  // this static pointer, which is cleared at the end since seen dies with the test.
  static std::vector<std::string>* order = nullptr;
  std::vector<std::string> seen;
  order = &seen;
  // Replaces the sink of the fixture, so both kinds of event go into one list and their order can
  // be compared.
  engine->SetTaskSink([](const CTaskRecord& record) {
    order->push_back("task " + std::to_string(record.number) + " " + std::to_string(int(record.outcome)) +
                     (record.counted ? " counted" : ""));
  });
  Show();
  engine->NoteConfirmedAnswer(1);
  Finish(true);
  Show();
  engine->NoteConfirmedAnswer(0);  // confirmed, not yet judged, when the training is broken off
  engine->EndTraining([](TRN_RESULTS& r) { order->push_back("results " + std::to_string(r.Total)); }, true);
  // Task 1 ends with outcome 0 and is counted. Task 2 has a confirmed answer but no answer record,
  // so it stays open, outcome 4, and the total is 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"task 1 0 counted", "task 2 4", "results 1"}));
  EXPECT_FALSE(engine->OpenTask().has_value());
  order = nullptr;
}

// Six finished tasks, one skipped and one open make eight records, of which six count. Their
// corrections add up to 1 + 2 + 1 = 4 and two are late; the training's own record must show the
// same sums.
TEST_F(TaskRecordsTest, CountedTasksAddUpToTheRecord) {
  TRN_RESULTS record{};
  static TRN_RESULTS* into = nullptr;
  into = &record;
  // Eight tasks over both levels and a block evaluation: right, corrected, wrong, late, skipped, and one open.
  const std::vector<std::tuple<bool, int, int>> finished = {{true, 0, 0}, {true, 1, 0}, {false, 2, 0},
                                                            {false, 0, 1}, {true, 0, 0}, {false, 1, 1}};
  for (std::size_t i = 0; i < finished.size(); ++i) {
    Show();
    // The task just shown is dropped unanswered, so the skipped one is number 3 and the third row
    // belongs to task 4.
    if (i == 2) Show();  // one skipped on the way
    const auto [correct, corrections, timedOut] = finished[i];
    engine->NoteConfirmedAnswer(0);
    Finish(correct, corrections, timedOut);
  }
  Show();
  engine->EndTraining([](TRN_RESULTS& r) { *into = r; }, false);
  into = nullptr;

  ASSERT_EQ(tasks.size(), 8u);
  int counted = 0, corrections = 0, late = 0;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    // Checked before the uncounted ones are left out: numbers run without gaps over skipped and
    // open tasks as well.
    EXPECT_EQ(tasks[i].number, static_cast<int>(i) + 1);
    if (!tasks[i].counted) continue;
    ++counted;
    corrections += tasks[i].corrections;
    late += tasks[i].late;
  }
  EXPECT_EQ(counted, record.Total);
  EXPECT_EQ(corrections, record.Corrections);
  EXPECT_EQ(late, record.TimeExp);
  EXPECT_EQ(record.Total, 6);
  EXPECT_EQ(tasks.back().outcome, TaskOutcome::Open);
}

TEST_F(TaskRecordsTest, FewerWordsAndNamesLeaveTheirPlacesEmpty) {
  engine->Properties().Poziom = 1;
  // Places 0 to 2 take names 2, 0 and 1, so the right name, first in the material, lands at place
  // 1. The -1 marks the fourth place, for which this set has no name.
  Show({2, 0, 1, -1});
  // Without a results callback the open task must still be handed on.
  engine->EndTraining(nullptr, true);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].setNumber, 3);
  EXPECT_EQ(tasks[0].level, 2);
  EXPECT_EQ(tasks[0].words, (std::array<std::string, 3>{"pies", "kot", ""}));
  EXPECT_EQ(tasks[0].names, (std::array<std::string, 4>{"zabawki", "zwierz\xeata", "kolory", ""}));
  EXPECT_EQ(tasks[0].rightIndex, 1);
  EXPECT_EQ(tasks[0].outcome, TaskOutcome::Open);
}

// Both confirmations raise the answer count and the first one fixes the reaction time, but neither
// points at a name, so both answers are stored as -1. A place inside the range yet empty, such as
// 3 here, is treated like no place at all.
TEST_F(TaskRecordsTest, ConfirmingNoNameIsAnAnswerWithoutAName) {
  engine->Properties().Poziom = 1;
  Show({2, 0, 1, -1});
  AdvanceSeconds(3);
  engine->NoteConfirmedAnswer(-1);  // the group box
  engine->NoteConfirmedAnswer(3);   // where no name stands
  Finish(false, 2);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].answers, 2);
  EXPECT_EQ(tasks[0].firstAnswer, -1);
  EXPECT_EQ(tasks[0].lastAnswer, -1);
  EXPECT_DOUBLE_EQ(tasks[0].reaction, 3.0);
}

TEST_F(TaskRecordsTest, ANewTrainingCountsFromOneAndForgetsAnOpenTask) {
  Show();
  // Drops the open record without handing it to the sink, unlike a second Show, which would pass
  // it on as skipped. Hence one record at the end, numbered 1 again.
  engine->ResetTraining();
  Show();
  engine->EndTraining(nullptr, true);
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(tasks[0].number, 1);
}

// No Show comes first, so no record is open; each of the three calls that normally fill or close
// one must cope with that and leave the sink uncalled.
TEST_F(TaskRecordsTest, AnswersWithoutARecordHandNothingOn) {
  engine->AppendAnswer(Answer(true, 2));
  engine->NoteConfirmedAnswer(0);
  engine->EndTraining(nullptr, false);
  EXPECT_TRUE(tasks.empty());
}

}  // namespace
}  // namespace enginetest
