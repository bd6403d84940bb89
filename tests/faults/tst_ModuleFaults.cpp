// Faults a host meets through the module's exports: material beyond the reader's limits, a directory past its
// block, the container deleted or truncated after the module started or a named pipe in its place, no APPDATA,
// no audio. The module is loaded
// with dlopen and reads the container beside this program; every training delivers exactly one well-formed record.
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/NamedPipes.h"
#include "ModuleHost.h"
#include "TrainingChecks.h"

namespace {

namespace fs = std::filesystem;

std::vector<TRN_RESULTS> deliveries;
void Deliver(TRN_RESULTS& record) { deliveries.push_back(record); }

std::string SetLine(int number) {
  return std::to_string(number) + ". kot, pies, ko\xf1 \x96 ryby, <b>ssaki</b>, ptaki, owady";
}

std::string Material(const std::string& afterFirstLevel = {}) {
  std::string text = "POZIOM\n" + SetLine(1) + "\n" + SetLine(2) + "\n";
  if (!afterFirstLevel.empty()) text += afterFirstLevel + "\n";
  return text + "POZIOM\n" + SetLine(1) + "\n" + SetLine(2) + "\n";
}

std::string MaterialContainer(const std::string& material) {
  return e2e::ContainerBytes({{"vmx_Orlanta_Czytanie.txt", material}});
}

// Fillers enough for a directory of about 400 KiB, the material entry first or last.
std::string LongDirectoryContainer(bool materialFirst) {
  std::vector<std::pair<std::string, std::string>> files;
  if (materialFirst) files.emplace_back("vmx_Orlanta_Czytanie.txt", Material());
  for (int i = 0; i < 12000; ++i) files.emplace_back("fill\\" + std::to_string(100000 + i) + ".txt", "x");
  if (!materialFirst) files.emplace_back("vmx_Orlanta_Czytanie.txt", Material());
  return e2e::ContainerBytes(files);
}

void PressEscape(QWidget* form) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    QCoreApplication::postEvent(form, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
}

}  // namespace

class ModuleFaults : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void overlongMaterialLineFailsTheStartAndStillDeliversAnEmptyTraining();
  void materialBeyondTheDirectoryBlockFailsTheStart();
  void materialInsideALongDirectoryTrains();
  void containerDeletedAfterTheStartStillTrains();
  void containerTruncatedAfterTheStartStillTrains();
  void emptyAppDataStillTrainsAndLogsBelowTheStateFolder();
  void noAudioDeviceStillTrains();
  void namedPipeAsTheContainerFailsTheStartWithoutWaiting();

 private:
  int Start(const std::string& container);
  void TrainAndBreakOff();
  void CheckOneRecord(int levels, bool emptyTraining);

  QTemporaryDir appData_;
  e2e::LoadedModule module_;
};

void ModuleFaults::init() {
  qputenv("APPDATA", appData_.path().toLocal8Bit());
  QVERIFY(QDir(appData_.path()).mkpath("Mendrel/Talvero"));
  deliveries.clear();
  // A message box of the module is answered at once, so nothing waits for a person.
  auto* closer = new QTimer(this);
  connect(closer, &QTimer::timeout, [] {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) box->done(QMessageBox::Ok);
  });
  closer->start(20);
}

void ModuleFaults::cleanup() {
  if (module_->FinalizeScriptForms) module_->FinalizeScriptForms();
  module_.Unload();
}

int ModuleFaults::Start(const std::string& container) {
  if (!e2e::WriteContainerBesideUs(container)) return -2;
  const std::string failure = module_.Load(ORLANTA_MODULE_PATH);
  if (!failure.empty()) qFatal("%s", failure.c_str());
  const int started = module_->InitializeScriptForms(qApp, QGuiApplication::primaryScreen());
  module_->SetCallbackFunction(Deliver);
  return started;
}

// Esc twice as soon as the screen shows: the training ends at once, broken off.
void ModuleFaults::TrainAndBreakOff() {
  QTimer::singleShot(200, [this] {
    PressEscape(module_->GetExerFormAddress());
    PressEscape(module_->GetExerFormAddress());
  });
  QCOMPARE(module_->ShowExerForm(7, 9), 0);
}

void ModuleFaults::CheckOneRecord(int levels, bool emptyTraining) {
  QCOMPARE(deliveries.size(), std::size_t(1));
  const TRN_RESULTS& r = deliveries[0];
  const std::string fault = trainingchecks::RecordFault(r, levels);
  QVERIFY2(fault.empty(), fault.c_str());
  QCOMPARE(r.HostValue1, 7);
  QCOMPARE(r.HostValue2, 9);
  if (emptyTraining) QCOMPARE(r.Total, 0);
  QVERIFY(!module_->GetExerFormAddress()->isVisible());
}

void ModuleFaults::overlongMaterialLineFailsTheStartAndStillDeliversAnEmptyTraining() {
  QCOMPARE(Start(MaterialContainer(Material(SetLine(3) + std::string(10000, ' ')))), -1);
  QVERIFY(module_->GetPanelAddress() && module_->GetExerFormAddress());
  QCOMPARE(module_->ShowExerForm(7, 9), 0);  // the screen closes at once
  CheckOneRecord(2, true);
}

void ModuleFaults::materialBeyondTheDirectoryBlockFailsTheStart() {
  QCOMPARE(Start(LongDirectoryContainer(false)), -1);
  QCOMPARE(module_->ShowExerForm(7, 9), 0);
  CheckOneRecord(2, true);
}

void ModuleFaults::materialInsideALongDirectoryTrains() {
  QCOMPARE(Start(LongDirectoryContainer(true)), 0);
  TrainAndBreakOff();
  CheckOneRecord(2, false);
  QVERIFY(deliveries[0].UsrBreak);
}

void ModuleFaults::containerDeletedAfterTheStartStillTrains() {
  QCOMPARE(Start(MaterialContainer(Material())), 0);
  QVERIFY(fs::remove(e2e::ContainerBesideUs().toStdString()));
  TrainAndBreakOff();
  CheckOneRecord(2, false);
}

void ModuleFaults::containerTruncatedAfterTheStartStillTrains() {
  QCOMPARE(Start(MaterialContainer(Material())), 0);
  fs::resize_file(e2e::ContainerBesideUs().toStdString(), 10);
  TrainAndBreakOff();
  CheckOneRecord(2, false);
}

void ModuleFaults::emptyAppDataStillTrainsAndLogsBelowTheStateFolder() {
  QTemporaryDir state;
  QVERIFY(QDir(state.path()).mkpath("Mendrel/Talvero"));
  qputenv("APPDATA", "");
  qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
  QCOMPARE(Start(MaterialContainer(Material())), 0);
  TrainAndBreakOff();
  qunsetenv("XDG_STATE_HOME");
  CheckOneRecord(2, false);
  const QString logFolder = state.path() + "/Mendrel/Talvero/Log/vmx_Orlanta";
  const QStringList logs = QDir(logFolder).entryList({"*.log"}, QDir::Files);
  QCOMPARE(logs.size(), 1);
  const std::string fault = trainingchecks::LogFault((logFolder + "/" + logs[0]).toStdString());
  QVERIFY2(fault.empty(), fault.c_str());
}

// Runs with a driver that does not exist: the spoken greeting is refused and the training goes on.
void ModuleFaults::noAudioDeviceStillTrains() {
  QCOMPARE(qgetenv("SDL_AUDIODRIVER"), QByteArray("no_such_driver"));
  QCOMPARE(Start(MaterialContainer(Material())), 0);
  auto* spoken = module_->GetPanelAddress()->findChild<QCheckBox*>("OrlantaCkInformacjaSluchowa");
  QVERIFY(spoken);
  spoken->setChecked(true);
  TrainAndBreakOff();
  CheckOneRecord(2, false);
}

// A named pipe beside the program in the container's place fails the start as a missing container would, and no
// part of the module waits on it or keeps it open. The test holds the pipe open at both ends, so an open that would
// wait returns at once instead of hanging.
void ModuleFaults::namedPipeAsTheContainerFailsTheStartWithoutWaiting() {
  const std::string path = e2e::ContainerBesideUs().toStdString();
  fs::remove(path);
  testfifo::HeldFifo pipe(path);
  QVERIFY(pipe.Made());
  const std::string failure = module_.Load(ORLANTA_MODULE_PATH);
  if (!failure.empty()) qFatal("%s", failure.c_str());
  QCOMPARE(module_->InitializeScriptForms(qApp, QGuiApplication::primaryScreen()), -1);
  module_->SetCallbackFunction(Deliver);
  QVERIFY(!pipe.OpenElsewhere());
  QCOMPARE(module_->ShowExerForm(7, 9), 0);  // the screen closes at once
  CheckOneRecord(0, true);
  QVERIFY(!pipe.OpenElsewhere());

  const QString logFolder = appData_.path() + "/Mendrel/Talvero/Log/vmx_Orlanta";
  const QStringList logs = QDir(logFolder).entryList({"*.log"}, QDir::Files);
  QCOMPARE(logs.size(), 1);
  QFile log(logFolder + "/" + logs[0]);
  QVERIFY(log.open(QIODevice::ReadOnly));
  QVERIFY(
      log.readAll().contains("Wyst\xb9pi\xb3 b\xb3\xb9"
                             "d przy \xb3"
                             "adowaniu zasob\xf3w."));
}

QTEST_MAIN(ModuleFaults)
#include "tst_ModuleFaults.moc"
