// Trainings over a container that goes bad: deleted, truncated or overwritten after the engine opened it, a directory
// running past the block the reader reads, and material lines beyond the reader's limits.
#include <algorithm>
#include <climits>

#include "../support/NamedPipes.h"
#include "ContainerBytes.h"
#include "EngineTraining.h"
#include "RecordingPictureTarget.h"

namespace faults {
namespace {

using ContainerFaults = TrainingEnvironment;
using testbytes::StoredFile;

const std::string kMaterialName = "vmx_Orlanta_Czytanie.txt";
const std::string kLoadFailed =
    "Wyst\xb9pi\xb3 b\xb3\xb9"
    "d przy \xb3"
    "adowaniu zasob\xf3w.";

std::string SetLine(int number) {
  return std::to_string(number) + ". kot, pies, ko\xf1 \x96 ryby, <b>ssaki</b>, ptaki, owady";
}

// Two levels of four sets, with an extra line after the first level.
std::string MaterialWith(const std::string& extraLine) {
  std::string text = "POZIOM\n";
  for (int n = 1; n <= 4; ++n) text += SetLine(n) + "\n";
  text += extraLine + "\nPOZIOM\n";
  for (int n = 1; n <= 4; ++n) text += SetLine(n) + "\n";
  return text;
}

struct ContainerSabotage {
  const char* name;
  std::function<void(const fs::path&, const RESDATFILE&)> strike;
  bool soundsStillPlay;  // an open file keeps its bytes when its name is removed
};

std::uintmax_t DirectoryEnd(const RESDATFILE& container) {
  std::int32_t first = INT32_MAX;
  for (const FILEENTRY& entry : container.Directory()) first = std::min(first, entry.offset);
  return static_cast<std::uintmax_t>(first);
}

const ContainerSabotage kSabotages[] = {
    {"deleted", [](const fs::path& p, const RESDATFILE&) { fs::remove(p); }, true},
    {"truncated after its directory",
     [](const fs::path& p, const RESDATFILE& c) { fs::resize_file(p, DirectoryEnd(c)); }, false},
    {"truncated to its count", [](const fs::path& p, const RESDATFILE&) { fs::resize_file(p, 4); }, false},
    {"truncated to nothing", [](const fs::path& p, const RESDATFILE&) { fs::resize_file(p, 0); }, false},
    {"overwritten with zeros",
     [](const fs::path& p, const RESDATFILE&) {
       const std::uintmax_t size = fs::file_size(p);
       std::fstream(p, std::ios::in | std::ios::out | std::ios::binary) << std::string(size, '\0');
     },
     false},
};

TEST_F(ContainerFaults, ContainerGoingBadMidTrainingLeavesTheTrainingAndItsRecordWhole) {
  for (const ContainerSabotage& sabotage : kSabotages) {
    SCOPED_TRACE(sabotage.name);
    fs::remove(containerPath_);
    fs::copy_file(ORLANTA_CONTAINER_PATH, containerPath_);
    Deliveries().clear();
    auto engine = StartEngine();
    ASSERT_TRUE(engine->LoadMaterial());

    const int answered = PlayTraining(*engine, 10, EveryThirdWrong, [&](int task) {
      if (task == 4) sabotage.strike(containerPath_, engine->Container());
    });
    const Delivery d = OnlyDelivery(engine->LevelCount());
    EXPECT_EQ(d.record.Total, answered);
    EXPECT_EQ(d.record.Correct, RightAnswers(EveryThirdWrong, answered));

    // The next training on the same screen, with the bar opening its own container afresh for its pictures.
    Deliveries().clear();
    PlayTraining(*engine, 5, AlwaysRight);
    EXPECT_EQ(OnlyDelivery(engine->LevelCount()).record.Total, 5);
    EXPECT_EQ(engine->Container().PlayWave("_ping_dobrze.wav", SND_ASYNC) != 0, sabotage.soundsStillPlay);
    RESDATFILE barContainer(containerPath_.string());
    RecordingPictureTarget icon;
    EXPECT_LE(barContainer.LoadPicture("std\\_g\xb3o\x9cnik.bmp", icon), 0);
  }
}

TEST_F(ContainerFaults, ContainerTruncatedBeforeTheMaterialIsReadDeliversAnEmptyTraining) {
  auto engine = StartEngine();
  fs::resize_file(containerPath_, fs::file_size(containerPath_) / 2);
  EXPECT_FALSE(engine->LoadMaterial());
  EXPECT_EQ(PlayTraining(*engine, 10, AlwaysRight), 0);
  const Delivery d = OnlyDelivery(0);
  EXPECT_EQ(d.record.Total, 0);
  EXPECT_EQ(d.record.Percent, 0.0);
}

// A named pipe where the container should be reads as a missing container: the engine never waits on it, nor keeps
// it open. The test holds the pipe open at both ends, so an open that would wait returns at once instead.
TEST_F(ContainerFaults, NamedPipeAsTheContainerIsAMissingOneAndTheTrainingStillRuns) {
  fs::remove(containerPath_);
  testfifo::HeldFifo pipe(containerPath_.string());
  ASSERT_TRUE(pipe.Made());
  auto engine = StartEngine();
  EXPECT_EQ(engine->Container().Status(), -1);
  EXPECT_FALSE(pipe.OpenElsewhere());
  EXPECT_FALSE(engine->LoadMaterial());
  std::ifstream log(LogFile(), std::ios::binary);
  const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logText.find(kLoadFailed), std::string::npos);

  EXPECT_EQ(PlayTraining(*engine, 10, AlwaysRight), 0);
  EXPECT_EQ(OnlyDelivery(0).record.Total, 0);
  RESDATFILE barContainer(containerPath_.string());
  RecordingPictureTarget icon;
  EXPECT_EQ(barContainer.LoadPicture("std\\_g\xb3o\x9cnik.bmp", icon), -1);
  EXPECT_FALSE(pipe.OpenElsewhere());
}

struct OverlongLine {
  const char* name;
  std::string line;
  bool loads;
};

TEST_F(ContainerFaults, MaterialLineBeyondTheLimitsEndsTheLoadAndTheTrainingStillRuns) {
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "s" + std::to_string(i) + " ";
  const OverlongLine cases[] = {
      {"9998 characters", SetLine(5) + std::string(9998 - SetLine(5).size(), ' '), true},
      {"9999 characters", SetLine(5) + std::string(9999 - SetLine(5).size(), ' '), false},
      {"a megabyte without a line feed", std::string(1 << 20, 'x'), false},
      {"a token of 26 characters", "5. " + std::string(26, 'k') + ", pies, ko\xf1 \x96 a, b, <b>c</b>, d", false},
      {"20 tokens after the number", "5. " + twenty, false},
      {"20 tokens without a number", twenty, false},
  };
  for (const OverlongLine& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(LogFile());
    Deliveries().clear();
    fs::remove(containerPath_);
    std::ofstream(containerPath_, std::ios::binary)
        << testbytes::ContainerBytes({StoredFile{kMaterialName, MaterialWith(c.line)}});
    auto engine = StartEngine();

    EXPECT_EQ(engine->LoadMaterial(), c.loads);
    EXPECT_EQ(engine->LevelCount(), c.loads ? 2 : 1);
    EXPECT_EQ(engine->SetsInLevel(0), c.loads ? 5 : 4);  // what was read before the line stays
    std::ifstream log(LogFile(), std::ios::binary);
    const std::string logText((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(logText.find(kLoadFailed) != std::string::npos, !c.loads);

    PlayTraining(*engine, 4, AlwaysRight);
    EXPECT_EQ(OnlyDelivery(engine->LevelCount()).record.Total, 4);
    EXPECT_TRUE(WellFormedLog(LogFile()));
  }
}

// Fillers enough for a directory of about 400 KiB, with the material entry first or last in the file.
std::vector<StoredFile> LongDirectory(bool materialFirst) {
  std::vector<StoredFile> files;
  const StoredFile material{kMaterialName, MaterialWith("")};
  if (materialFirst) files.push_back(material);
  for (int i = 0; i < 12000; ++i) files.push_back({"fill\\" + std::to_string(100000 + i) + ".txt", "x"});
  if (!materialFirst) files.push_back(material);
  return files;
}

// How many entries lie wholly inside the first 256 KiB.
std::size_t EntriesInsideTheBlock(const std::vector<StoredFile>& files) {
  std::size_t end = 4;
  std::size_t inside = 0;
  for (const StoredFile& file : files) {
    end += file.name.size() + 17;
    if (end > kDirectoryBlockSize) break;
    ++inside;
  }
  return inside;
}

TEST_F(ContainerFaults, DirectoryPastTheBlockEndsAtTheBlockAndTheTrainingStillRuns) {
  for (const bool materialFirst : {true, false}) {
    SCOPED_TRACE(materialFirst ? "material entry inside the block" : "material entry beyond the block");
    const std::vector<StoredFile> files = LongDirectory(materialFirst);
    const std::string bytes = testbytes::ContainerBytes(files);
    ASSERT_GT(bytes.size(), kDirectoryBlockSize + 100000);
    fs::remove(containerPath_);
    std::ofstream(containerPath_, std::ios::binary) << bytes;
    Deliveries().clear();
    auto engine = StartEngine();

    EXPECT_EQ(engine->Container().Directory().size(), EntriesInsideTheBlock(files));
    EXPECT_EQ(engine->LoadMaterial(), materialFirst);
    PlayTraining(*engine, 6, AlwaysRight);
    EXPECT_EQ(OnlyDelivery(engine->LevelCount()).record.Total, materialFirst ? 6 : 0);
  }
}

}  // namespace
}  // namespace faults
