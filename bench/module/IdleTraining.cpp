// Measures a training screen left alone: the processor time it uses over a minute of real time once the first task
// is shown, and the resident memory of this host with the module loaded during the training; also how long the
// first InitializeScriptForms of a fresh process takes, with nothing warm yet. Takes about 70 s.
// Usage: module_idle [idle seconds]
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "TalveroModule.h"

namespace {

constexpr int kInstructionSeconds = 8;  // the instruction phase, then the first task is on the screen

double ProcessorSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A line of /proc/self/status in kibibytes, such as "VmRSS" or "VmHWM".
long StatusKiB(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(key + ":", 0) == 0) return std::strtol(line.c_str() + key.size() + 1, nullptr, 10);
  return -1;
}

void PressEscape(QWidget* screen) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    QCoreApplication::postEvent(screen, new QKeyEvent(type, Qt::Key_Escape, Qt::NoModifier));
}

int g_records = 0;
void CountRecord(TRN_RESULTS&) { ++g_records; }

}  // namespace

int main(int argc, char** argv) {
  const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
  QTemporaryDir appData;
  qputenv("APPDATA", appData.path().toLocal8Bit());
  QDir(appData.path()).mkpath("Mendrel/Talvero");
  QApplication application(argc, argv);
  const long beforeModuleKiB = StatusKiB("VmRSS");
  const auto initStart = std::chrono::steady_clock::now();
  const int started = InitializeScriptForms(&application, QGuiApplication::primaryScreen());
  const std::chrono::duration<double, std::milli> initTime = std::chrono::steady_clock::now() - initStart;
  if (started != 0) {
    std::fprintf(stderr, "the module could not start: is vmx_Orlanta.dat beside the program?\n");
    return 1;
  }
  SetCallbackFunction(CountRecord);

  double idleStart = 0.0;
  double idleProcessor = 0.0;
  long trainingKiB = 0;
  QTimer::singleShot(kInstructionSeconds * 1000, [&] { idleStart = ProcessorSeconds(); });
  QTimer::singleShot((kInstructionSeconds + idleSeconds) * 1000, [&] {
    idleProcessor = ProcessorSeconds() - idleStart;
    trainingKiB = StatusKiB("VmRSS");
    PressEscape(GetExerFormAddress());
    PressEscape(GetExerFormAddress());
  });
  ShowExerForm(1, 1);
  FinalizeScriptForms();

  std::printf("first InitializeScriptForms %.2f ms\n", initTime.count());
  std::printf("idle seconds %d, processor seconds %.3f, share %.3f %%\n", idleSeconds, idleProcessor,
              100.0 * idleProcessor / idleSeconds);
  std::printf("resident memory: %ld KiB before the module, %ld KiB during the training, peak %ld KiB\n",
              beforeModuleKiB, trainingKiB, StatusKiB("VmHWM"));
  std::printf("records delivered: %d\n", g_records);
  return g_records == 1 ? 0 : 1;
}
