// Trainings whose log cannot be written: the folder removed or replaced mid-training, the day's file unwritable,
// and no APPDATA at all. The training runs on and its record arrives.
#include <sys/stat.h>

#include "../support/NamedPipes.h"
#include "EngineTraining.h"

namespace faults {
namespace {

using LogFaults = TrainingEnvironment;

struct LogSabotage {
  const char* name;
  std::function<void(const fs::path& logFile)> strike;
};

// Root may write anywhere, so "unwritable" is made from things no process can write to.
const LogSabotage kSabotages[] = {
    {"log folder removed", [](const fs::path& file) { fs::remove_all(file.parent_path().parent_path()); }},
    {"source folder replaced by a file",
     [](const fs::path& file) {
       fs::remove_all(file.parent_path());
       std::ofstream(file.parent_path()) << "not a folder";
     }},
    {"day's file replaced by a folder",
     [](const fs::path& file) {
       fs::remove(file);
       fs::create_directory(file);
     }},
    {"day's file on a full device",
     [](const fs::path& file) {
       fs::remove(file);
       fs::create_symlink("/dev/full", file);
     }},
    {"day's file a dangling link into a missing folder",
     [](const fs::path& file) {
       fs::remove(file);
       fs::create_symlink("/nonexistent/orlanta/day.log", file);
     }},
};

TEST_F(LogFaults, LogLostMidTrainingLeavesTheTrainingAndItsRecordWhole) {
  for (const LogSabotage& sabotage : kSabotages) {
    SCOPED_TRACE(sabotage.name);
    fs::remove_all(folder_ / "Mendrel" / "Talvero" / "Log");
    Deliveries().clear();
    auto engine = StartEngine();
    ASSERT_TRUE(engine->LoadMaterial());
    const fs::path file = LogFile();
    ASSERT_TRUE(fs::exists(file));
    const std::uintmax_t sizeBefore = fs::file_size(file);

    const int answered = PlayTraining(*engine, 12, EveryThirdWrong, [&](int task) {
      if (task == 3) sabotage.strike(file);
    });

    const Delivery d = OnlyDelivery(engine->LevelCount());
    EXPECT_EQ(d.record.Total, answered);
    EXPECT_EQ(d.record.Correct, RightAnswers(EveryThirdWrong, answered));
    EXPECT_EQ(d.record.Percent, 99.0);
    // Nothing was written after the strike, and nothing grew in the log's place.
    const fs::file_status left = fs::symlink_status(file);
    if (fs::is_regular_file(left)) {
      EXPECT_EQ(fs::file_size(file), sizeBefore);
    } else if (fs::is_directory(left)) {
      EXPECT_TRUE(fs::is_empty(file));
    }
    EXPECT_FALSE(fs::exists("/nonexistent/orlanta"));
  }
}

// A named pipe as today's log drops every line: logging never waits for a reader, and writes nothing into it. The
// test holds the pipe open at both ends, so an open that would wait returns at once instead.
TEST_F(LogFaults, NamedPipeAsTodaysLogDropsEveryLineAndTheTrainingRunsOn) {
  auto engine = StartEngine();
  const fs::path file = LogFile();
  fs::remove(file);
  testfifo::HeldFifo pipe(file.string());
  ASSERT_TRUE(pipe.Made());
  EXPECT_TRUE(engine->LoadMaterial());
  const int answered = PlayTraining(*engine, 12, EveryThirdWrong);
  const Delivery d = OnlyDelivery(engine->LevelCount());
  EXPECT_EQ(d.record.Total, answered);
  EXPECT_EQ(d.record.Correct, RightAnswers(EveryThirdWrong, answered));
  EXPECT_EQ(pipe.Drain(), "");
  EXPECT_FALSE(pipe.OpenElsewhere());
}

TEST_F(LogFaults, LogFolderStaysGoneOnceRemoved) {
  auto engine = StartEngine();
  ASSERT_TRUE(engine->LoadMaterial());
  const fs::path file = LogFile();
  PlayTraining(*engine, 12, AlwaysRight, [&](int task) {
    if (task == 5) fs::remove_all(file.parent_path());
  });
  EXPECT_EQ(OnlyDelivery(engine->LevelCount()).record.Total, 12);
  EXPECT_FALSE(fs::exists(file.parent_path()));  // the log never makes its folder again mid-training
}

struct MissingAppData {
  const char* name;
  const char* appData;  // null: unset
  bool familyFolderExists;
};

// Without APPDATA the log goes below the state folder, and only when the family folder is there.
TEST_F(LogFaults, EmptyOrMissingAppDataStillTrainsAndLogsBelowTheStateFolder) {
  const MissingAppData cases[] = {
      {"APPDATA empty, family folder present", "", true},
      {"APPDATA unset, family folder present", nullptr, true},
      {"APPDATA empty, fresh account", "", false},
  };
  for (const MissingAppData& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path state = folder_ / "state";
    fs::remove_all(state);
    fs::create_directories(state);
    if (c.familyFolderExists) fs::create_directories(state / "Mendrel" / "Talvero");
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    if (c.appData)
      setenv("APPDATA", c.appData, 1);
    else
      unsetenv("APPDATA");
    Deliveries().clear();

    auto engine = StartEngine();
    const bool loaded = engine->LoadMaterial();
    PlayTraining(*engine, 6, AlwaysRight);
    unsetenv("XDG_STATE_HOME");

    EXPECT_TRUE(loaded);
    EXPECT_EQ(OnlyDelivery(engine->LevelCount()).record.Total, 6);
    const fs::path file = state / "Mendrel" / "Talvero" / "Log" / "vmx_Orlanta" / (DateText(now_) + ".log");
    EXPECT_EQ(fs::exists(file), c.familyFolderExists);
    EXPECT_TRUE(WellFormedLog(file));
    EXPECT_FALSE(fs::exists(fs::current_path() / "Log")) << "a log in the working folder";
  }
}

TEST_F(LogFaults, LogOfACompleteTrainingIsWellFormed) {
  auto engine = StartEngine();
  ASSERT_TRUE(engine->LoadMaterial());
  PlayTraining(*engine, 30, EveryThirdWrong);
  OnlyDelivery(engine->LevelCount());
  EXPECT_TRUE(WellFormedLog(LogFile()));
  EXPECT_GE(fs::file_size(LogFile()), 100u);
}

}  // namespace
}  // namespace faults
