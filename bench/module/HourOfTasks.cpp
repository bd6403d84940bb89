// Resident memory over one hour of tasks, the module driven only through its exports as a host drives it: trainings
// one after another, each task answered a few seconds after it shows, the screen's one-second timer ticked by this
// program instead of waited for, so that an hour of the screen's time passes in a minute or two. Prints the memory
// every five minutes of that time. Usage: module_hour [minutes]
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "TalveroModule.h"

namespace {

constexpr int kSampleSeconds = 300;
constexpr int kDriverMs = 5;  // real time given to one second of the screen, for its painting and events

// A line of /proc/self/status in kibibytes, such as "VmRSS" or "VmHWM".
long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  return -1;
}

// Keys go where a keyboard sends them: the focused control of the screen, else the screen itself.
void Press(QWidget* screen, Qt::Key key) {
  QWidget* target = QApplication::focusWidget();
  if (!target || target->window() != screen) target = screen;
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
  }
}

// One second of the screen's time: its one-second timer fired once, and its other timer (the input's 200 ms
// debounce, the clock's 15 ms run-down after an answer) as often as it would fire in a second. False when the
// one-second timer is not running (the screen is closing).
bool Tick(QWidget* screen) {
  QTimer* second = nullptr;
  for (QTimer* timer : screen->findChildren<QTimer*>()) {
    if (!timer->isActive()) continue;
    if (timer->interval() == 1000) {
      second = timer;
      continue;
    }
    for (int fired = 0; timer->isActive() && fired < 1000 / std::max(timer->interval(), 10); ++fired)
      QMetaObject::invokeMethod(timer, "timeout");
  }
  if (second && second->isActive()) QMetaObject::invokeMethod(second, "timeout");
  return second != nullptr;
}

bool Answering(QWidget* screen) {
  QWidget* center = screen->findChild<QWidget*>("CenterPanel");
  return center && center->isVisible();
}

int g_records = 0;
long g_tasks = 0;
void CountRecord(TRN_RESULTS&) { ++g_records; }
void CountTask(const TRN_TASK*) { ++g_tasks; }

double MiB(long kib) { return kib / 1024.0; }

}  // namespace

int main(int argc, char** argv) {
  const int seconds = (argc > 1 ? std::atoi(argv[1]) : 60) * 60;
  QTemporaryDir appData;
  qputenv("APPDATA", appData.path().toLocal8Bit());
  QDir(appData.path()).mkpath("Mendrel/Talvero");
  QApplication application(argc, argv);
  const long beforeModule = StatusKiB("VmRSS");
  if (InitializeScriptForms(&application, QGuiApplication::primaryScreen()) != 0) {
    std::fprintf(stderr, "the module could not start: is vmx_Orlanta.dat beside the program?\n");
    return 1;
  }
  SetCallbackFunction(CountRecord);
  SetTaskCallbackFunction(CountTask);
  QWidget* screen = GetExerFormAddress();
  std::printf("resident memory before the module %.1f MiB, with its forms %.1f MiB\n", MiB(beforeModule),
              MiB(StatusKiB("VmRSS")));
  std::printf("%8s %10s %8s %10s\n", "minute", "RSS MiB", "tasks", "trainings");

  int elapsed = 0;
  bool moved = false;
  QTimer driver;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (!screen->isVisible() || elapsed >= seconds) return;
    if (Answering(screen)) {
      // The cursor moves on by one, and a second later Enter confirms (outside the answering phase neither does
      // anything; a key within the debounce after another is let go): some tasks come out right at once, some
      // after corrections, some wrong.
      Press(screen, (moved = !moved) ? Qt::Key_Right : Qt::Key_Return);
    }
    if (!Tick(screen)) return;
    if (++elapsed % kSampleSeconds == 0)
      std::printf("%8d %10.1f %8ld %10d\n", elapsed / 60, MiB(StatusKiB("VmRSS")), g_tasks, g_records);
    std::fflush(stdout);
    if (elapsed >= seconds)
      for (int i = 0; i < 2; ++i) Press(screen, Qt::Key_Escape);  // the second Esc closes the screen at once
  });
  driver.start(kDriverMs);
  std::printf("%8d %10.1f %8ld %10d\n", 0, MiB(StatusKiB("VmRSS")), g_tasks, g_records);
  for (int training = 1; elapsed < seconds; ++training) {
    const int before = elapsed;
    if (ShowExerForm(1, training) != 0 || elapsed == before) {
      std::fprintf(stderr, "training %d ended without a second of the screen's time\n", training);
      return 1;
    }
  }
  driver.stop();
  std::printf("after %d minutes: %ld tasks in %d trainings, resident memory %.1f MiB, peak %.1f MiB\n", seconds / 60,
              g_tasks, g_records, MiB(StatusKiB("VmRSS")), MiB(StatusKiB("VmHWM")));
  FinalizeScriptForms();
  return 0;
}
