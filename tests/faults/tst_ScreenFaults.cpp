// Trainings through the real settings panel and exercise screen, on a machine without audio, while the log or the
// container goes bad mid-training; the next training opens the damaged container for its bar. Each training runs
// to its end and delivers exactly one well-formed record.
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CClock.h"
#include "ControlPanel.h"
#include "DateTime.h"
#include "Log.h"
#include "MessageBox.h"
#include "Random.h"
#include "ScreenRules.h"
#include "TCleverLabel.h"
#include "TImage.h"
#include "TOrlantaMainForm.h"
#include "TOrlantaPanelForm.h"
#include "TrainingChecks.h"

namespace fs = std::filesystem;
using namespace screen_rules;

namespace {

// Shared by both trainings of a row, so the second record lands behind the first; init() empties
// it.
std::vector<TRN_RESULTS>& Deliveries() {
  static std::vector<TRN_RESULTS> deliveries;
  return deliveries;
}
void Deliver(TRN_RESULTS& results) { Deliveries().push_back(results); }

using Strike = std::function<void(const fs::path& container, const fs::path& logFile)>;

// The smallest data offset of the entries, which is where the directory stops and the data begins:
// offsets 500, 200 and 900 give 200. Cutting the file there keeps the entries but none of their
// bytes. A directory without entries gives INT32_MAX.
std::uintmax_t DirectoryEnd(const fs::path& container) {
  const RESDATFILE opened(container.string());
  std::int32_t first = INT32_MAX;
  for (const FILEENTRY& entry : opened.Directory()) first = std::min(first, entry.offset);
  return static_cast<std::uintmax_t>(first);
}

// Every clock frame's bytes replaced in place by text: the entries stay, their bytes are no bitmaps any more.
void SpoilClockFrames(const fs::path& container) {
  const RESDATFILE opened(container.string());
  // Opened for reading and writing together, because writing alone would empty the file.
  std::fstream file(container, std::ios::in | std::ios::out | std::ios::binary);
  for (const FILEENTRY& entry : opened.Directory()) {
    if (entry.name.rfind("std\\clock_", 0) != 0) continue;
    file.seekp(entry.offset);
    // Exactly as many bytes as the entry holds, so the neighbouring entries stay untouched.
    file << std::string(static_cast<std::size_t>(entry.size), 'x');
  }
}

}  // namespace
// Lets Qt Test carry a Strike in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(Strike)

class ScreenFaults : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void faultMidTrainingLeavesBothTrainingsWhole_data();
  void faultMidTrainingLeavesBothTrainingsWhole();

 private:
  void Tick();
  int PlayTraining(int tasks, const std::function<void(int)>& afterTask);
  int CorrectColumn() const;

  // Made anew for every row, so damage done by one strike cannot reach the next row.
  std::unique_ptr<QTemporaryDir> dir_;
  fs::path container_;
  // The time the code under test sees, in days; it moves only through Tick().
  TDateTime now_ = 0.0;
  // The screen holds a raw pointer to the panel, so the panel is declared first and outlives it.
  std::unique_ptr<TOrlantaPanelForm> panel_;
  std::unique_ptr<TOrlantaMainForm> screen_;
};

// The folder, time, message handler and random seed are set before the forms are built, so that
// construction already runs under them. The container is a private copy because the strikes damage
// it.
void ScreenFaults::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  qputenv("APPDATA", dir_->path().toLocal8Bit());
  QDir(dir_->path()).mkpath("Mendrel/Talvero");
  container_ = fs::path(dir_->path().toStdString()) / "vmx_Orlanta.dat";
  fs::copy_file(ORLANTA_CONTAINER_PATH, container_);
  now_ = EncodeDateTime({2026, 12, 22, 10, 0, 0, 0});
  SetClock([this] { return now_; });
  // Answers every message at once, so no box can hold up the run.
  SetMessageHandler([](MsgKind, const std::string&, const std::string&, int) { return static_cast<int>(mbOK); });
  SeedRandom(99);
  Deliveries().clear();
  panel_ = std::make_unique<TOrlantaPanelForm>(nullptr);
  panel_->CkCzasReakcji->SetChecked(true);  // the bar shows its clock
  screen_ = std::make_unique<TOrlantaMainForm>(panel_.get(), nullptr, nullptr, container_.string());
  screen_->SetCallback(Deliver);
  QVERIFY(!screen_->LoadFailed());
}

// Tears down in reverse: the screen before the panel it points to, then the handlers, one of which
// captures this object, and the folder last.
void ScreenFaults::cleanup() {
  screen_.reset();
  panel_.reset();
  SetMessageHandler({});
  SetClock({});
  qunsetenv("APPDATA");
  dir_.reset();
}

void ScreenFaults::Tick() {
  // A day has 86400 seconds, so this is one second. The time moves first so that the timer handler
  // sees the new second.
  now_ += 1.0 / 86400.0;
  screen_->TimerSecTimer();
}

// Finds the right answer by comparing the captions on screen with the task's category. Without a
// match it returns 0, which a caller cannot tell from a match in the first column.
int ScreenFaults::CorrectColumn() const {
  const CCwiczenie& task = screen_->Engine().Cwiczenie();
  for (int k = 0; k < task.optionCount; ++k)
    if (SameAnswer(screen_->AnswerLabel(k)->Caption(), task.category)) return k;
  return 0;
}

// Answers the given number of tasks correctly, then breaks off; the clock is run down on the way.
int ScreenFaults::PlayTraining(int tasks, const std::function<void(int)>& afterTask) {
  screen_->show();
  int answered = 0;
  for (int task = 0; task < tasks && screen_->isVisible(); ++task) {
    // Waits at most 30 simulated seconds for the task to accept answers, so a stuck training ends
    // the loop instead of hanging the test.
    for (int wait = 0; wait < 30 && screen_->Engine().Cwiczenie().phase != kAnswering; ++wait) Tick();
    if (screen_->Engine().Cwiczenie().phase != kAnswering) break;
    Tick();
    for (int step = 0; step < 10; ++step) screen_->TimerOpoznienieTimer();
    screen_->SelectAnswer(2, CorrectColumn());
    screen_->ConfirmAnswer();
    ++answered;
    Tick();
    // Runs after the answer is confirmed, with the task number counted from zero.
    if (afterTask) afterTask(task);
  }
  // Lets the next task open before breaking off. That task is left unanswered, so it is not in the
  // returned count.
  for (int wait = 0; wait < 30 && screen_->Engine().Cwiczenie().phase != kAnswering; ++wait) Tick();
  screen_->FormKeyDown(vkEscape, {});
  screen_->FormKeyDown(vkEscape, {});
  return answered;
}

// Each row pairs a strike with the clock expected afterwards: damage to the log leaves its
// pictures, damage to the container leaves none.
void ScreenFaults::faultMidTrainingLeavesBothTrainingsWhole_data() {
  QTest::addColumn<Strike>("strike");
  QTest::addColumn<bool>("clockBlank");  // in the second training, whose bar opens the damaged container
  QTest::newRow("log folder removed") << Strike([](const fs::path&, const fs::path& log) {
    fs::remove_all(log.parent_path());
  }) << false;
  QTest::newRow("day's log on a full device") << Strike([](const fs::path&, const fs::path& log) {
    fs::remove(log);
    fs::create_symlink("/dev/full", log);
  }) << false;
  QTest::newRow("clock frames no bitmaps")
      << Strike([](const fs::path& c, const fs::path&) { SpoilClockFrames(c); }) << true;
  QTest::newRow("container deleted") << Strike([](const fs::path& c, const fs::path&) { fs::remove(c); }) << true;
  QTest::newRow("container truncated after its directory")
      << Strike([](const fs::path& c, const fs::path&) { fs::resize_file(c, DirectoryEnd(c)); }) << true;
  QTest::newRow("container truncated to nothing")
      << Strike([](const fs::path& c, const fs::path&) { fs::resize_file(c, 0); }) << true;
  QTest::newRow("container overwritten with zeros") << Strike([](const fs::path& c, const fs::path&) {
    // The size is read first so that the zeros cover the whole file and its length stays the same;
    // a check of the length alone would notice nothing.
    const std::uintmax_t size = fs::file_size(c);
    std::fstream(c, std::ios::in | std::ios::out | std::ios::binary) << std::string(size, '\0');
  }) << true;
}

void ScreenFaults::faultMidTrainingLeavesBothTrainingsWhole() {
  QFETCH(Strike, strike);
  QFETCH(bool, clockBlank);
  // Worked out once for both trainings: they start at 10:00 and take a few simulated minutes, so
  // the date cannot change on the way.
  const fs::path log = fs::path(LogBaseFolder()) / "Log" / "vmx_Orlanta" / (DateText(now_) + ".log");
  const int levels = screen_->Engine().LevelCount();

  const int first = PlayTraining(5, [&](int task) {
    // Task 1 is the second one, so two answers come before the strike and up to three after it.
    if (task == 1) strike(container_, log);
  });
  QVERIFY(!screen_->isVisible());
  QCOMPARE(Deliveries().size(), std::size_t(1));
  QCOMPARE(Deliveries()[0].Total, first);
  QCOMPARE(Deliveries()[0].Correct, first);
  // With two answers given before the strike, a third proves that the training went on after it.
  QVERIFY(first >= 3);

  const int second = PlayTraining(3, {});
  QVERIFY(!screen_->isVisible());
  QCOMPARE(Deliveries().size(), std::size_t(2));
  QCOMPARE(Deliveries()[1].Total, second);
  // Both records end with UsrBreak set, since PlayTraining leaves each training with Escape.
  for (const TRN_RESULTS& record : Deliveries()) {
    const std::string fault = trainingchecks::RecordFault(record, levels);
    QVERIFY2(fault.empty(), fault.c_str());
    QVERIFY(record.UsrBreak);
  }
  CClock* clock = screen_->Bar() ? screen_->Bar()->Clock() : nullptr;
  QVERIFY(clock);
  // Stays true only if no layer has a picture; a single loaded frame makes it false.
  bool blank = true;
  for (int layer = 0; layer < CClock::kLayers; ++layer) blank = blank && clock->Layer(layer)->Picture().isNull();
  QCOMPARE(blank, clockBlank);
  // A missing file or a device in the log's place counts as no fault, so the rows that strike the
  // log pass here too.
  const std::string logFault = trainingchecks::LogFault(log);
  QVERIFY2(logFault.empty(), logFault.c_str());
}

QTEST_MAIN(ScreenFaults)
#include "tst_ScreenFaults.moc"
