// The per-task callback through the module's real exports: each task once, as shown and answered, before the results.
#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "ModuleHost.h"

namespace {

using e2e::LoadedModule;

// One level of three sets whose every option is the category, so Enter on the first is always right.
const std::string kMaterial =
    "POZIOM\n"
    "4. jab\xb3ko, gruszka, \x9cliwka \x96 owoce, owoce, <b>owoce</b>, owoce\n"
    "5. krzes\xb3o, st\xf3\xb3, szafa \x96 meble, <b>meble</b>, meble, meble\n"
    "6. lalka, pi\xb3ka, klocki \x96 zabawki, zabawki, zabawki, <b>zabawki</b>\n";

// What the host copied of a task during the call.
struct TaskSeen {
  // Zeroed first, so any field the module's Size does not reach reads as 0 in the checks.
  TRN_TASK task{};
  // The texts themselves, copied while the call runs; the pointers left in task are not followed
  // afterwards.
  std::vector<std::string> words, names;
};

// At namespace scope because both callbacks are plain functions that are given nothing but the
// record. init() empties this state before each test.
std::vector<TaskSeen> tasksSeen;
std::vector<std::string> calls;  // "task" or "results", in the order they came
TRN_RESULTS results{};

void RecordTask(const TRN_TASK* task) {
  TaskSeen seen;
  // The smaller of the two sizes bounds the copy: a shorter record leaves the tail of seen.task
  // zero, a longer one is cut at this build's TRN_TASK.
  std::memcpy(&seen.task, task, std::min<std::size_t>(sizeof(TRN_TASK), static_cast<std::size_t>(task->Size)));
  // A std::string must not be built from a null pointer, so null becomes a visible marker that a
  // comparison will report.
  for (const char* word : task->Words) seen.words.emplace_back(word ? word : "<null>");
  for (const char* name : task->Names) seen.names.emplace_back(name ? name : "<null>");
  tasksSeen.push_back(seen);
  calls.emplace_back("task");
}

void RecordResults(TRN_RESULTS& record) {
  results = record;
  calls.emplace_back("results");
}

// Sends the key to the widget with the focus, as a real keystroke would go, but falls back to the
// form when nothing has the focus or it lies in another window.
void Press(QWidget& form, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != &form) target = &form;
  QTest::keyClick(target, key, modifiers);
}

// True only while the panel with the options is on screen. Steps poll this so that their keys do
// not land in another phase of the exercise.
bool Answering(QWidget& form) {
  QWidget* center = form.findChild<QWidget*>("CenterPanel");
  return center && center->isVisible();
}

}  // namespace

class tst_TaskCallback : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void everyTaskBeforeTheResultsAddingUp();
  void skippedThenOpenAtTheBreakOff();
  void keptAcrossInitialisationAndRemovedByNull();

 private:
  void Load();
  // Runs one training with the one-second timer of the screen at 20 ms, step called every 30 ms.
  int Run(const std::function<void(QWidget&)>& step);

  QTemporaryDir dir_;
  // A member, so that the pointer passed to SetResourceFile in Load stays valid after Load
  // returns.
  QByteArray container_;
  LoadedModule module_;
};

void tst_TaskCallback::initTestCase() {
  QVERIFY(dir_.isValid());
  // Set before the first Load, so a lookup of APPDATA in this process leads to the temporary
  // directory and not to the user's profile.
  qputenv("APPDATA", dir_.path().toLocal8Bit());
  container_ = dir_.filePath("own.dat").toUtf8();
  QFile file(QString::fromUtf8(container_));
  const std::string bytes = e2e::ContainerBytes({{"vmx_Orlanta_Czytanie.txt", kMaterial}});
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

void tst_TaskCallback::init() {
  tasksSeen.clear();
  calls.clear();
  results = {};
}

// Runs after failed tests too, hence the check of the pointer. The forms must go while the
// module's code is still loaded, so the order of the two calls matters.
void tst_TaskCallback::cleanup() {
  if (module_->FinalizeScriptForms) module_->FinalizeScriptForms();
  module_.Unload();
}

void tst_TaskCallback::Load() {
  const std::string error = module_.Load(ORLANTA_MODULE_PATH);
  QVERIFY2(error.empty(), error.c_str());
  QVERIFY(module_->SetTaskCallbackFunction);
  QCOMPARE(module_->SetResourceFile(container_.constData()), 0);
}

// Returns -3 when the module has no form, -2 when the 60-second limit had to break the training
// off, and otherwise what ShowExerForm returned. ShowExerForm returns only when the training is
// over, so the timers that drive it are started beforehand and fire from its event loop.
int tst_TaskCallback::Run(const std::function<void(QWidget&)>& step) {
  QWidget* form = module_->GetExerFormAddress();
  if (!form) return -3;
  // The phases count the screen's ticks; a test host need not wait a second for each.
  bool quickened = false;
  QTimer driver;
  connect(&driver, &QTimer::timeout, this, [&] {
    // Ticks that come before the form is shown are dropped, so step always gets a visible form.
    if (!form->isVisible()) return;
    if (!quickened) {
      // Done once, on the first tick with the form visible. Timers are picked by their interval of
      // 1000 ms alone; others keep their pace.
      for (QTimer* timer : form->findChildren<QTimer*>())
        if (timer->interval() == 1000) timer->setInterval(20);
      quickened = true;
    }
    step(*form);
  });
  driver.start(30);
  bool brokenOff = false;
  QTimer::singleShot(60000, form, [&] {
    brokenOff = true;
    Press(*form, Qt::Key_Escape);
    Press(*form, Qt::Key_Escape);
  });
  const int result = module_->ShowExerForm(1, 2);
  return brokenOff ? -2 : result;
}

void tst_TaskCallback::everyTaskBeforeTheResultsAddingUp() {
  Load();
  QCOMPARE(module_->InitializeScriptForms(qApp, nullptr), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QCOMPARE(module_->SetTaskCallbackFunction(RecordTask), 0);
  // Enter is pressed on every tick, whatever the phase; the focused first option is a right answer
  // in each set, so the three tasks finish without a correction being required.
  QCOMPARE(Run([](QWidget& form) { Press(form, Qt::Key_Return); }), 0);

  QCOMPARE(calls, (std::vector<std::string>{"task", "task", "task", "results"}));
  QCOMPARE(results.Total, 3);
  QCOMPARE(results.UsrBreak, false);
  // Keyed by set number because the order in which the sets are drawn is not fixed; each task is
  // looked up by the set it reports.
  const std::map<int, std::vector<std::string>> words = {{4, {"jab\xb3ko", "gruszka", "\x9cliwka"}},
                                                         {5, {"krzes\xb3o", "st\xf3\xb3", "szafa"}},
                                                         {6, {"lalka", "pi\xb3ka", "klocki"}}};
  const std::map<int, std::string> categories = {{4, "owoce"}, {5, "meble"}, {6, "zabawki"}};
  std::set<int> sets;
  int corrections = 0, late = 0;
  for (std::size_t i = 0; i < tasksSeen.size(); ++i) {
    const TRN_TASK& t = tasksSeen[i].task;
    // Pins the binary size of the record that hosts are built against; a changed field layout that
    // alters it fails here.
    QCOMPARE(t.Size, 112);
    QCOMPARE(t.Number, int(i) + 1);
    QCOMPARE(t.Level, 1);
    QVERIFY2(words.count(t.SetNumber), QByteArray::number(t.SetNumber).constData());
    sets.insert(t.SetNumber);
    QCOMPARE(tasksSeen[i].words, words.at(t.SetNumber));
    // All four names of a set are the same word, so the shuffling of the options cannot affect
    // this check.
    QCOMPARE(tasksSeen[i].names, std::vector<std::string>(4, categories.at(t.SetNumber)));
    QCOMPARE(t.RightIndex, 0);
    QCOMPARE(t.FirstAnswer, 0);
    QCOMPARE(t.LastAnswer, 0);
    QCOMPARE(t.Outcome, 0);
    QCOMPARE(t.Counted, 1);
    // Only a range, since the value depends on how fast the test really runs.
    QVERIFY(t.Reaction >= 0.0f && t.Reaction < 5.0f);
    QCOMPARE(t.Pauses, 0);
    corrections += t.Corrections;
    late += t.Late;
  }
  QCOMPARE(sets.size(), std::size_t(3));  // each set once
  // The sums over the single tasks must agree with the totals the module reports on its own.
  QCOMPARE(corrections, results.Corrections);
  QCOMPARE(late, results.TimeExp);
}

void tst_TaskCallback::skippedThenOpenAtTheBreakOff() {
  Load();
  QCOMPARE(module_->InitializeScriptForms(qApp, nullptr), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QCOMPARE(module_->SetTaskCallbackFunction(RecordTask), 0);
  int step = 0;
  QCOMPARE(Run([&](QWidget& form) {
             if (!Answering(form)) return;
             // step goes from 0 to 1 here, on the first tick that finds the options shown. The
             // next such tick raises it to 2 and breaks off; later ticks do nothing.
             if (step++ == 0) return Press(form, Qt::Key_Plus, Qt::KeypadModifier);  // the next task at once
             if (step == 2) {
               Press(form, Qt::Key_Escape);
               Press(form, Qt::Key_Escape);
             }
           }),
           0);
  QCOMPARE(calls, (std::vector<std::string>{"task", "task", "results"}));
  QCOMPARE(tasksSeen[0].task.Number, 1);
  // Outcome 3 marks a task passed over, 4 below one still open at the break-off. Neither is
  // counted, so Total stays 0 although two tasks were handed on.
  QCOMPARE(tasksSeen[0].task.Outcome, 3);
  QCOMPARE(tasksSeen[0].task.Counted, 0);
  QCOMPARE(tasksSeen[0].task.FirstAnswer, -1);
  QCOMPARE(tasksSeen[0].task.Reaction, 0.0f);
  QCOMPARE(tasksSeen[1].task.Number, 2);
  QCOMPARE(tasksSeen[1].task.Outcome, 4);
  QCOMPARE(tasksSeen[1].task.Counted, 0);
  // The skipped set must not be drawn again straight away.
  QVERIFY(tasksSeen[1].task.SetNumber != tasksSeen[0].task.SetNumber);
  QCOMPARE(results.Total, 0);
  QCOMPARE(results.UsrBreak, true);
}

void tst_TaskCallback::keptAcrossInitialisationAndRemovedByNull() {
  Load();
  // InitializeScriptForms must leave this registration in place; the first Run shows that it did.
  QCOMPARE(module_->SetTaskCallbackFunction(RecordTask), 0);  // before the forms exist
  QCOMPARE(module_->InitializeScriptForms(qApp, nullptr), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  const auto breakOffOnceShown = [](QWidget& form) {
    if (!Answering(form)) return;
    Press(form, Qt::Key_Escape);
    Press(form, Qt::Key_Escape);
  };
  QCOMPARE(Run(breakOffOnceShown), 0);
  QCOMPARE(calls, (std::vector<std::string>{"task", "results"}));
  QCOMPARE(tasksSeen[0].task.Outcome, 4);

  calls.clear();
  // Null takes away the task callback only. The second Run, on the same forms, must still deliver
  // its results.
  QCOMPARE(module_->SetTaskCallbackFunction(nullptr), 0);
  QCOMPARE(Run(breakOffOnceShown), 0);
  QCOMPARE(calls, (std::vector<std::string>{"results"}));
}

QTEST_MAIN(tst_TaskCallback)
#include "tst_TaskCallback.moc"
