// Tests of the per-task records as the exercise screen makes them: one per task shown, ended by how the task ended.
#include <QtTest>
#include <memory>

#include "ScreenTestSupport.h"
#include "TCleverLabel.h"

using namespace screen_rules;
using namespace screentest;

// Runs the exercise form tick by tick and checks the record it hands over for each task. A test
// puts its settings into the panel, then calls Start, which builds the form, hooks up the task
// sink and the results callback, and ticks until the first task can be answered. Confirm, Tick and
// key presses then bring the task to its end, and the records gather in a list shared by the
// helpers. CheckCountsAddUp finally compares that list with the results delivered, so it needs a
// training that has already ended.
class TaskRecordsOnScreenTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void eachOutcome_data();
  void eachOutcome();
  void skippedWithNumpadPlus();
  void openWhenBrokenOffDuringTheJudgement();
  void judgedTaskOpenWhenTheTrainingTimeIsOver();
  void noTaskForTheDrawAtTheLevelAdaptationsEnd();
  void pausesAndReactionOfATask();

 private:
  [[nodiscard]] bool Start();
  void Tick(int count = 1);
  CCwiczenie& Task() { return form->Engine().Cwiczenie(); }
  int Phase() { return Task().phase; }
  int CorrectColumn();
  int WrongColumn() { return CorrectColumn() == 0 ? 1 : 0; }
  void Confirm(int column);
  // Counted tasks against the record delivered: their number, corrections and late ones.
  void CheckCountsAddUp();

  // Declared before the form, so it is destroyed after it: the form holds a pointer to the panel
  // in here.
  std::unique_ptr<Environment> env;
  std::unique_ptr<TOrlantaMainForm> form;
  std::vector<CTaskRecord> tasks;
  std::vector<std::size_t> tasksBeforeResults;  // how many tasks had come when each record came
};

// QtTest calls this before each test function and each data row, so no row sees the records of
// another.
void TaskRecordsOnScreenTest::init() {
  env = std::make_unique<Environment>();
  tasks.clear();
  tasksBeforeResults.clear();
  SeedRandom(4321);
}

void TaskRecordsOnScreenTest::cleanup() {
  form.reset();
  env.reset();
}

namespace {
// The callback is a free function without access to the test object, so it reaches the lists
// through these two pointers. Start must set them before any results arrive.
std::vector<std::size_t>* resultsMarks = nullptr;
std::vector<CTaskRecord>* taskList = nullptr;
void RecordResultsAfterTasks(TRN_RESULTS& results) {
  RecordResults(results);
  resultsMarks->push_back(taskList->size());
}
}  // namespace

bool TaskRecordsOnScreenTest::Start() {
  form = std::make_unique<TOrlantaMainForm>(&env->panel, nullptr, nullptr, env->Container());
  resultsMarks = &tasksBeforeResults;
  taskList = &tasks;
  form->SetCallback(RecordResultsAfterTasks);
  // Connected before the first tick, so that no task can end unseen.
  form->Engine().SetTaskSink([this](const CTaskRecord& record) { tasks.push_back(record); });
  // QVERIFY and QCOMPARE leave the enclosing function with a bare return, which a bool function
  // does not allow. The void lambda takes that return, and the failure is then read from
  // currentTestFailed.
  [this] {
    QVERIFY(!form->LoadFailed());
    form->show();
    Tick(6);
    QCOMPARE(Phase(), int(kAnswering));
  }();
  return !QTest::currentTestFailed();
}

void TaskRecordsOnScreenTest::Tick(int count) {
  for (int i = 0; i < count; ++i) {
    // The time moves first, so the timer handler already sees the new second.
    env->Advance(1);
    form->TimerSecTimer();
  }
}

// Finds the column by its caption, so the result holds only for the task now on screen; ask again
// once the next one is shown.
int TaskRecordsOnScreenTest::CorrectColumn() {
  for (int k = 0; k < Task().optionCount; ++k)
    if (SameAnswer(form->AnswerLabel(k)->Caption(), Task().category)) return k;
  return -1;
}

void TaskRecordsOnScreenTest::Confirm(int column) {
  form->SelectAnswer(2, column);
  form->ConfirmAnswer();
}

// Uncounted tasks keep their place in the numbering but add nothing to the sums. After a skipped
// task with one correction and a task right at once, the numbers are 1 and 2, yet Total is 1 and
// Corrections 0.
void TaskRecordsOnScreenTest::CheckCountsAddUp() {
  QCOMPARE(Delivered().size(), std::size_t(1));
  QCOMPARE(tasksBeforeResults, std::vector<std::size_t>{tasks.size()});  // every task came before the results
  const TRN_RESULTS& r = Delivered().front().record;
  int counted = 0, corrections = 0, late = 0;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    QCOMPARE(tasks[i].number, int(i) + 1);
    if (!tasks[i].counted) continue;
    ++counted;
    corrections += tasks[i].corrections;
    late += tasks[i].late;
  }
  QCOMPARE(counted, r.Total);
  QCOMPARE(corrections, r.Corrections);
  QCOMPARE(late, r.TimeExp);
}

void TaskRecordsOnScreenTest::eachOutcome_data() {
  QTest::addColumn<QString>("answers");  // r right, w wrong, t the reaction limit passes
  QTest::addColumn<bool>("corrections");
  QTest::addColumn<int>("outcome");
  QTest::addColumn<int>("corrected");
  QTest::addColumn<int>("late");
  QTest::newRow("right at once") << "r" << true << int(TaskOutcome::RightAtOnce) << 0 << 0;
  QTest::newRow("right after a correction") << "wr" << true << int(TaskOutcome::RightAfterCorrection) << 1 << 0;
  QTest::newRow("corrections used up") << "www" << true << int(TaskOutcome::Wrong) << 2 << 0;
  QTest::newRow("wrong without corrections") << "w" << false << int(TaskOutcome::Wrong) << 0 << 0;
  QTest::newRow("late after a correction") << "wt" << true << int(TaskOutcome::Wrong) << 1 << 1;
}

// Plays one letter of the row per answer. For "wr" the wrong answer takes 6 ticks and the
// correction 2, then the right answer 6 and 1 more, after which the record must be there.
void TaskRecordsOnScreenTest::eachOutcome() {
  QFETCH(QString, answers);
  QFETCH(bool, corrections);
  QFETCH(int, outcome);
  QFETCH(int, corrected);
  QFETCH(int, late);
  env->panel.texts["ECzasReakcji"] = "1";
  env->panel.Set("CkLiczbaPoprawek", corrections);
  QVERIFY(Start());
  const int right = CorrectColumn();
  const int wrong = WrongColumn();
  // Kept now, because the labels already show the next task when the record is compared.
  std::array<std::string, 4> shown;
  for (int k = 0; k < 4; ++k) shown[k] = form->AnswerLabel(k)->Caption();
  for (int i = 0; i < answers.size(); ++i) {
    const bool last = i + 1 == answers.size();
    const QChar a = answers[i];
    if (a == 't') {
      Tick(61);  // the reaction limit of one minute passes; then the time-out and the correct answer
      QCOMPARE(Phase(), int(kTimeOut));
      Tick(3 + 1 + 11 + 1);
      break;
    }
    Confirm(a == 'r' ? right : wrong);
    Tick(2 + 4);  // confirmed at tempo 1, judged
    if (a == 'r') {
      Tick(1);
    } else if (last) {
      Tick(1 + 11 + 1);  // the correct answer shown, then between tasks
    } else {
      Tick(2);  // the correction
    }
  }
  QCOMPARE(tasks.size(), std::size_t(1));
  const CTaskRecord& t = tasks[0];
  QCOMPARE(int(t.outcome), outcome);
  QVERIFY(t.counted);
  QCOMPARE(t.corrections, corrected);
  QCOMPARE(t.late, late);
  QCOMPARE(t.names, shown);
  QCOMPARE(t.rightIndex, right);
  QCOMPARE(t.firstAnswer, answers[0] == 'r' ? right : wrong);
  // In the row "wt" the last letter is no answer, so the wrong column confirmed before the
  // time-out is still the last one.
  QCOMPARE(t.lastAnswer, answers.back() == 'r' ? right : wrong);
  QCOMPARE(t.reaction, 0.0);  // each answer came on the tick the task was shown
  // The next task is open; breaking off ends it uncounted, before the results.
  form->FormKeyDown(vkEscape, {});
  form->FormKeyDown(vkEscape, {});
  QCOMPARE(tasks.size(), std::size_t(2));
  QCOMPARE(tasks[1].outcome, TaskOutcome::Open);
  CheckCountsAddUp();
}

void TaskRecordsOnScreenTest::skippedWithNumpadPlus() {
  QVERIFY(Start());
  Confirm(WrongColumn());
  Tick(2 + 4 + 2);  // judged wrong, then the correction: answering the same task again
  QCOMPARE(Phase(), int(kAnswering));
  form->FormKeyDown(vkAdd, Qt::KeypadModifier);
  QCOMPARE(tasks.size(), std::size_t(1));
  QCOMPARE(tasks[0].outcome, TaskOutcome::Skipped);
  QVERIFY(!tasks[0].counted);
  QCOMPARE(tasks[0].corrections, 1);
  // No tick is needed after the skip: the next task takes an answer at once, and its correct
  // column is looked up afresh.
  Confirm(CorrectColumn());
  Tick(2 + 4 + 1);
  QCOMPARE(tasks.size(), std::size_t(2));
  QCOMPARE(tasks[1].number, 2);
  // The correction made in the skipped task does not carry over, otherwise this would be right
  // after a correction.
  QCOMPARE(tasks[1].outcome, TaskOutcome::RightAtOnce);
  form->FormKeyDown(vkEscape, {});
  form->FormKeyDown(vkEscape, {});
  CheckCountsAddUp();
  QCOMPARE(Delivered().front().record.Total, 1);
}

void TaskRecordsOnScreenTest::openWhenBrokenOffDuringTheJudgement() {
  QVERIFY(Start());
  const int right = CorrectColumn();
  Confirm(right);
  // Stops after 3 of the 6 ticks an answer needs to be judged, so the break-off falls within the
  // judgement. The answer is kept in the record, but the task stays open.
  Tick(2 + 1);
  QCOMPARE(Phase(), int(kJudged));
  form->FormKeyDown(vkEscape, {});
  form->FormKeyDown(vkEscape, {});
  QCOMPARE(tasks.size(), std::size_t(1));
  QCOMPARE(tasks[0].outcome, TaskOutcome::Open);
  QVERIFY(!tasks[0].counted);
  QCOMPARE(tasks[0].firstAnswer, right);
  CheckCountsAddUp();
  QCOMPARE(Delivered().front().record.Total, 0);
}

// The training time runs out after a judged task: that task has no answer record, so it is not one of the Total.
void TaskRecordsOnScreenTest::judgedTaskOpenWhenTheTrainingTimeIsOver() {
  env->panel.texts["ECzasTreningu"] = "1";
  QVERIFY(Start());
  Confirm(CorrectColumn());
  Tick(2 + 4);
  // Moves the clock a whole minute without a timer call, so the single tick that follows finds the
  // training time over. In the other tests that seventh tick is the one that closes a task
  // answered right.
  env->Advance(60);
  Tick(1);
  QCOMPARE(Phase(), int(kTrainingTimeOver));
  Tick(8);
  QCOMPARE(tasks.size(), std::size_t(1));
  QCOMPARE(tasks[0].outcome, TaskOutcome::Open);
  QVERIFY(!tasks[0].counted);
  CheckCountsAddUp();
}

void TaskRecordsOnScreenTest::noTaskForTheDrawAtTheLevelAdaptationsEnd() {
  env->panel.Set("CkLiczbaPoprawek", false);
  env->panel.itemIndex["CBSzybkosc"] = 2;
  QVERIFY(Start());
  for (int task = 0; task < 3; ++task) {
    Confirm(WrongColumn());
    // With this speed setting a wrong task takes 11 ticks, against 2 + 4 + 1 + 11 + 1 = 19 in the
    // rows above.
    Tick(1 + 4 + 1 + 4 + 1);
  }
  QCOMPARE(Phase(), int(kTrainingEnd));
  Tick(8);
  // A task drawn after the third wrong one but never shown would turn up here as a fourth record.
  QCOMPARE(tasks.size(), std::size_t(3));
  for (const CTaskRecord& t : tasks) QCOMPARE(t.outcome, TaskOutcome::Wrong);
  CheckCountsAddUp();
}

void TaskRecordsOnScreenTest::pausesAndReactionOfATask() {
  QVERIFY(Start());
  Tick(2);
  form->FormKeyDown(vkPause, {});
  Tick(5);
  // The second press resumes, so the pair counts as one pause.
  form->FormKeyDown(vkPause, {});
  Tick(1);
  Confirm(CorrectColumn());
  Tick(2 + 4 + 1);
  QCOMPARE(tasks.size(), std::size_t(1));
  QCOMPARE(tasks[0].pauses, 1);
  QCOMPARE(tasks[0].reaction, 3.0);  // eight seconds on screen, five of them paused
  QCOMPARE(tasks[0].level, 1);
  QCOMPARE(tasks[0].words[0].empty(), false);
}

int main(int argc, char** argv) {
  UseScreenOfSize(1024, 768);
  QApplication application(argc, argv);
  TaskRecordsOnScreenTest test;
  // qExec returns the number of failed tests, so the exit code is zero only when all passed.
  return QTest::qExec(&test, argc, argv);
}

#include "tst_TaskRecordsOnScreen.moc"
