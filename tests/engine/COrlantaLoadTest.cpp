// Tests of the engine's construction and material loading: log lines, level counts handed to the panel, failures.
#include <sys/types.h>
#include <utime.h>

#include "EngineTestSupport.h"

namespace enginetest {
namespace {

// Builds small containers in the test folder, loads them through the engine and compares the log
// lines, the level and set counts and the limits passed to the fake panel. Engine() only
// constructs and attaches the panel, so a test decides itself whether LoadMaterial() runs. The log
// shows how far a load came: the failure line alone means that reading did not begin, a start line
// before it that it broke off on the way.
class LoadTest : public EngineEnvironment {
 protected:
  std::unique_ptr<COrlanta> Engine(const std::string& path) {
    auto engine = std::make_unique<COrlanta>(path);
    engine->SetSettingsPanel(&panel);
    return engine;
  }
  std::unique_ptr<COrlanta> EngineWithMaterial(std::string_view utf8) {
    return Engine(WriteContainer("vmx_Orlanta_Czytanie.txt", W(utf8)));
  }
  // The engines are locals of the tests, so this fixture member outlives them and the pointer they
  // hold.
  FakeSettingsPanel panel;
};

TEST_F(LoadTest, LoadingLogsStartAndEndAndHandsTheCountsToThePanel) {
  auto engine = EngineWithMaterial("POZIOM\n1. a, b, c – d, e, <b>f</b>, g\nPOZIOM\n1. a, b, c – d, e, <b>f</b>, g\n");
  ASSERT_TRUE(engine->LoadMaterial());
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{W("Rozpoczęcie ładowania zasobów."),
                                                     W("Ładowanie zasobów zakończone pomyślnie.")}));
  EXPECT_EQ(engine->LevelCount(), 2);
  EXPECT_EQ(engine->PartLevelCount(0), 2);
  EXPECT_EQ(engine->PartLevelCount(1), 0);
  EXPECT_EQ(panel.Maximum("UDPoziom"), 2);
  // One call per level read, with the running total 1 and then 2, and a last one that adds the
  // count of part 0.
  EXPECT_EQ(panel.levelLimits, (std::vector<std::vector<int>>{{1, 0, 0}, {2, 0, 0}, {2, 2, 0}}));
  EXPECT_EQ(engine->SetsInLevel(1), 1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(LoadTest, MissingMaterialOrContainerFails) {
  const std::string failed = W("Wystąpił błąd przy ładowaniu zasobów.");
  for (const std::string& path :
       {WriteContainer("inny.txt", "POZIOM\n"), (folder_ / "no_such_container.dat").string()}) {
    // Clears the log of the previous pass, so LogMessages() holds the lines of this engine alone.
    // It has to come before the construction, which already works on the log folder.
    std::filesystem::remove_all(folder_ / "Mendrel" / "Talvero" / "Log");
    auto engine = Engine(path);
    EXPECT_FALSE(engine->LoadMaterial()) << path;
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{failed})) << path;
    EXPECT_TRUE(panel.levelLimits.empty());
  }
}

TEST_F(LoadTest, MalformedNumberEndsTheLoadAndKeepsWhatWasRead) {
  auto engine = EngineWithMaterial("POZIOM\n1. a, b, c – d, e, <b>f</b>, g\nkot. a, b, c – d, e, <b>f</b>, g\n");
  EXPECT_FALSE(engine->LoadMaterial());
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{W("Rozpoczęcie ładowania zasobów."),
                                                     W("Wystąpił błąd przy ładowaniu zasobów.")}));
  // The level and the set read before the line starting with "kot." stay in place although the
  // load reports failure.
  EXPECT_EQ(engine->LevelCount(), 1);
  EXPECT_EQ(engine->SetsInLevel(0), 1);
  EXPECT_EQ(panel.Maximum("UDPoziom"), 0);  // the final counts are not handed over
}

TEST_F(LoadTest, EntryReachingBeyondTheContainerFails) {
  auto engine = Engine(WriteContainer("vmx_Orlanta_Czytanie.txt", "POZIOM\n", 100));
  EXPECT_FALSE(engine->LoadMaterial());
  EXPECT_EQ(LogMessages(), (std::vector<std::string>{W("Rozpoczęcie ładowania zasobów."),
                                                     W("Wystąpił błąd przy ładowaniu zasobów.")}));
  EXPECT_EQ(engine->LevelCount(), 0);
}

TEST_F(LoadTest, IncompleteSetIsReportedDuringLoading) {
  // Two words stand before the dash, where the other materials have three. Such a set is reported,
  // here number 5 as 105, but kept, and the load still succeeds.
  auto engine = EngineWithMaterial("POZIOM\n5. wróbel, kos – ssaki, ryby, <b>ptaki</b>, owady\n");
  ASSERT_TRUE(engine->LoadMaterial());
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, W("Niekompletny przykład - poziom: 1, numer: 105"));
  EXPECT_EQ(engine->SetsInLevel(0), 1);
}

TEST_F(LoadTest, ConstructionResetsEverythingAndPreparesTheLog) {
  const std::string folder = LogBaseFolder() + "/Log/vmx_Orlanta";
  std::filesystem::create_directories(folder);
  const std::string old = folder + "/2026-09-01.log";
  // The temporary stream closes at the end of this statement, so the file is written before
  // utime() sets its age; a later write would renew the modification time.
  std::ofstream(old) << "x";
  // Clock values count days, so the file looks 100 days old and construction deletes it.
  utimbuf times{ToTimeT(now_ - 100), ToTimeT(now_ - 100)};
  ASSERT_EQ(utime(old.c_str(), &times), 0);

  auto engine = Engine((folder_ / "none.dat").string());
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(engine->Container().Status(), -1);
  EXPECT_EQ(engine->AbsoluteLevel(), 1);
  const CCwiczenie& task = engine->Cwiczenie();
  EXPECT_EQ(task.number, -1);
  EXPECT_EQ(task.correctIndex, -1);
  EXPECT_EQ(task.setIndex, -1);
  EXPECT_EQ(task.cursorRow, 2);
  EXPECT_EQ(task.answerSlots, 4);
  EXPECT_EQ(task.taskStartTime, now_);
  // Starting values that real data replaces: the lowest level starts high at 100, and a shortest
  // reaction of 60 stands for none yet.
  EXPECT_EQ(engine->Results().LevelStart, 100);
  EXPECT_EQ(engine->Results().MinReaction, 60.0f);
  EXPECT_EQ(engine->Results().StartTime, now_);
  EXPECT_EQ(engine->StartTime(), now_);
  EXPECT_EQ(engine->LevelChangeCode(), 0);
}

struct AbsoluteCase {
  bool materialCw;
  int kategoria;
  int poziom;
  int pozMaterial;
  int expected;
};

TEST_F(LoadTest, AbsoluteLevelFollowsTheChosenMaterial) {
  auto engine = EngineWithMaterial("POZIOM\nPOZIOM\nPOZIOM\n");
  ASSERT_TRUE(engine->LoadMaterial());
  // Part 0 has three levels. Without MaterialCw the result is Poziom and Kategoria has no effect;
  // with it, part 0 gives PozMaterial 1 and part 1 gives 3 + 1 = 4.
  for (const AbsoluteCase& c : {AbsoluteCase{false, 0, 2, 0, 2}, AbsoluteCase{false, 1, 2, 0, 2},
                                AbsoluteCase{true, 0, 2, 1, 1}, AbsoluteCase{true, 1, 2, 1, 4}}) {
    CProperties& p = engine->Properties();
    p.MaterialCw = c.materialCw;
    p.Kategoria = c.kategoria;
    p.Poziom = c.poziom;
    p.PozMaterial = c.pozMaterial;
    EXPECT_EQ(engine->AbsoluteLevel(), c.expected) << c.materialCw << c.kategoria;
  }
}

}  // namespace
}  // namespace enginetest
