// Soak: 300 whole trainings through the real settings panel, the exercise screen and the engine, offscreen, each with
// random settings and a random stream of keys, clicks, bar buttons, pauses, skips and breaks, the clock replaced and
// the timer handlers called directly; every delivered record and the log are checked after each training.
// ORLANTA_SOAK_SEED=<n> replays one run; ORLANTA_SOAK_TRAININGS=<n> changes how many trainings it plays.
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ContainerBytes.h"
#include "ControlPanel.h"
#include "DateTime.h"
#include "Log.h"
#include "MessageBox.h"
#include "Random.h"
#include "ScreenRules.h"
#include "StrToInt.h"
#include "TCleverLabel.h"
#include "TOrlantaMainForm.h"
#include "TOrlantaPanelForm.h"
#include "TPanel.h"
#include "TRadioButton.h"
#include "TrainingChecks.h"

using namespace screen_rules;

namespace {

constexpr int kDefaultTrainings = 300;
constexpr int kTrainingsPerScreen = 60;  // the screen is made anew now and then, as a host restart would
constexpr int kMostEventsPerTraining = 1500;

struct Delivery {
  TRN_RESULTS record{};
  std::string props;
};
std::vector<Delivery>& Deliveries() {
  static std::vector<Delivery> deliveries;
  return deliveries;
}
void Deliver(TRN_RESULTS& results) { Deliveries().push_back({results, results.Props ? results.Props : ""}); }

// Five short levels of three sets, one of them with only three answers, so that levels are evaluated and moved often
// and the adaptation ends trainings at either end.
std::string ShortLevelsMaterial() {
  const char* sets[] = {
      "%d. kot, pies, ko\xf1 \x96 ryby, <b>ssaki</b>, ptaki, owady $M",
      "%d. r\xf3\xbf"
      "a, tulipan, stokrotka \x96 <b>kwiaty</b>, meble, napoje, owoce",
      "%d. talerz, kubek, miska \x96 kolory, <b>naczynia</b>, pojazdy",
  };
  std::string text;
  for (int level = 0; level < 5; ++level) {
    text += "POZIOM\r\n";
    for (int set = 0; set < 3; ++set) {
      char line[160];
      std::snprintf(line, sizeof line, sets[set], set + 1);
      text += std::string(line) + "\r\n";
    }
  }
  return text;
}

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoul(text, nullptr, 10) : fallback;
}

// Random choices of one run, all from one seed.
class Dice {
 public:
  explicit Dice(unsigned seed) : engine_(seed) {}
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(engine_); }

 private:
  std::mt19937 engine_;
};

// Types a number into an edit as a user does, through the panel's entry check.
void TypeNumber(TEdit* edit, int value) {
  edit->OnEnter(edit);
  edit->SetText(std::to_string(value));
  edit->OnExit(edit);
}

void SetBox(TCheckBox* box, bool on) {
  if (box->isEnabled() && box->Checked() != on) box->SetChecked(on);
}

// Random settings within what the panel offers; now and then an edit holds a text that is no number, as when it
// is set by other means than typing.
void RandomSettings(TOrlantaPanelForm& panel, Dice& dice, int levelCount) {
  panel.CBSzybkosc->SetItemIndex(dice.Between(0, 2));
  panel.CBInfoPanel->SetItemIndex(dice.Between(0, 2));
  SetBox(panel.CkCzasReakcji, dice.Chance(0.7));
  TypeNumber(panel.ECzasReakcji, dice.Between(1, 5));
  SetBox(panel.CkLiczbaPoprawek, dice.Chance(0.7));
  TypeNumber(panel.ELiczbaPoprawek, dice.Between(0, 3));
  TypeNumber(panel.ECzasTreningu, dice.Chance(0.3) ? 5 : dice.Between(5, 60));
  const int lower = dice.Between(0, 85);
  TypeNumber(panel.EPoziomNizszy, lower);
  TypeNumber(panel.EPoziomWyzszy, dice.Between(lower + 15, 100));
  TypeNumber(panel.EPoziom, dice.Between(1, levelCount));
  SetBox(panel.CkPoziomMaterial, dice.Chance(0.2));
  if (panel.RBDodatkowy->isEnabled() && dice.Chance(0.5)) panel.RBDodatkowy->SetChecked(true);
  if (panel.RBKategorie->isEnabled() && dice.Chance(0.5)) panel.RBKategorie->SetChecked(true);
  if (panel.EPoziomMaterial->isEnabled()) TypeNumber(panel.EPoziomMaterial, dice.Between(1, levelCount));
  for (TCheckBox* box :
       {panel.CkKlawiatura.data(), panel.CkPanel.data(), panel.CkMysz.data(), panel.CkEkran.data(),
        panel.CkInformacjaWzrokowa.data(), panel.CkInformacjaSluchowa.data(), panel.CkInformacjaZmianyPoziomu.data()})
    SetBox(box, dice.Chance(0.5));
  if (dice.Chance(0.03)) panel.ECzasTreningu->SetText("1:30");
}

}  // namespace

class Soak : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void wholeTrainings();

 private:
  void NewScreen(bool shortLevels);
  void PlayOneTraining(int index);
  void RandomEvent(bool& escPressed);
  void Tick(double seconds);
  QString Where(int index) const;

  QTemporaryDir dir_;
  std::string shippedPath_;
  std::string shortLevelsPath_;
  TDateTime now_ = 0.0;
  unsigned seed_ = 0;
  std::unique_ptr<Dice> dice_;
  std::unique_ptr<TOrlantaPanelForm> panel_;
  std::unique_ptr<TOrlantaMainForm> screen_;
  int levelCount_ = 0;
  int messages_ = 0;
};

void Soak::initTestCase() {
  seed_ = static_cast<unsigned>(EnvironmentNumber("ORLANTA_SOAK_SEED", 20261222));
  dice_ = std::make_unique<Dice>(seed_);
  SeedRandom(seed_);
  qputenv("APPDATA", dir_.path().toLocal8Bit());
  QDir(dir_.path()).mkpath("Mendrel/Talvero");
  shippedPath_ = dir_.filePath("vmx_Orlanta.dat").toStdString();
  std::filesystem::copy_file(ORLANTA_CONTAINER_PATH, shippedPath_);
  shortLevelsPath_ = dir_.filePath("short.dat").toStdString();
  std::ofstream(shortLevelsPath_, std::ios::binary)
      << testbytes::ContainerBytes({{"vmx_Orlanta_Czytanie.txt", ShortLevelsMaterial()}});
  now_ = EncodeDateTime({2026, 12, 22, 8, 0, 0, 0});
  SetClock([this] { return now_; });
  SetMessageHandler([this](MsgKind, const std::string&, const std::string&, int buttons) {
    ++messages_;
    return buttons & mbOK ? static_cast<int>(mbOK) : static_cast<int>(mbCancel);
  });
  // The pace dialog closes as soon as it is shown, sometimes after a change of pace.
  ControlPanel::SetDialogRunner([this](TForm& dialog) {
    const QList<TRadioButton*> paces = dialog.findChildren<TRadioButton*>();
    if (!paces.isEmpty() && dice_->Chance(0.5))
      paces[dice_->Between(0, static_cast<int>(paces.size()) - 1)]->SetChecked(true);
  });
  panel_ = std::make_unique<TOrlantaPanelForm>(nullptr);
}

void Soak::cleanupTestCase() {
  screen_.reset();
  panel_.reset();
  ControlPanel::SetDialogRunner({});
  SetMessageHandler({});
  SetClock({});
  qunsetenv("APPDATA");
}

// The shipped container and the short levels take turns, each screen on one of them.
void Soak::NewScreen(bool shortLevels) {
  screen_.reset();
  screen_ =
      std::make_unique<TOrlantaMainForm>(panel_.get(), nullptr, nullptr, shortLevels ? shortLevelsPath_ : shippedPath_);
  screen_->SetCallback(Deliver);
  QVERIFY(!screen_->LoadFailed());
  levelCount_ = screen_->Engine().LevelCount();
  QVERIFY(levelCount_ > 0);
}

QString Soak::Where(int index) const {
  return QString("training %1 of seed %2 (ORLANTA_SOAK_SEED=%2 replays it)").arg(index).arg(seed_);
}

void Soak::Tick(double seconds) {
  now_ += seconds / 86400.0;
  screen_->TimerSecTimer();
}

// One event of the stream a patient and a therapist make; the weights favour the timer so that phases run on.
void Soak::RandomEvent(bool& escPressed) {
  TOrlantaMainForm& s = *screen_;
  const int roll = dice_->Between(0, 999);
  if (roll < 10) {  // the patient sits still for a while: reaction and training time run out
    for (int quiet = dice_->Between(20, 90); quiet > 0 && s.isVisible(); --quiet) Tick(1.0);
    return;
  }
  if (roll < 360) return Tick(1.0);
  if (roll < 440) {
    now_ += 0.015 / 86400.0;
    return s.TimerOpoznienieTimer();
  }
  if (roll < 560) return s.ShapeMouseDown(dice_->Between(0, 3));
  if (roll < 640) return s.PanelClick(s.AnswerPanel(dice_->Between(0, 3)));
  if (roll < 670) return s.LabelMouseDown(s.AnswerLabel(dice_->Between(0, 3)));
  if (roll < 680) return s.PanelClick(s.PanelGrupa());
  if (roll < 760) return s.PTakClick();
  if (roll < 780) return s.PNieClick();
  if (roll < 795) return s.sbKoniecClick();
  if (roll < 999) {
    static const int keys[] = {vkReturn, vkG, vkSpace, vkLeft,  vkRight, vkUp,       vkDown,
                               vkTab,    vkT, vkN,     vkPause, vkAdd,   vkMultiply, vkDivide};
    const int key = keys[dice_->Between(0, std::size(keys) - 1)];
    const bool keypad = key == vkAdd || key == vkMultiply || key == vkDivide;
    const Qt::KeyboardModifiers shift = (keypad ? Qt::KeypadModifier : Qt::NoModifier) |
                                        (key == vkDivide && dice_->Chance(0.2) ? Qt::ControlModifier : Qt::NoModifier);
    s.FormKeyDown(key, shift);
    return s.FormKeyUp(key, shift);
  }
  escPressed = true;
  s.FormKeyDown(vkEscape, {});
}

void Soak::PlayOneTraining(int index) {
  RandomSettings(*panel_, *dice_, levelCount_);
  const std::size_t deliveredBefore = Deliveries().size();
  bool escPressed = false;
  screen_->show();
  const int events = dice_->Between(20, dice_->Chance(0.2) ? 4 * kMostEventsPerTraining : kMostEventsPerTraining);
  for (int i = 0; i < events && screen_->isVisible(); ++i) RandomEvent(escPressed);
  // A training still running is broken off, as a therapist does; it then ends within its countdown.
  for (int i = 0; i < 40 && screen_->isVisible(); ++i) {
    if (i % 10 == 0) {
      escPressed = true;
      screen_->FormKeyDown(vkEscape, {});
    }
    Tick(1.0);
  }
  QVERIFY2(!screen_->isVisible(), qPrintable(Where(index) + ": the screen did not close"));
  QVERIFY2(Deliveries().size() == deliveredBefore + 1, qPrintable(Where(index) + ": not exactly one record"));

  const Delivery& d = Deliveries().back();
  const std::string fault = trainingchecks::RecordFault(d.record, levelCount_);
  QVERIFY2(fault.empty(), qPrintable(Where(index) + ": " + QString::fromStdString(fault)));
  QVERIFY2(d.record.UsrBreak == escPressed, qPrintable(Where(index) + ": UsrBreak"));
  QVERIFY2(d.props.rfind("Orlanta", 0) == 0, qPrintable(Where(index) + ": no settings snapshot"));
  const std::string log = LogBaseFolder() + "/Log/vmx_Orlanta/" + DateText(now_) + ".log";
  const std::string logFault = trainingchecks::LogFault(log);
  QVERIFY2(logFault.empty(), qPrintable(Where(index) + ": " + QString::fromStdString(logFault)));
  now_ += 60.0 / 86400.0;  // a minute between trainings
}

void Soak::wholeTrainings() {
  const int trainings = static_cast<int>(EnvironmentNumber("ORLANTA_SOAK_TRAININGS", kDefaultTrainings));
  for (int index = 0; index < trainings; ++index) {
    if (index % kTrainingsPerScreen == 0) NewScreen(index / kTrainingsPerScreen % 2 == 1);
    PlayOneTraining(index);
    if (QTest::currentTestFailed()) return;
  }
  QCOMPARE(static_cast<int>(Deliveries().size()), trainings);
  int answers = 0, broken = 0, timeOuts = 0, counted = 0, moved = 0;
  for (const Delivery& d : Deliveries()) {
    moved += d.record.Total > 0 && d.record.LevelStart != d.record.LevelStop ? 1 : 0;
    answers += d.record.Total;
    broken += d.record.UsrBreak ? 1 : 0;
    timeOuts += d.record.TimeExp;
    counted += d.record.Percent == 99.0 ? 1 : 0;
  }
  qInfo(
      "seed %u: %d trainings, %d answers (%d timed out), %d broken off, %d counted, %d with a level change, "
      "%d messages",
      seed_, trainings, answers, timeOuts, broken, counted, moved, messages_);
}

QTEST_MAIN(Soak)
#include "tst_Soak.moc"
