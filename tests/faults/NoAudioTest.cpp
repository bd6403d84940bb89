// A training on a machine without audio: every sound is refused at once, and the training and its record are whole.
#include "EngineTraining.h"

namespace faults {
namespace {

class NoAudio : public TrainingEnvironment {
 protected:
  void SetUp() override {
    TrainingEnvironment::SetUp();
    feedbackFlags_ = SND_SYNC;  // as the screen plays its feedback; without a device nothing waits
  }
};

TEST_F(NoAudio, TrainingWithoutADeviceCompletesAndDeliversItsRecord) {
  auto engine = StartEngine();
  ASSERT_TRUE(engine->LoadMaterial());
  const int answered = PlayTraining(*engine, 24, EveryThirdWrong);
  const Delivery d = OnlyDelivery(engine->LevelCount());
  EXPECT_EQ(d.record.Total, answered);
  EXPECT_EQ(d.record.Correct, RightAnswers(EveryThirdWrong, answered));
  EXPECT_TRUE(WellFormedLog(LogFile()));
}

TEST_F(NoAudio, EverySoundOfTheContainerIsRefusedWithZero) {
  auto engine = StartEngine();
  for (const char* name : {kGreeting, kFeedbackSounds[0], kFeedbackSounds[1], "min\xb9\xb3 czas.wav"}) {
    EXPECT_EQ(engine->Container().PlayWave(name, SND_SYNC), 0) << name;
    EXPECT_EQ(engine->Container().PlayWave(name, SND_ASYNC), 0) << name;
  }
  EXPECT_EQ(engine->Container().PlayWave("no such sound.wav", SND_SYNC), -1);
}

}  // namespace
}  // namespace faults
