// TOrlantaMainForm: the one-second phase machine, the clock run-down, the pause, Esc and the per-task record.
#include <QTimer>
#include <algorithm>

#include "ControlPanel.h"
#include "InfoPanel.h"
#include "ScreenColors.h"
#include "TAccessibleControl.h"
#include "TLabel.h"
#include "TOrlantaMainForm.h"
#include "TPanel.h"
#include "TShape.h"

using namespace screen_colors;
using namespace screen_rules;

namespace {

// Fifty steps of 0.02 take the clock from 1.0 to 0. At the 15 ms interval set in StartTimeOut the
// run-down lasts about 0.75 seconds.
constexpr double kFadeStep = 0.02;
constexpr int kFadeSteps = 50;

constexpr const char* kTimeOverSound = "min\xb9\xb3 czas.wav";
constexpr const char* kCorrectionSound = "prosz\xea poprawi\xe6.wav";
constexpr const char* kCorrectAnswerSound = "prawid\xb3owe wykonanie.wav";
constexpr const char* kTrainingTimeOverText = "MIN\xa5\xa3 CZAS TRENINGU";

TDateTime Minutes(int minutes) { return minutes * 60 * kSecond; }

}  // namespace

// Every phase but answering, confirming and the training time's end is time of the task not spent answering.
void TOrlantaMainForm::TimerSecTimer() {
  CCwiczenie& task = engine_.Cwiczenie();
  // The phase is tested before the switch can change it, so the tick that ends a phase still
  // counts towards that phase.
  if (AddsTaskPauseSecond(task.phase)) task.taskPauseTime += kSecond;
  switch (task.phase) {
    case kAnswering:
      AnsweringTick();
      break;
    case kPaused:
      // The second goes into the training's pause total as well as the task's, so a pause holds
      // back both the reaction deadline and the end of the training.
      engine_.AddPauseTime(kSecond);
      break;
    case kJudged:
      JudgedTick();
      break;
    case kBetweenTasks:
      if (CountDown()) EndBetweenTasks();
      break;
    case kConfirmed:
      ConfirmedTick();
      break;
    case kCorrectShown:
      if (CountDown()) EnterBetweenTasks({}, 0);
      break;
    case kTimeOut:
      TimeOutTick();
      break;
    case kTrainingEnd: {
      const bool ended = CountDown();
      if (bar_) bar_->ShowBarMessage(5);
      if (ended) {
        task.phase = kAnswering;
        CloseScreen();
      }
      break;
    }
    case kCorrection:
      CorrectionTick();
      break;
    case kCorrectPrompt:
      CorrectPromptTick();
      break;
    case kInstruction:
      InstructionTick();
      break;
    case kTrainingTimeOver: {
      const bool ended = CountDown();
      if (bar_) bar_->ShowBarMessage(5);
      if (ended) CloseScreen();
      break;
    }
    case kLevelMessage:
      // The task is recorded only after the message has run out. Its seconds have gone into
      // taskPauseTime by then, so they do not lengthen the reaction time.
      ShowCenter(false);
      if (CountDown()) {
        task.phase = kAnswering;
        ShowCenter(true);
        FinishTask();
      }
      break;
    default:
      break;
  }
}

// The value is decreased before the test, so a countdown of n ends on tick n + 1: from 2 it goes
// to 1, 0 and -1, ending on the third tick. A countdown of 0 ends on the next tick.
bool TOrlantaMainForm::CountDown() { return --engine_.Cwiczenie().countdown < 0; }

void TOrlantaMainForm::AnsweringTick() {
  CCwiczenie& task = engine_.Cwiczenie();
  const CProperties& p = engine_.Properties();
  const TDateTime now = Now();
  // Time not spent answering pushes the deadline back. With CzasReakcji 2 and 10 seconds in
  // taskPauseTime, the task times out once more than 130 seconds have passed since taskStartTime.
  const TDateTime deadline = task.taskStartTime + Minutes(p.CzasReakcji) + task.taskPauseTime;
  if (deadline < now) {
    task.timedOut = 1;
    StartTimeOut();
  }
  const int elapsed = SecondsOf(now - task.taskStartTime - task.taskPauseTime);
  // The clock shows the share of reaction time left: 30 seconds used out of 2 minutes gives 1 - 30
  // / 120 = 0.75.
  if (bar_) bar_->SetClockPosition(static_cast<float>(1.0 - elapsed / (p.CzasReakcji * 60.0)));
  UpdateStatusLabels(now);
}

void TOrlantaMainForm::UpdateStatusLabels(TDateTime now) {
  if (!bar_) return;
  const CProperties& p = engine_.Properties();
  const std::string level = std::to_string(LevelShown());
  const AnswerCounts counts = engine_.CountAnswers();
  const TDateTime worked = WorkTime(now);
  // Past the limit the display stays at zero instead of wrapping round to the previous day's hours.
  const TDateTime left = std::max(0.0, TrainingLimitShown(p.CzasTreningu) - worked);
  bar_->SetStatusText(2, TimeText(worked));
  bar_->SetStatusText(3, TimeText(left));
  bar_->SetStatusText(4, level);
  bar_->SetStatusText(5, std::to_string(counts.correct));
  bar_->SetStatusText(6, std::to_string(counts.incorrect));
  bar_->SetStatusText(7, level);
}

// The time the training has run without its pauses, earlier tasks' included, as the training-time end counts it;
// whole seconds, so that what is shown as worked and as left never loses a second between them.
TDateTime TOrlantaMainForm::WorkTime(TDateTime now) const {
  return HMSToTime(SecondsOf(now - engine_.StartTime() - engine_.PauseTime()));
}

void TOrlantaMainForm::ConfirmedTick() {
  if (CountDown()) JudgeAnswer();  // shows the result in the bar and plays its signal
}

void TOrlantaMainForm::JudgedTick() {
  CCwiczenie& task = engine_.Cwiczenie();
  if (!CountDown()) return;
  task.phase = kAnswering;
  if (task.answeredCorrectly) return EnterBetweenTasks({}, 0);
  ++task.correctionsUsed;
  // With LiczbaPoprawek 2, the first two wrong answers each lead to a correction and the third,
  // making the count 3, leads to the correct answer. With 0 the first wrong answer does so.
  if (task.correctionsUsed > engine_.Properties().LiczbaPoprawek) {
    task.phase = kCorrectPrompt;
    task.countdown = EntryCountdown(kCorrectPrompt, speed_);
    task.soundPending = true;
    return;
  }
  EnterCorrection();
}

// The same task is offered again; its reaction time counts anew from now.
void TOrlantaMainForm::EnterCorrection() {
  CCwiczenie& task = engine_.Cwiczenie();
  task.phase = kCorrection;
  task.countdown = EntryCountdown(kCorrection, speed_);
  task.soundPending = true;
  sDuzaRamka_->SetPenColor(kFrameYellow);
  sDuzaRamka_->show();
  ShowThreeButtons(false);
  if (bar_) bar_->ShowBarMessage(3);
  // The pause time already gathered is subtracted because the elapsed time subtracts it again.
  // With 40 seconds gathered, the start is set 40 seconds back and the elapsed time is 0. The
  // total itself is kept for the task's record, while the recorded reaction time covers just the
  // last attempt.
  task.taskStartTime = Now() - task.taskPauseTime;
  if (bar_) bar_->SetClockPosition(1.0f);
}

void TOrlantaMainForm::CorrectionTick() {
  CCwiczenie& task = engine_.Cwiczenie();
  const bool ended = CountDown();
  // The flag makes the sound play on the first tick of the phase and not on the later ones. It is
  // cleared even when sound is switched off.
  if (engine_.Properties().InformacjaSluchowa && task.soundPending) Play(kCorrectionSound, true);
  task.soundPending = false;
  if (!ended) return;
  for (TShape* frame : resultFrames_) frame->hide();
  if (bar_) bar_->ShowBarMessage(5);
  ShowThreeButtons(true);
  if (bar_) {
    bar_->ShowClock();
    bar_->RestoreBar(true);
  }
  task.phase = kAnswering;
  SelectAnswer(2, FirstVisibleAnswer());
}

void TOrlantaMainForm::TimeOutTick() {
  CCwiczenie& task = engine_.Cwiczenie();
  // The message and the sound belong to the ticks before the last one, so a countdown of 0 would
  // pass without either.
  if (!CountDown()) {
    if (bar_) bar_->ShowBarMessage(2);
    if (engine_.Properties().InformacjaSluchowa && task.soundPending) {
      Play(kTimeOverSound, true);
      task.soundPending = false;
    }
    return;
  }
  timerOpoznienie_->stop();
  // The timer is shared with the input delay, which lasts 200 ms. Left at 15 ms, its next use
  // would end far too early.
  timerOpoznienie_->setInterval(200);
  task.phase = kCorrectPrompt;
  task.countdown = EntryCountdown(kCorrectPrompt, speed_);
  task.soundPending = true;
}

void TOrlantaMainForm::CorrectPromptTick() {
  CCwiczenie& task = engine_.Cwiczenie();
  const bool ended = CountDown();
  if (engine_.Properties().InformacjaSluchowa && task.soundPending) Play(kCorrectAnswerSound, true);
  task.soundPending = false;
  // Both a time-out and a wrong answer with no corrections left arrive here, so the correct answer
  // is shown from one place.
  if (ended) ShowCorrectAnswer();
}

void TOrlantaMainForm::InstructionTick() {
  if (!CountDown()) return;
  engine_.Cwiczenie().phase = kAnswering;
  ShowCenter(true);
  if (bar_) bar_->RestoreBar(true);
  // No answer belongs to an instruction, so the next task is shown directly and FinishTask, which
  // would append a result, is not used.
  ShowNextTask();
}

void TOrlantaMainForm::StartTimeOut() {
  CCwiczenie& task = engine_.Cwiczenie();
  // The phase must be kTimeOut before the fast timer runs, because its handler stops the timer in
  // any other phase. The one-second countdown and the run-down then go on side by side.
  task.phase = kTimeOut;
  task.countdown = EntryCountdown(kTimeOut, speed_);
  task.soundPending = true;
  task.fadeStep = 0;
  fade_ = 1.0f;
  lInfo_->SetCaption({});
  timerOpoznienie_->setInterval(15);
  timerOpoznienie_->start();
  PlaceCursor(task.cursorRow, task.cursorColumn, false, kHiddenCursor);
  ShowThreeButtons(false);
}

void TOrlantaMainForm::TimerOpoznienieTimer() {
  CCwiczenie& task = engine_.Cwiczenie();
  // Outside a time-out the timer fires once and stops, which makes it a single delay. This also
  // ends a run-down cut short by a change of phase.
  if (task.phase != kTimeOut) return timerOpoznienie_->stop();
  ++task.fadeStep;
  if (task.fadeStep <= kFadeSteps) {
    fade_ = static_cast<float>(fade_ - kFadeStep);
    if (bar_) bar_->SetClockPosition(fade_);
    return;
  }
  // The 51st tick sets exactly zero, since fifty float subtractions may leave a small remainder.
  if (bar_) bar_->SetClockPosition(0.0f);
  timerOpoznienie_->stop();
}

void TOrlantaMainForm::EnterBetweenTasks(const std::string& text, int countdown) {
  if (bar_) bar_->ShowBarMessage(5);
  lInfo_->SetCaption(text);
  if (!text.empty()) controls_detail::AnnounceAlert(lInfo_);
  CCwiczenie& task = engine_.Cwiczenie();
  task.phase = kBetweenTasks;
  // This is integer division, so speed_ must not be 0 and fractions are dropped: a countdown of 5
  // at speed 2 becomes 2, which lasts three ticks.
  task.countdown = countdown / speed_;
  for (TShape* frame : resultFrames_) frame->hide();
  sDuzaRamka_->hide();
}

// Paused time is left out of the training time, as it is out of each task's reaction time.
void TOrlantaMainForm::EndBetweenTasks() {
  CCwiczenie& task = engine_.Cwiczenie();
  const CProperties& p = engine_.Properties();
  // The limit is checked between tasks, so a task under way is not cut off by it. A 30-minute
  // training with 2 minutes of pauses ends at the first check after 32 minutes. This test comes
  // first, so the end of the training takes precedence over a level message.
  if (Now() > engine_.StartTime() + Minutes(p.CzasTreningu) + engine_.PauseTime()) {
    task.countdown = EntryCountdown(kTrainingTimeOver, speed_);
    task.phase = kTrainingTimeOver;
    lInfo_->SetCaption(kTrainingTimeOverText);
    controls_detail::AnnounceAlert(lInfo_);
    ShowCenter(false);
    if (bar_) bar_->ShowBarMessage(5);
    trainingOver_ = true;
    return;
  }
  if (p.InformacjaZmianyPoziomu && engine_.LevelChangeCode() != 0) {
    ShowCenter(false);
    task.countdown = EntryCountdown(kLevelMessage, speed_);
    task.phase = kLevelMessage;
    lInfo_->SetTop(LevelMessageTop(height()));
    lInfo_->SetFontSize(MessageFontSize(width(), height()));
    lInfo_->SetCaption(engine_.LevelChangeMessage());
    controls_detail::AnnounceAlert(lInfo_);
    // Cleared once the caption is set, so the same change is not announced again after the next
    // task.
    engine_.ClearLevelChange();
    return;
  }
  task.phase = kAnswering;
  FinishTask();
}

void TOrlantaMainForm::FinishTask() {
  // The record is read from the current task, so it must be made before ShowNextTask moves on.
  RecordTaskResult();
  ShowNextTask();
}

void TOrlantaMainForm::RecordTaskResult() {
  const CCwiczenie& task = engine_.Cwiczenie();
  const CProperties& p = engine_.Properties();
  CWyniki result;
  result.pauses = task.pauses;
  // JudgedTick counts one past the limit when the last allowed correction fails, so the count is
  // capped: 3 with a limit of 2 is recorded as 2.
  result.corrections = std::min(task.correctionsUsed, p.LiczbaPoprawek);
  result.pauseTime = task.taskPauseTime;
  result.reactionTime = Now() - task.taskStartTime - task.taskPauseTime;
  result.correct = task.answeredCorrectly;
  result.timedOut = task.timedOut;
  result.level = LevelShown();
  engine_.AppendAnswer(result);
}

void TOrlantaMainForm::TogglePause() {
  CCwiczenie& task = engine_.Cwiczenie();
  if (task.phase == kAnswering) {
    // The level and time fields are adjusted in this local snapshot for the summary alone.
    TRN_RESULTS snapshot = engine_.ResultsSnapshot();
    snapshot.LevelStart = startingLevel_;
    // The current level is the one shown, also while the open block is still empty and its summary says 0.
    snapshot.LevelStop = LevelShown();
    snapshot.CzasPracy = WorkTime(Now());  // the summary shows the times the status panel shows
    if (summary_) {
      summary_->ShowSummary(
          {snapshot.StartTime, snapshot.CzasPracy, snapshot.LevelStart, snapshot.LevelStop, snapshot.Reserved,
           snapshot.Corrections, snapshot.Correct, snapshot.Incorrect, snapshot.TimeExp, snapshot.Total},
          TrainingLimitShown(engine_.Properties().CzasTreningu));
      summary_->raise();
    }
    ++task.pauses;
    task.savedPhase = kAnswering;
    task.phase = kPaused;
    ShowCenter(false);
    lInfo_->SetCaption("PAUZA");
    controls_detail::AnnounceAlert(lInfo_);
    if (bar_) bar_->ShowBarMessage(5);
  } else if (task.phase == kPaused) {
    if (summary_) summary_->hide();
    // No start time needs shifting on resume, because each paused second was added to the pause
    // totals as it passed. Calls in phases other than answering and paused do nothing.
    task.phase = task.savedPhase;
    ShowCenter(true);
    if (bar_) bar_->RestoreBar(false);
  }
}

void TOrlantaMainForm::BreakOff() {
  CCwiczenie& task = engine_.Cwiczenie();
  userBreak_ = 1;
  if (summary_) summary_->hide();
  // A second call during the closing message, or one after the training time has run out, closes
  // at once instead of starting another countdown.
  if (task.phase == kTrainingEnd || trainingOver_) return CloseScreen();
  ShowCenter(false);
  lInfo_->SetCaption("KONIEC TRENINGU");
  controls_detail::AnnounceAlert(lInfo_);
  if (bar_) bar_->ShowBarMessage(5);
  task.phase = kTrainingEnd;
  task.countdown = EntryCountdown(kTrainingEnd, speed_);
}
