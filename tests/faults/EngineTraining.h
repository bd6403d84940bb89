// Whole trainings through the engine as the exercise screen drives it, in a fresh folder with the shipped container,
// and the checks every delivered record and log file must pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "COrlanta.h"
#include "DateTime.h"
#include "EngineTestSupport.h"
#include "Log.h"
#include "MessageBox.h"
#include "Random.h"
#include "Sound.h"
#include "TrainingChecks.h"

namespace faults {

namespace fs = std::filesystem;

inline constexpr const char* kFeedbackSounds[] = {"_ping_dobrze.wav", "_ping_zle.wav"};
inline constexpr const char* kGreeting = "prosz\xea wybra\xe6 nazw\xea kategorii.wav";

// What the host's callback received: one record per call, with its settings text copied during the call.
struct Delivery {
  TRN_RESULTS record{};
  std::string props;
};

inline std::vector<Delivery>& Deliveries() {
  static std::vector<Delivery> deliveries;
  return deliveries;
}

inline void Deliver(TRN_RESULTS& results) { Deliveries().push_back({results, results.Props ? results.Props : ""}); }

inline ::testing::AssertionResult AsAssertion(const std::string& fault) {
  return fault.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << fault;
}
inline ::testing::AssertionResult WellFormedRecord(const TRN_RESULTS& r, int levelCount) {
  return AsAssertion(trainingchecks::RecordFault(r, levelCount));
}
inline ::testing::AssertionResult WellFormedLog(const fs::path& file) {
  return AsAssertion(trainingchecks::LogFault(file));
}

// A fresh folder holding a copy of the shipped container and the log base, the clock fixed, messages recorded.
class TrainingEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orlanta-faults-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::create_directories(folder_ / "Mendrel" / "Talvero");
    setenv("APPDATA", folder_.c_str(), 1);
    containerPath_ = folder_ / "vmx_Orlanta.dat";
    fs::copy_file(ORLANTA_CONTAINER_PATH, containerPath_);
    now_ = EncodeDateTime({2026, 12, 22, 10, 0, 0, 0});
    SetClock([this] { return now_; });
    SetMessageHandler([this](MsgKind, const std::string& text, const std::string&, int) {
      messages_.push_back(text);
      return static_cast<int>(mbOK);
    });
    SeedRandom(20261222);
    Deliveries().clear();
    panel_.SetInitialState();
  }

  void TearDown() override {
    StopSound();
    SetMessageHandler({});
    SetClock({});
    unsetenv("APPDATA");
    fs::remove_all(folder_);
  }

  void AdvanceSeconds(double seconds) { now_ += seconds / 86400.0; }

  std::unique_ptr<COrlanta> StartEngine() {
    auto engine = std::make_unique<COrlanta>(containerPath_.string());
    engine->SetSettingsPanel(&panel_);
    return engine;
  }

  fs::path LogFile() const { return fs::path(LogBaseFolder()) / "Log" / "vmx_Orlanta" / (DateText(now_) + ".log"); }

  // One training as the screen runs it: settings in, greeting, then per task a draw, an answer after a few seconds,
  // the feedback sound and the recorded result, until the tasks are done or the level adaptation ends it; then the
  // end of the training with the callback. betweenTasks runs after each answer, for a fault to strike mid-training.
  // The feedback is queued rather than awaited unless told: a synchronous sound holds the test for its playing time.
  int PlayTraining(COrlanta& engine, int tasks, const std::function<bool(int task)>& correct,
                   const std::function<void(int task)>& betweenTasks = {}) {
    engine.ResetResults();
    engine.SetHostValues(7, 9);
    engine.SetPropertiesFromForm();
    engine.ResetTraining();
    engine.Container().PlayWave(kGreeting, SND_ASYNC);
    int answered = 0;
    for (int task = 0; task < tasks && engine.LevelCount() > 0; ++task) {
      engine.NextTask(engine.AbsoluteLevel());
      if (engine.Cwiczenie().phase == 8) break;  // the level adaptation ended the training
      AdvanceSeconds(3);
      const bool right = correct(task);
      engine.Container().PlayWave(kFeedbackSounds[right ? 0 : 1], feedbackFlags_);
      CWyniki answer;
      answer.correct = right;
      answer.reactionTime = 3.0 / 86400.0;
      const CProperties& p = engine.Properties();
      answer.level = (p.MaterialCw ? p.PozMaterial : p.Poziom) + 1;
      engine.AppendAnswer(answer);
      ++answered;
      if (betweenTasks) betweenTasks(task);
    }
    engine.EndTraining(&Deliver, false);
    return answered;
  }

  // The one record the training delivered, checked; fails the test when there was not exactly one.
  Delivery OnlyDelivery(int levelCount) const {
    EXPECT_EQ(Deliveries().size(), 1u);
    if (Deliveries().size() != 1) return {};
    EXPECT_TRUE(WellFormedRecord(Deliveries()[0].record, levelCount));
    EXPECT_EQ(Deliveries()[0].record.HostValue1, 7);
    EXPECT_EQ(Deliveries()[0].record.HostValue2, 9);
    return Deliveries()[0];
  }

  fs::path folder_;
  fs::path containerPath_;
  TDateTime now_ = 0.0;
  std::vector<std::string> messages_;
  enginetest::FakeSettingsPanel panel_;
  unsigned feedbackFlags_ = SND_ASYNC;
};

inline bool AlwaysRight(int) { return true; }
inline bool EveryThirdWrong(int task) { return task % 3 != 2; }
inline int RightAnswers(bool (*correct)(int), int answered) {
  int right = 0;
  for (int task = 0; task < answered; ++task) right += correct(task) ? 1 : 0;
  return right;
}

}  // namespace faults
