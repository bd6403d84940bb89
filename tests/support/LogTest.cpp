// The daily log: folders under APPDATA and the XDG state folder, line bytes, message rewriting and the purge.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "DateTime.h"
#include "NamedPipes.h"
#include "Log.h"
#include "Paths.h"

namespace fs = std::filesystem;

namespace {

// Runs the log functions against a real temporary folder and reads back what lands on disk. The
// fixture points APPDATA at that folder and fixes the clock; the tests then prepare, write or
// purge and compare bytes, modes or existence. Environment and clock are shared by the whole
// process, so both are put back after each test. A line is kept only if the base folder exists and
// PrepareLogFolder has run for the source, hence MakeBaseAndPrepare at the start of most tests.
const std::string kSource = "vmx_Orlanta";

// Restores an environment variable on destruction. The value is copied because setenv may
// invalidate the pointer from getenv, and the optional tells a variable that was unset from one
// set to an empty text.
class SavedVariable {
 public:
  explicit SavedVariable(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) value_ = value;
  }
  ~SavedVariable() { value_ ? setenv(name_, value_->c_str(), 1) : unsetenv(name_); }

 private:
  // Not copied, so the name must outlive the object; the fixture passes literals.
  const char* name_;
  std::optional<std::string> value_;
};

class LogTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array.
    char pattern[] = "/tmp/support_log_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    setenv("APPDATA", root_.c_str(), 1);
    unsetenv("XDG_STATE_HOME");
    SetTime(2026, 12, 22, 9, 5, 7);
  }
  void TearDown() override {
    SetClock({});
    fs::remove_all(root_);
  }

  void SetTime(int year, int month, int day, int hour, int minute, int second) {
    const TDateTime now = EncodeDateTime({year, month, day, hour, minute, second, 0});
    // Captured by value: the time stands still until the next SetTime.
    SetClock([now] { return now; });
  }
  fs::path Base() const { return fs::path(root_) / "Mendrel" / "Talvero"; }
  fs::path SourceFolder() const { return Base() / "Log" / kSource; }
  void MakeBaseAndPrepare() {
    fs::create_directories(Base());
    PrepareLogFolder(kSource);
  }
  std::string LoggedText(const std::string& name = "2026-12-22.log") const {
    // Binary mode keeps CR and LF as written. A missing file gives an empty text, so comparing
    // with a non-empty one also proves the file exists.
    std::ifstream file(SourceFolder() / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  std::string root_;
  // Constructed before SetUp and destroyed after TearDown, so they hold the values from before the
  // fixture changed them.
  SavedVariable appData_{"APPDATA"}, stateHome_{"XDG_STATE_HOME"}, home_{"HOME"};
};

TEST_F(LogTest, BaseFolderFollowsAppDataThenTheStateFolderThenTheExecutable) {
  EXPECT_EQ(LogBaseFolder(), root_ + "/Mendrel/Talvero");
  // The longest length expected to be accepted; the table below has 1000 characters, which falls
  // through to the state folder.
  setenv("APPDATA", std::string(999, 'a').c_str(), 1);
  EXPECT_EQ(LogBaseFolder(), std::string(999, 'a') + "/Mendrel/Talvero");

  setenv("XDG_STATE_HOME", "/xdg/state", 1);
  setenv("HOME", "/home/ola", 1);
  const std::pair<std::optional<std::string>, std::string> fallbacks[] = {
      {std::nullopt, "/xdg/state/Mendrel/Talvero"},
      {"", "/xdg/state/Mendrel/Talvero"},
      {std::string(1000, 'a'), "/xdg/state/Mendrel/Talvero"},  // too long for the buffer: counts as absent
  };
  for (const auto& [appData, expected] : fallbacks) {
    appData ? setenv("APPDATA", appData->c_str(), 1) : unsetenv("APPDATA");
    EXPECT_EQ(LogBaseFolder(), expected);
  }
  // A relative XDG_STATE_HOME counts as absent, so the default under HOME applies, just as when it
  // is unset.
  setenv("XDG_STATE_HOME", "relative/state", 1);
  EXPECT_EQ(LogBaseFolder(), "/home/ola/.local/state/Mendrel/Talvero");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(LogBaseFolder(), "/home/ola/.local/state/Mendrel/Talvero");
  unsetenv("HOME");
  EXPECT_EQ(LogBaseFolder(), HostExecutableFolder());
  EXPECT_FALSE(LogBaseFolder().empty());
}

TEST_F(LogTest, WritesOneFilePerDayWithCrLfLines) {
  MakeBaseAndPrepare();
  WriteLog(kSource, "Start");
  SetTime(2026, 12, 22, 23, 59, 59);
  WriteLog(kSource, "Koniec");
  // One second after the previous line, but past midnight, so a second file is expected.
  SetTime(2026, 12, 23, 0, 0, 0);
  WriteLog(kSource, "Nowy dzie\xf1");
  EXPECT_EQ(LoggedText(), "09:05:07 > Start\r\n23:59:59 > Koniec\r\n");
  EXPECT_EQ(LoggedText("2026-12-23.log"), "00:00:00 > Nowy dzie\xf1\r\n");
}

TEST_F(LogTest, RewritesTheMessageBeforeWriting) {
  MakeBaseAndPrepare();
  // Exactly one space goes after each semicolon, so two become one, and "Orlanta" goes in whatever
  // case: "; ORLANTAEPoziom=2" becomes ";EPoziom=2". A bare LF becomes CR LF. The literals with
  // \xea are split because the following "c" would be read as another hex digit.
  const std::pair<std::string, std::string> cases[] = {
      {"Poziom=3; CzasTreningu=10; ", "Poziom=3;CzasTreningu=10;"},
      {"a=1;b=2", "a=1;b=2"},
      {"a=1;  b=2", "a=1; b=2"},
      {"OrlantaCkDzwiek=1; ORLANTAEPoziom=2; orlantaUD=3;", "CkDzwiek=1;EPoziom=2;UD=3;"},
      {"Zamkni\xea" "cie: vmx_Orlanta oRlAnTa", "Zamkni\xea" "cie: vmx_ "},
      {"Orlant Orl anta", "Orlant Orl anta"},
      {"line one\nline two", "line one\r\nline two"},
  };
  std::string expected;
  for (const auto& [message, logged] : cases) {
    WriteLog(kSource, message);
    expected += "09:05:07 > " + logged + "\r\n";
  }
  EXPECT_EQ(LoggedText(), expected);
}

// Something other than a regular file in the place of today's file: the line is dropped and nothing waits for a
// partner. The reading partner of the pipe lets a writer that waited go on, so the test fails rather than hangs.
TEST_F(LogTest, DropsTheLineWhenTodaysFileIsNoRegularFile) {
  MakeBaseAndPrepare();
  const fs::path day = SourceFolder() / "2026-12-22.log";
  {
    // The inner block matters: the partner's destructor unlinks the pipe, which frees the path for
    // the directory made next.
    testfifo::FifoPartner pipe(day.string(), testfifo::FifoPartner::Side::Reader);
    ASSERT_TRUE(pipe.Made());
    WriteLog(kSource, "Start");
    WriteLog(kSource, "Koniec");
    EXPECT_EQ(pipe.Received(), "");
  }
  fs::create_directory(day);
  WriteLog(kSource, "Start");
  EXPECT_TRUE(fs::is_empty(day));
  fs::remove(day);
  // No new PrepareLogFolder here: earlier dropped lines must not stop later ones.
  WriteLog(kSource, "Znowu plik");
  EXPECT_EQ(LoggedText(), "09:05:07 > Znowu plik\r\n");
}

TEST_F(LogTest, AShortSourceRemovesNothing) {
  fs::create_directories(Base());
  PrepareLogFolder("vmx_");
  WriteLog("vmx_", "vmx_ stays; whole");
  std::ifstream file(Base() / "Log" / "vmx_" / "2026-12-22.log", std::ios::binary);
  std::string line;
  std::getline(file, line);
  // The source has nothing after "vmx_", so only the space after the semicolon goes. getline
  // strips the LF and leaves the CR.
  EXPECT_EQ(line, "09:05:07 > vmx_ stays;whole\r");
}

TEST_F(LogTest, PreparesOnlyTheLogRootAndTheSourceFolder) {
  PrepareLogFolder(kSource);
  WriteLog(kSource, "lost");
  EXPECT_FALSE(fs::exists(Base()));

  fs::create_directories(Base());
  WriteLog(kSource, "lost too");  // the source folder does not exist yet
  EXPECT_FALSE(fs::exists(Base() / "Log"));
  PrepareLogFolder(kSource);
  PrepareLogFolder(kSource);
  EXPECT_TRUE(fs::is_directory(SourceFolder()));
  WriteLog(kSource, "kept");
  EXPECT_EQ(LoggedText(), "09:05:07 > kept\r\n");
}

TEST_F(LogTest, FoldersAndFilesAreTheOwnersOnly) {
  // A stricter umask such as 077 would hide group and other bits the code had asked for; 022 lets
  // their read bits show.
  const mode_t saved = umask(022);
  MakeBaseAndPrepare();
  WriteLog(kSource, "prywatne");
  umask(saved);
  const auto mode = [](const fs::path& path) {
    struct stat info {};
    // A failed stat yields 07777, which equals none of the expected modes.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 07777u;
  };
  EXPECT_EQ(mode(Base() / "Log"), 0700u);
  EXPECT_EQ(mode(SourceFolder()), 0700u);
  EXPECT_EQ(mode(SourceFolder() / "2026-12-22.log"), 0600u);
}

TEST_F(LogTest, FollowsTheStateFolderWithoutAppData) {
  unsetenv("APPDATA");
  setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
  const fs::path base = fs::path(root_) / "state" / "Mendrel" / "Talvero";
  fs::create_directories(base);
  PrepareLogFolder(kSource);
  WriteLog(kSource, "stan");
  std::ifstream file(base / "Log" / kSource / "2026-12-22.log", std::ios::binary);
  std::string line;
  std::getline(file, line);
  EXPECT_EQ(line, "09:05:07 > stan\r");
}

TEST_F(LogTest, SourceNamesCannotLeadOutOfTheLogRoot) {
  MakeBaseAndPrepare();
  // Taken as paths, these would reach the places checked below: "../vmx_escape" leaves the log
  // root, "a/b" makes a nested folder, and the empty name and "." put the day's file straight into
  // Log.
  for (const char* source : {"", ".", "..", "../vmx_escape", "a/b"}) {
    PrepareLogFolder(source);
    WriteLog(source, "x");
    PurgeOldLogs(source);
  }
  EXPECT_FALSE(fs::exists(Base() / "vmx_escape"));
  EXPECT_FALSE(fs::exists(Base() / "Log" / "a"));
  EXPECT_FALSE(fs::exists(Base() / "Log" / "2026-12-22.log"));
}

class PurgeTest : public LogTest {
 protected:
  // A file (or folder) last modified the given number of days before today's midnight, plus a time of day.
  void Touch(const std::string& name, int daysAgo, int secondsIntoDay, bool folder = false) {
    const fs::path path = SourceFolder() / name;
    if (folder) {
      fs::create_directory(path);
    } else {
      std::ofstream(path) << "x";
    }
    // TDateTime counts days, so floor gives midnight. With the clock at 22 December, 93 days and
    // 86399 seconds give 20 September, 23:59:59.
    const TDateTime when = std::floor(Now()) - daysAgo + secondsIntoDay / 86400.0;
    // Set after the file is written, since writing would renew the modification time; the second
    // entry is that time.
    const timespec times[2] = {{ToTimeT(when), 0}, {ToTimeT(when), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
};

TEST_F(PurgeTest, DeletesLogFilesOlderThan92DaysByModificationTime) {
  MakeBaseAndPrepare();
  struct Case {
    const char* name;
    int daysAgo, secondsIntoDay;
    bool folder, survives;
  };
  // The limit goes by calendar day, not by elapsed hours: "93-late.log" is 92 days 9:05:08 old and
  // goes, while "92-midnight.log", one second younger, stays. The extension matches in either
  // case; hidden files and folders stay.
  const Case cases[] = {
      {"93-late.log", 93, 86399, false, false},  {"93-early.log", 93, 0, false, false},
      {"400.log", 400, 43200, false, false},     {"UPPER.LOG", 100, 0, false, false},
      {"92-midnight.log", 92, 0, false, true},   {"92-late.log", 92, 86399, false, true},
      {"today.log", 0, 100, false, true},        {"old.txt", 200, 0, false, true},
      {"old.log.bak", 200, 0, false, true},      {".hidden.log", 200, 0, false, true},
      {"folder.log", 200, 0, true, true},
  };
  for (const auto& c : cases) Touch(c.name, c.daysAgo, c.secondsIntoDay, c.folder);
  PurgeOldLogs(kSource);
  for (const auto& c : cases) EXPECT_EQ(fs::exists(SourceFolder() / c.name), c.survives) << c.name;
}

TEST_F(PurgeTest, AMissingFolderIsSilent) {
  PurgeOldLogs(kSource);
  EXPECT_FALSE(fs::exists(Base()));
}

}  // namespace
