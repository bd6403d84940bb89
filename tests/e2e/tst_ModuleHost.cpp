// Whole trainings through the module's real exports, driven in real time by a test host that loads it with dlopen.
#include <sys/stat.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "ModuleHost.h"

namespace {

using e2e::LoadedModule;

// One level of three sets. Every option of a set is its category, so whichever answer the cursor starts on is right
// and the host can answer without reading the screen.
const std::string kOneLevelOfThreeSets =
    "POZIOM\n"
    "1. jab\xb3ko, gruszka, \x9cliwka \x96 owoce, owoce, <b>owoce</b>, owoce\n"
    "2. krzes\xb3o, st\xf3\xb3, szafa \x96 meble, <b>meble</b>, meble, meble\n"
    "3. lalka, pi\xb3ka, klocki \x96 zabawki, zabawki, zabawki, <b>zabawki</b>\n";

std::string TrainingContainer() { return e2e::ContainerBytes({{"vmx_Orlanta_Czytanie.txt", kOneLevelOfThreeSets}}); }

// A level of four sets, every option right: a training on it answers four tasks where the one beside us has three.
const std::string kOneLevelOfFourSets =
    kOneLevelOfThreeSets + "4. pies, kot, ko\xf1 \x96 zwierz\xeata, <b>zwierz\xeata</b>, zwierz\xeata, zwierz\xeata\n";

// The clock's frames, each a small bitmap of a colour of its own, for a container whose clock a test can recognise.
std::vector<std::pair<std::string, std::string>> ClockFrames(std::set<QRgb>& colours) {
  std::vector<std::pair<std::string, std::string>> frames;
  for (int layer = 0; layer < 8; ++layer) {
    for (int number = 0; number <= 0x3C; ++number) {
      const QColor colour(20 * layer, 4 * number, 255 - 3 * number);
      QImage image(4, 4, QImage::Format_RGB32);
      image.fill(colour);
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      image.save(&buffer, "BMP");
      char name[32];
      std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", layer, number);
      frames.emplace_back(name, bytes.toStdString());
      colours.insert(colour.rgb());
    }
  }
  return frames;
}

bool WriteFile(const QString& path, const std::string& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The screen's own children, found by their kind, as a host that knows no header of the module finds them.
QWidget* ChildOfKind(QWidget* form, const char* className) {
  for (QWidget* child : form->findChildren<QWidget*>())
    if (std::strcmp(child->metaObject()->className(), className) == 0) return child;
  return nullptr;
}

// The first task is on screen once the central area shows.
bool Answering(QWidget& form) {
  QWidget* center = form.findChild<QWidget*>("CenterPanel");
  return center && center->isVisible();
}

struct Delivery {
  TRN_RESULTS record{};
  bool hasProps = false;
  bool hasScript = false;
  std::string props;
};

std::vector<Delivery> deliveries;
LoadedModule* currentModule = nullptr;
int nestedShowResult = 0;

// The host copies the texts during the call: the handles are valid only until it returns.
void RecordResults(TRN_RESULTS& record) {
  Delivery delivery;
  delivery.record = record;
  delivery.hasProps = record.Props != nullptr;
  delivery.hasScript = record.Script != nullptr;
  if (record.Props) delivery.props = record.Props;
  deliveries.push_back(delivery);
}

// A host that tries to start another training and to tear the module down from inside the callback.
void RecordAndTearDown(TRN_RESULTS& record) {
  RecordResults(record);
  nestedShowResult = (*currentModule)->ShowExerForm(1, 1);
  (*currentModule)->FinalizeScriptForms();
}

// The snapshot of a panel in its initial state, names without the module's prefix.
const std::map<std::string, std::string> kInitialSnapshot = {{"CBInfoPanel", "poziom"},
                                                             {"CBSzybkosc", "normalne"},
                                                             {"CkCzasReakcji", "0"},
                                                             {"CkCzasTreningu", "1"},
                                                             {"CkEkran", "0"},
                                                             {"CkFrazaPomocnicza", "1"},
                                                             {"CkInformacjaSluchowa", "0"},
                                                             {"CkInformacjaWzrokowa", "1"},
                                                             {"CkInformacjaZmianyPoziomu", "0"},
                                                             {"CkKlawiatura", "1"},
                                                             {"CkLiczbaPoprawek", "1"},
                                                             {"CkMysz", "1"},
                                                             {"CkPanel", "0"},
                                                             {"CkPoziom", "1"},
                                                             {"CkPoziomMaterial", "0"},
                                                             {"ECzasReakcji", "3"},
                                                             {"ECzasTreningu", "30"},
                                                             {"EDodatkowy", "1"},
                                                             {"EKategorie", "1"},
                                                             {"ELiczbaPoprawek", "2"},
                                                             {"EPoziom", "1"},
                                                             {"EPoziomAktualny", "60-80"},
                                                             {"EPoziomMaterial", "1"},
                                                             {"EPoziomNizszy", "60"},
                                                             {"EPoziomWyzszy", "80"},
                                                             {"RBDodatkowy", "0"},
                                                             {"RBKategorie", "1"},
                                                             {"UDCzasReakcji", "3"},
                                                             {"UDCzasTreningu", "30"},
                                                             {"UDLiczbaPoprawek", "2"},
                                                             {"UDPoziom", "1"},
                                                             {"UDPoziomMaterial", "1"},
                                                             {"UDPoziomNizszy", "60"},
                                                             {"UDPoziomWyzszy", "80"}};

// "Name=Value; " pairs in the order of the text; empty when the text does not have that form.
std::vector<std::pair<std::string, std::string>> SnapshotPairs(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("; ", start);
    const std::size_t equals = text.find('=', start);
    if (end == std::string::npos || equals == std::string::npos || equals > end) return {};
    pairs.emplace_back(text.substr(start, equals - start), text.substr(equals + 1, end - equals - 1));
    start = end + 2;
  }
  return pairs;
}

std::string ReadLogs(const QString& appData) {
  std::string all;
  QDirIterator it(appData, {"*.log"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly)) all += file.readAll().toStdString();
  }
  return all;
}

// Keys go where a keyboard sends them: the focused control of the active window, else the window itself.
void Press(QWidget& form, Qt::Key key) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != &form) target = &form;
  QTest::keyClick(target, key);
}

// The screen's one-second timer, ticked at once instead of waited for: the phases advance by these ticks, so a test
// that checks what they lead to need not wait the seconds. A timer the screen has stopped is left alone.
void Tick(QWidget& form) {
  for (QTimer* timer : form.findChildren<QTimer*>())
    if (timer->interval() == 1000 && timer->isActive()) QMetaObject::invokeMethod(timer, "timeout");
}

// A second Esc closes the screen at once.
void BreakOff(QWidget& form) {
  Press(form, Qt::Key_Escape);
  Press(form, Qt::Key_Escape);
}

// Now as the module counts time: days since 30 December 1899, local time.
double NowAsDays() {
  static const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
  return static_cast<double>(epoch.msecsTo(QDateTime::currentDateTime())) / 86400000.0;
}

// What the host saw of the exercise screen while it was up.
struct ScreenSeen {
  bool shown = false;
  QRect geometry;
  QScreen* screen = nullptr;
};

}  // namespace

class tst_ModuleHost : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void identityRecord();
  void withoutContainer();
  void trainingWithoutMaterial();
  void messagesReachTheHostAsMessageBoxes();
  void secondInitialisationReplacesTheForms();
  void escapeBeforeAnyAnswer();
  void nullCallbackAndRepeatedTraining();
  void teardownFromCallbackWaitsForTheTraining();
  void completeTraining();
  void summaryStandsOnTheHostsScreen();
  void paceDialogStandsOnTheHostsScreen();
  void removedScreenLeavesTheTrainingOnThePrimary();
  void hostLeavesItsEventLoopDuringATraining_data();
  void hostLeavesItsEventLoopDuringATraining();
  void resourceFileMustBeAReadableRegularFile_data();
  void resourceFileMustBeAReadableRegularFile();
  void resourceFileChoosesTheContainerOfTheNextInitialisation();

 private:
  void LoadModule();
  int Initialize();
  // Runs one training; `step` is called every `intervalMs` while the screen is visible, followed by a tick of the
  // screen's one-second timer unless the training is to take its real time. A training that does not end within
  // `limitSeconds` is broken off with two Esc presses and the test fails.
  enum class Pace { Ticked, RealTime };
  int RunTraining(std::int32_t value1, std::int32_t value2, int intervalMs, const std::function<void(QWidget&)>& step,
                  int limitSeconds, Pace pace = Pace::Ticked);
  void CheckSnapshotShape(const Delivery& delivery);
  void AnswerEveryTask(std::int32_t value1, std::int32_t value2, Pace pace);
  void SetSpeed(int itemIndex);

  QTemporaryDir appData_;
  QScreen* hostScreen_ = nullptr;
  LoadedModule module_;
  QStringList messages_;
  QTimer messageWatcher_;
  ScreenSeen seen_;
};

void tst_ModuleHost::initTestCase() {
  QVERIFY(appData_.isValid());
  qputenv("APPDATA", appData_.path().toLocal8Bit());
  // The family's folder is the host's to create; the module adds its log folder inside it.
  QVERIFY(QDir(appData_.path()).mkpath("Mendrel/Talvero"));
  // The test screens put a second screen beside the first; the module must use the one it is given.
  QCOMPARE(QGuiApplication::screens().size(), 2);
  hostScreen_ = QGuiApplication::screens().at(1);
  QVERIFY(hostScreen_->geometry() != QGuiApplication::primaryScreen()->geometry());
  // Nothing waits for a person: every message box the module opens is read and answered.
  connect(&messageWatcher_, &QTimer::timeout, this, [this] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (box && box->isVisible()) {
        messages_ << box->text();
        box->done(QMessageBox::Ok);
      }
    }
  });
  messageWatcher_.start(50);
}

void tst_ModuleHost::init() {
  deliveries.clear();
  messages_.clear();
  seen_ = {};
  nestedShowResult = 0;
  currentModule = &module_;
}

void tst_ModuleHost::cleanup() {
  if (module_->FinalizeScriptForms) module_->FinalizeScriptForms();
  module_.Unload();
  QFile::remove(e2e::ContainerBesideUs());
  QCOMPARE(messages_, QStringList());
}

void tst_ModuleHost::LoadModule() {
  const std::string error = module_.Load(ORLANTA_MODULE_PATH);
  QVERIFY2(error.empty(), error.c_str());
}

int tst_ModuleHost::Initialize() { return module_->InitializeScriptForms(qApp, hostScreen_); }

int tst_ModuleHost::RunTraining(std::int32_t value1, std::int32_t value2, int intervalMs,
                                const std::function<void(QWidget&)>& step, int limitSeconds, Pace pace) {
  QWidget* form = module_->GetExerFormAddress();
  if (!form) return module_->ShowExerForm(value1, value2);
  QTimer driver;
  connect(&driver, &QTimer::timeout, this, [&] {
    if (!form->isVisible()) return;
    seen_ = {true, form->geometry(), form->screen()};
    step(*form);
    if (pace == Pace::Ticked && form->isVisible()) Tick(*form);
  });
  driver.start(intervalMs);
  bool brokenOff = false;
  QTimer::singleShot(limitSeconds * 1000, form, [&] {
    brokenOff = true;
    BreakOff(*form);
  });
  const int result = module_->ShowExerForm(value1, value2);
  driver.stop();
  if (brokenOff) qWarning("the training did not end by itself and was broken off");
  return brokenOff ? -2 : result;
}

void tst_ModuleHost::CheckSnapshotShape(const Delivery& delivery) {
  QVERIFY(delivery.hasProps);
  const auto pairs = SnapshotPairs(delivery.props);
  QCOMPARE(pairs.size(), std::size_t{34});
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    QVERIFY2(pairs[i].first.rfind("Orlanta", 0) == 0, pairs[i].first.c_str());
    if (i > 0) QVERIFY2(pairs[i - 1].first < pairs[i].first, pairs[i].first.c_str());
  }
}

void tst_ModuleHost::SetSpeed(int itemIndex) {
  auto* speed = module_->GetPanelAddress()->findChild<QComboBox*>("OrlantaCBSzybkosc");
  QVERIFY(speed);
  speed->setCurrentIndex(itemIndex);
}

void tst_ModuleHost::identityRecord() {
  LoadModule();
  std::array<unsigned char, sizeof(SCRIPT_INIT)> buffer;
  buffer.fill(0xFF);
  module_->GetScriptInfo(reinterpret_cast<SCRIPT_INIT*>(buffer.data()));
  std::array<unsigned char, sizeof(SCRIPT_INIT)> expected{};
  std::memcpy(expected.data(), "Czytanie", 8);
  std::memcpy(expected.data() + 50, "Orlanta - Czytanie", 18);
  std::memcpy(expected.data() + 130, "Orlanta", 7);
  QVERIFY(buffer == expected);
  module_->GetScriptInfo(nullptr);  // ignored
  QCOMPARE(module_->GetExerFormAddress(), nullptr);
}

// The module's own folder holds the shipped container; the module must look beside the executable all the same.
void tst_ModuleHost::withoutContainer() {
  QFile::remove(e2e::ContainerBesideUs());
  LoadModule();
  QCOMPARE(module_->GetPropFormAddress(), nullptr);
  QCOMPARE(module_->GetPanelAddress(), nullptr);
  QCOMPARE(module_->GetExerFormAddress(), nullptr);

  QCOMPARE(Initialize(), -1);
  QWidget* propForm = module_->GetPropFormAddress();
  QVERIFY(propForm);
  QVERIFY(module_->GetPanelAddress());
  QCOMPARE(module_->GetPanelAddress()->window(), propForm);
  QPointer<QWidget> exerForm = module_->GetExerFormAddress();
  QVERIFY(exerForm);
  QVERIFY(ReadLogs(appData_.path())
              .find("Wyst\xb9pi\xb3 b\xb3\xb9"
                    "d przy \xb3"
                    "adowaniu zasob\xf3w.") != std::string::npos);

  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);

  module_->FinalizeScriptForms();
  QVERIFY(exerForm.isNull());
  QCOMPARE(module_->GetPropFormAddress(), nullptr);
  QCOMPARE(module_->GetPanelAddress(), nullptr);
  QCOMPARE(module_->GetExerFormAddress(), nullptr);
  module_->FinalizeScriptForms();  // the second call does nothing
  QCOMPARE(module_->GetExerFormAddress(), nullptr);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QCOMPARE(module_->ShowExerForm(5, 6), -1);
  QVERIFY(deliveries.empty());
}

// The screen closes at once, and the end of the training still hands over a record without answers.
void tst_ModuleHost::trainingWithoutMaterial() {
  QVERIFY(e2e::WriteContainerBesideUs(e2e::ContainerBytes({{"inna_nazwa.txt", kOneLevelOfThreeSets}})));
  LoadModule();
  QCOMPARE(Initialize(), -1);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QCOMPARE(RunTraining(
               3, 4, 100, [](QWidget&) {}, 20),
           0);
  QCOMPARE(deliveries.size(), std::size_t{1});
  const TRN_RESULTS& r = deliveries[0].record;
  QCOMPARE(r.HostValue1, 3);
  QCOMPARE(r.HostValue2, 4);
  QCOMPARE(r.Total, 0);
  QCOMPARE(r.LevelStart, 100);
  QCOMPARE(r.UsrBreak, false);
  QCOMPARE(r.Percent, 0.0);
  CheckSnapshotShape(deliveries[0]);
}

// Loading reports an incomplete set in a message box; the host sees it over its own windows.
void tst_ModuleHost::messagesReachTheHostAsMessageBoxes() {
  QVERIFY(e2e::WriteContainerBesideUs(e2e::ContainerBytes(
      {{"vmx_Orlanta_Czytanie.txt", kOneLevelOfThreeSets + "4. lalka, pi\xb3ka \x96 zabawki, <b>zabawki</b>\n"}})));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  QCOMPARE(messages_, QStringList{QString::fromUtf8("Niekompletny przykład - poziom: 1, numer: 104")});
  messages_.clear();
}

// Without objects of its own the host gets its application and primary screen adopted; initialising again starts
// from new forms on the screen given then.
void tst_ModuleHost::secondInitialisationReplacesTheForms() {
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(module_->InitializeScriptForms(nullptr, nullptr), 0);
  QPointer<QWidget> firstPropForm = module_->GetPropFormAddress();
  QPointer<QWidget> firstExerForm = module_->GetExerFormAddress();
  QVERIFY(firstPropForm && firstExerForm);
  QCOMPARE(firstExerForm->screen(), QGuiApplication::primaryScreen());

  QCOMPARE(Initialize(), 0);
  QVERIFY(firstPropForm.isNull());
  QVERIFY(firstExerForm.isNull());
  QVERIFY(module_->GetPropFormAddress());
  QVERIFY(module_->GetExerFormAddress());
  QCOMPARE(module_->GetExerFormAddress()->screen(), hostScreen_);
}

void tst_ModuleHost::escapeBeforeAnyAnswer() {
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  const double before = NowAsDays();
  bool pressed = false;
  QCOMPARE(RunTraining(
               7, 9, 100,
               [&](QWidget& form) {
                 if (!std::exchange(pressed, true)) Press(form, Qt::Key_Escape);
               },
               30),
           0);
  QVERIFY(seen_.shown);
  QCOMPARE(seen_.screen, hostScreen_);
  QCOMPARE(seen_.geometry, hostScreen_->geometry());
  QVERIFY(!module_->GetExerFormAddress()->isVisible());

  QCOMPARE(deliveries.size(), std::size_t{1});
  const TRN_RESULTS& r = deliveries[0].record;
  QVERIFY(r.StartTime >= before - 1e-6 && r.StartTime <= NowAsDays());
  QCOMPARE(r.HostValue1, 7);
  QCOMPARE(r.HostValue2, 9);
  QCOMPARE(r.Total, 0);
  QCOMPARE(r.Correct, 0);
  QCOMPARE(r.Incorrect, 0);
  QCOMPARE(r.LevelStart, 100);
  QCOMPARE(r.LevelStop, 0);
  QCOMPARE(r.MinReaction, 60.0f);
  QCOMPARE(r.MaxReaction, 0.0f);
  QCOMPARE(r.MeanReaction, 0.0f);
  QCOMPARE(r.Score, 0.0f);
  QCOMPARE(r.Percent, 0.0);
  QCOMPARE(r.UsrBreak, true);
  QVERIFY(!deliveries[0].hasScript);
  CheckSnapshotShape(deliveries[0]);
  for (const auto& [name, value] : SnapshotPairs(deliveries[0].props)) {
    const auto expected = kInitialSnapshot.find(name.substr(7));
    QVERIFY2(expected != kInitialSnapshot.end(), name.c_str());
    QCOMPARE(value, expected->second);
  }
}

void tst_ModuleHost::nullCallbackAndRepeatedTraining() {
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QCOMPARE(module_->SetCallbackFunction(nullptr), 0);
  QCOMPARE(RunTraining(1, 2, 100, BreakOff, 30), 0);
  QVERIFY(deliveries.empty());

  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QCOMPARE(RunTraining(11, 12, 100, BreakOff, 30), 0);
  QCOMPARE(deliveries.size(), std::size_t{1});
  QCOMPARE(deliveries[0].record.HostValue1, 11);
  QCOMPARE(deliveries[0].record.HostValue2, 12);
  QCOMPARE(deliveries[0].record.UsrBreak, true);
}

// Tearing the module down from inside the callback would delete the screen that is closing; it waits instead.
void tst_ModuleHost::teardownFromCallbackWaitsForTheTraining() {
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  QPointer<QWidget> exerForm = module_->GetExerFormAddress();
  QCOMPARE(module_->SetCallbackFunction(RecordAndTearDown), 0);
  QCOMPARE(RunTraining(1, 2, 100, BreakOff, 30), 0);
  QCOMPARE(deliveries.size(), std::size_t{1});
  QCOMPARE(nestedShowResult, -1);  // no second training inside the first
  QVERIFY(exerForm.isNull());
  QCOMPARE(module_->GetExerFormAddress(), nullptr);
  QCOMPARE(module_->GetPropFormAddress(), nullptr);
}

// Speed 3, every task answered with Enter as soon as it can be; the level range ends the training by itself.
void tst_ModuleHost::completeTraining() {
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  SetSpeed(2);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  const double before = NowAsDays();
  AnswerEveryTask(41, 2, Pace::RealTime);
  const double after = NowAsDays();

  QCOMPARE(deliveries.size(), std::size_t{1});
  const TRN_RESULTS& r = deliveries[0].record;
  QVERIFY(r.StartTime >= before - 1e-6 && r.StartTime <= after);
  QVERIFY(r.StartTime + r.CzasPracy <= after + 1e-6);
  // Instruction, three tasks and the closing phase take at least 30 ticks of the one-second timer.
  QVERIFY2(r.CzasPracy * 86400 >= 20, QByteArray::number(r.CzasPracy * 86400).constData());
  QCOMPARE(r.PauseTime, 0.0);
  QCOMPARE(r.HostValue1, 41);
  QCOMPARE(r.HostValue2, 2);
  QCOMPARE(r.LevelStart, 1);
  QCOMPARE(r.LevelStop, 1);
  QCOMPARE(r.Correct, 3);
  QCOMPARE(r.Incorrect, 0);
  QCOMPARE(r.Total, 3);
  QCOMPARE(r.TimeExp, 0);
  QCOMPARE(r.Pauses, 0);
  QCOMPARE(r.Reserved, 0);
  QCOMPARE(r.Corrections, 0);
  QCOMPARE(r.Score, 100.0f);
  // Each answer came within a moment of its task; the seconds of the judged and between-tasks phases do not count.
  QVERIFY(r.MinReaction >= 0.0f);
  QVERIFY(r.MinReaction <= r.MeanReaction && r.MeanReaction <= r.MaxReaction);
  QVERIFY2(r.MaxReaction <= 3.0f, QByteArray::number(r.MaxReaction).constData());
  QCOMPARE(r.Percent, 99.0);
  QCOMPARE(r.UsrBreak, false);
  QVERIFY(!deliveries[0].hasScript);
  CheckSnapshotShape(deliveries[0]);
  QVERIFY(deliveries[0].props.find("OrlantaCBSzybkosc=szybkie; ") != std::string::npos);
  QVERIFY(deliveries[0].props.find("OrlantaEPoziom=1; ") != std::string::npos);
  QVERIFY(ReadLogs(appData_.path())
              .find("Zamkni\xea"
                    "cie: Ekranow=3;") != std::string::npos);
}

// The summary centres on the display the host gave, a second screen of 1024 x 768 beside an 800 x 600 primary one.
void tst_ModuleHost::summaryStandsOnTheHostsScreen() {
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QRect summaryAt;
  bool paused = false;
  QCOMPARE(RunTraining(
               1, 2, 100,
               [&](QWidget& form) {
                 if (!Answering(form) && !paused) return;
                 if (!std::exchange(paused, true)) return Press(form, Qt::Key_Pause);
                 QWidget* summary = ChildOfKind(&form, "InfoPanel");
                 if (!summary || !summary->isVisible() || !summaryAt.isNull()) return;
                 summaryAt = summary->geometry();
                 BreakOff(form);
               },
               30),
           0);
  QCOMPARE(seen_.geometry, hostScreen_->geometry());
  QCOMPARE(summaryAt, QRect(283, 438, 457, 230));
  QCOMPARE(deliveries.size(), std::size_t{1});
}

void tst_ModuleHost::hostLeavesItsEventLoopDuringATraining_data() {
  QTest::addColumn<bool>("quit");
  QTest::newRow("exit") << false;
  QTest::newRow("quit") << true;
}

// The host ends its event loops (and so the training's) while the task is on screen: the training ends there,
// broken off, and its one record arrives before ShowExerForm returns, not later from the forms' teardown.
void tst_ModuleHost::hostLeavesItsEventLoopDuringATraining() {
  QFETCH(bool, quit);
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QWidget* form = module_->GetExerFormAddress();
  QVERIFY(form);
  int result = -99;
  std::size_t deliveredOnReturn = 99;
  bool left = false;
  QTimer driver;
  connect(&driver, &QTimer::timeout, this, [&] {
    if (!form->isVisible()) return;
    if (!Answering(*form)) return Tick(*form);
    if (std::exchange(left, true)) return;
    if (quit) {
      QCoreApplication::quit();
    } else {
      QCoreApplication::exit(3);
    }
  });
  // Quitting needs the host's own event loop to be running, as in a real host.
  QTimer::singleShot(0, this, [&] {
    driver.start(20);
    result = module_->ShowExerForm(21, 22);
    deliveredOnReturn = deliveries.size();
    driver.stop();
  });
  QTimer::singleShot(30000, this, [] { QCoreApplication::exit(1); });
  QCoreApplication::exec();
  QVERIFY(left);
  QCOMPARE(result, 0);
  QCOMPARE(deliveredOnReturn, std::size_t{1});
  QVERIFY(!form->isVisible());
  module_->FinalizeScriptForms();
  QCOMPARE(deliveries.size(), std::size_t{1});
  const TRN_RESULTS& r = deliveries[0].record;
  QCOMPARE(r.HostValue1, 21);
  QCOMPARE(r.HostValue2, 22);
  QCOMPARE(r.Total, 0);
  QCOMPARE(r.UsrBreak, true);
  CheckSnapshotShape(deliveries[0]);
}

void tst_ModuleHost::resourceFileMustBeAReadableRegularFile_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("result");
  QTest::newRow("missing") << QString::fromUtf8("Materiał Żółw/brak.dat") << -1;
  QTest::newRow("folder") << QString::fromUtf8("Materiał Żółw") << -1;
  QTest::newRow("named pipe") << QString::fromUtf8("Materiał Żółw/potok.dat") << -1;
  QTest::newRow("container") << QString::fromUtf8("Materiał Żółw/własny.dat") << 0;
}

// Only a regular file that can be read is taken; a named pipe answers at once instead of holding the host up, and
// a refused path keeps the earlier choice.
void tst_ModuleHost::resourceFileMustBeAReadableRegularFile() {
  QFETCH(QString, name);
  QFETCH(int, result);
  LoadModule();
  QVERIFY(module_->SetResourceFile);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkpath(QString::fromUtf8("Materiał Żółw")));
  const QString own = dir.filePath(QString::fromUtf8("Materiał Żółw/własny.dat"));
  QVERIFY(WriteFile(own, TrainingContainer()));
  QCOMPARE(mkfifo(dir.filePath(QString::fromUtf8("Materiał Żółw/potok.dat")).toUtf8().constData(), 0600), 0);
  QFile::remove(e2e::ContainerBesideUs());

  QCOMPARE(module_->SetResourceFile(own.toUtf8().constData()), 0);
  QCOMPARE(module_->SetResourceFile(dir.filePath(name).toUtf8().constData()), result);
  // Either way the container chosen last with success is the one the forms open.
  QCOMPARE(Initialize(), 0);
}

// The container named in UTF-8 serves the next initialisation, and only that; null and empty go back to the one
// beside the executable for the initialisation after.
void tst_ModuleHost::resourceFileChoosesTheContainerOfTheNextInitialisation() {
  QFile::remove(e2e::ContainerBesideUs());
  LoadModule();
  QVERIFY(module_->SetResourceFile);
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkpath(QString::fromUtf8("Materiał Żółw")));
  const QByteArray own = dir.filePath(QString::fromUtf8("Materiał Żółw/własny.dat")).toUtf8();
  std::set<QRgb> frameColours;
  auto files = ClockFrames(frameColours);
  files.emplace_back("vmx_Orlanta_Czytanie.txt", kOneLevelOfFourSets);
  QVERIFY(WriteFile(QString::fromUtf8(own), e2e::ContainerBytes(files)));

  QCOMPARE(Initialize(), -1);
  QCOMPARE(module_->SetResourceFile(own.constData()), 0);
  QCOMPARE(Initialize(), 0);
  QCOMPARE(module_->SetResourceFile(nullptr), 0);  // for the next initialisation; these forms keep their container
  SetSpeed(2);
  auto* reactionTime = module_->GetPanelAddress()->findChild<QCheckBox*>("OrlantaCkCzasReakcji");
  QVERIFY(reactionTime);
  reactionTime->setChecked(true);  // the bar then shows a clock, drawn from the bar's own container instance
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  bool clockDrawn = false;
  QCOMPARE(RunTraining(
               31, 0, 20,
               [&](QWidget& form) {
                 QWidget* clock = ChildOfKind(&form, "CClock");
                 if (clock && clock->isVisible() && !clockDrawn) {
                   const QImage face = clock->grab().toImage();
                   for (int y = 0; y < face.height() && !clockDrawn; ++y)
                     for (int x = 0; x < face.width() && !clockDrawn; ++x)
                       clockDrawn = frameColours.count(face.pixel(x, y) | 0xFF000000u) > 0;
                 }
                 Press(form, Qt::Key_Return);
               },
               120),
           0);
  QVERIFY(clockDrawn);
  QCOMPARE(deliveries.size(), std::size_t{1});
  QCOMPARE(deliveries[0].record.Total, 4);
  QCOMPARE(deliveries[0].record.Correct, 4);
  QCOMPARE(deliveries[0].record.UsrBreak, false);

  QCOMPARE(Initialize(), -1);  // back beside the executable, where there is none
  QCOMPARE(module_->SetResourceFile(own.constData()), 0);
  QCOMPARE(Initialize(), 0);
  QCOMPARE(module_->SetResourceFile(""), 0);
  QCOMPARE(Initialize(), -1);
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  QCOMPARE(Initialize(), 0);
}

// Every task answered with Enter as soon as it can be, until the level range ends the training by itself.
void tst_ModuleHost::AnswerEveryTask(std::int32_t value1, std::int32_t value2, Pace pace) {
  // Enter outside the answering phase does nothing, so the host may keep pressing it.
  QCOMPARE(RunTraining(
               value1, value2, pace == Pace::Ticked ? 20 : 300, [](QWidget& form) { Press(form, Qt::Key_Return); },
               120, pace),
           0);
}

// Numpad * opens the pace dialog; it is centred on the exercise's screen, not on the primary one.
void tst_ModuleHost::paceDialogStandsOnTheHostsScreen() {
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  QRect dialogAt;
  bool asked = false;
  QCOMPARE(RunTraining(
               1, 2, 100,
               [&](QWidget& form) {
                 if (!Answering(form)) return;
                 if (!std::exchange(asked, true)) {
                   // The dialog runs its own loop, so the key is pressed from outside this driver, which a timer
                   // does not call again while it is still running.
                   QTimer::singleShot(0, &form, [&form] {
                     QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
                     QTest::keyClick(target, Qt::Key_Asterisk, Qt::KeypadModifier);
                   });
                   return;
                 }
                 if (!dialogAt.isNull()) return BreakOff(form);
                 for (QWidget* window : QApplication::topLevelWidgets()) {
                   if (window == &form || !window->isVisible() || window->windowTitle() != "Przyspieszenie") continue;
                   dialogAt = window->frameGeometry();
                   window->close();
                 }
               },
               30),
           0);
  QVERIFY(!dialogAt.isNull());
  QVERIFY2(hostScreen_->geometry().contains(dialogAt),
           qPrintable(QString("%1,%2").arg(dialogAt.x()).arg(dialogAt.y())));
  QVERIFY((dialogAt.center() - hostScreen_->geometry().center()).manhattanLength() <= 40);
}

// When Qt gives notice that the host's screen goes, the training goes on over the primary screen.
void tst_ModuleHost::removedScreenLeavesTheTrainingOnThePrimary() {
  QVERIFY(e2e::WriteContainerBesideUs(TrainingContainer()));
  LoadModule();
  QCOMPARE(Initialize(), 0);
  QCOMPARE(module_->SetCallbackFunction(RecordResults), 0);
  int step = 0;
  QRect barAt;
  QCOMPARE(RunTraining(
               1, 2, 100,
               [&](QWidget& form) {
                 if (!Answering(form)) return;
                 if (step++ == 0) return emit qGuiApp->screenRemoved(hostScreen_);
                 if (form.geometry() != QGuiApplication::primaryScreen()->geometry()) return;
                 barAt = form.findChild<QWidget*>("CenterPanel")->geometry();
                 BreakOff(form);
               },
               30),
           0);
  QCOMPARE(seen_.geometry, QGuiApplication::primaryScreen()->geometry());
  QCOMPARE(barAt, QRect(0, 0, 800, 525));  // laid out again for 800 x 600
  QCOMPARE(deliveries.size(), std::size_t{1});
}

QTEST_MAIN(tst_ModuleHost)
#include "tst_ModuleHost.moc"
