// Test doubles and helpers for the engine tests: a settings panel and screen, recorded messages, a fixed clock,
// a temporary log folder read back line by line, and a one-entry container written to a temporary file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "COrlanta.h"
#include "ContainerBytes.h"
#include "Cp1250.h"
#include "DateTime.h"
#include "Log.h"
#include "MessageBox.h"
#include "Random.h"

namespace enginetest {

// Texts are written in UTF-8 here and compared as the Windows-1250 bytes the engine uses.
inline std::string W(std::string_view utf8) {
  auto converted = Utf8ToCp1250(utf8);
  EXPECT_TRUE(converted.has_value()) << utf8;
  return converted.value_or(std::string{});
}

class FakeSettingsPanel : public ISettingsPanel {
 public:
  std::map<std::string, std::string> texts;
  std::set<std::string> checked;
  std::map<std::string, int> itemIndex;
  std::map<std::string, int> positions;
  std::map<std::string, int> maxima;
  std::set<std::string> extraControls;  // controls beyond the edits, boxes and combos named above
  std::vector<std::vector<int>> levelLimits;
  std::string snapshot;

  bool HasControl(const std::string& name) const override {
    return texts.count(name) || extraControls.count(name);
  }
  std::string Text(const std::string& editName) const override {
    auto it = texts.find(editName);
    return it == texts.end() ? std::string{} : it->second;
  }
  bool Checked(const std::string& buttonName) const override { return checked.count(buttonName) > 0; }
  int ItemIndex(const std::string& comboName) const override {
    auto it = itemIndex.find(comboName);
    return it == itemIndex.end() ? -1 : it->second;
  }
  void SetText(const std::string& editName, const std::string& text) override { texts[editName] = text; }
  void SetItemIndex(const std::string& comboName, int index) override { itemIndex[comboName] = index; }
  void SetPosition(const std::string& upDownName, int position) override { positions[upDownName] = position; }
  void SetMaximum(const std::string& upDownName, int maximum) override { maxima[upDownName] = maximum; }
  int Maximum(const std::string& upDownName) const override {
    auto it = maxima.find(upDownName);
    return it == maxima.end() ? 0 : it->second;
  }
  void SetLevelLimit(int total, int kategorie, int dodatkowe) override {
    levelLimits.push_back({total, kategorie, dodatkowe});
  }
  std::string SettingsSnapshot() const override { return snapshot; }

  // The panel as the settings form builds it.
  void SetInitialState() {
    texts = {{"EPoziom", "1"},       {"ECzasTreningu", "30"}, {"ECzasReakcji", "3"},    {"ELiczbaPoprawek", "2"},
             {"EPoziomWyzszy", "80"}, {"EPoziomNizszy", "60"}, {"EPoziomMaterial", "1"}};
    checked = {"CkCzasTreningu", "CkLiczbaPoprawek", "RBKategorie", "CkKlawiatura", "CkMysz",
               "CkInformacjaWzrokowa"};
    itemIndex = {{"CBSzybkosc", 1}, {"CBInfoPanel", 1}};
  }
};

class FakeTrainingScreen : public ITrainingScreen {
 public:
  int trainingEnds = 0;
  void ShowTrainingEnd() override { ++trainingEnds; }
};

struct RecordedMessage {
  MsgKind kind;
  std::string text;
};

// Everything an engine test needs around it: messages recorded, the clock fixed, the log in a fresh folder.
class EngineEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orlanta-engine-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::create_directories(folder_ / "Mendrel" / "Talvero");
    setenv("APPDATA", folder_.c_str(), 1);
    now_ = EncodeDateTime({2026, 12, 22, 10, 0, 0, 0});
    SetClock([this] { return now_; });
    SetMessageHandler([this](MsgKind kind, const std::string& text, const std::string&, int) {
      messages_.push_back({kind, text});
      return static_cast<int>(mbOK);
    });
    SeedRandom(12345);
  }

  void TearDown() override {
    SetMessageHandler({});
    SetClock({});
    unsetenv("APPDATA");
    std::filesystem::remove_all(folder_);
  }

  void AdvanceSeconds(double seconds) { now_ += seconds / 86400.0; }

  // The logged messages of today, without the time and " > " in front.
  std::vector<std::string> LogMessages() const {
    std::ifstream file(LogBaseFolder() + "/Log/vmx_Orlanta/" + DateText(now_) + ".log", std::ios::binary);
    std::vector<std::string> messages;
    for (std::string line; std::getline(file, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      const auto mark = line.find(" > ");
      messages.push_back(mark == std::string::npos ? line : line.substr(mark + 3));
    }
    return messages;
  }

  // A container holding one stored file under the given name; its entry may claim bytes beyond the file's end.
  std::string WriteContainer(const std::string& name, const std::string& bytes, int claimedBeyondEnd = 0) const {
    const auto offset = static_cast<std::int32_t>(4 + name.size() + 17);
    const auto claimed = static_cast<std::int32_t>(bytes.size()) + claimedBeyondEnd;
    const std::string data = testbytes::Le32(1) + testbytes::EntryBytes(name, offset, claimed, 1) + bytes;
    const std::string path = (folder_ / "vmx_Orlanta.dat").string();
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

  std::filesystem::path folder_;
  TDateTime now_ = 0.0;
  std::vector<RecordedMessage> messages_;
};

inline CWyniki Answer(bool correct, int seconds, int level = 2, int timedOut = 0, int corrections = 0) {
  CWyniki answer;
  answer.correct = correct;
  answer.reactionTime = seconds / 86400.0;
  answer.level = level;
  answer.timedOut = timedOut;
  answer.corrections = corrections;
  return answer;
}

}  // namespace enginetest
