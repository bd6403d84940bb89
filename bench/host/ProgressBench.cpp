// The progress view of a patient with 1 000 trainings, as a therapist waits for it: from the patient chosen in the
// list to the chart and the table painted, the first time after the start (a fresh process each) and again.
//
//   progress_bench [STARTS]      STARTS fresh processes for each journal (10 when not given)
//
// Two journals in a temporary folder: trainings without their tasks (as older releases stored them) and trainings
// of 40 tasks each (as the module hands them on now). Each start is this program run again as a child, which opens
// the journal as talvero does (on the journal's own thread), finds the modules beside it, shows the main window on
// the progress tab with no patient chosen, and times the choices: until the chart and the table are painted, and
// until the analysis box holds the figures of the tasks, which are read after them.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <ctime>

#include "BenchTasks.h"
#include "CDataPaths.h"
#include "CDatabaseSettings.h"
#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "CTaskAnalysis.h"
#include "CWorkerJournal.h"
#include "TDatabaseDialog.h"
#include "TMainWindow.h"
#include "TProgressChart.h"
#include "TProgressView.h"

namespace {

constexpr int kLongTrainings = 1000;
constexpr int kShortTrainings = 3;
constexpr int kOtherPatients = 48;
constexpr int kTasksPerTraining = 40;
constexpr int kAgain = 5;  // choices of the long patient again in each start, after the short one


quint32 gSeed = 12345;
int Next(int below) {
  gSeed = gSeed * 1103515245u + 12345u;
  return int((gSeed >> 16) % unsigned(below));
}

CTrainingRecord Training(qint64 patientId, int number, bool withTasks) {
  CTrainingRecord r;
  r.patientId = patientId;
  r.module = "Orlanta";
  // One training a day or so from 1 January 2021, between 8:00 and 18:00.
  r.startTime = 44197.0 + number * 1.3 + (8 + Next(10)) / 24.0 + Next(60) / 1440.0;
  r.workTime = (300 + Next(1500)) / 86400.0;
  r.pauseTime = Next(120) / 86400.0;
  r.hostValue1 = qint32(patientId);
  r.hostValue2 = number;
  r.levelStart = 1 + Next(12);
  r.levelStop = r.levelStart + Next(3) - 1;
  r.total = 10 + Next(40);
  r.correct = Next(r.total + 1);
  r.incorrect = r.total - r.correct;
  r.timeExp = Next(5);
  r.pauses = Next(4);
  r.corrections = Next(6);
  r.score = float(200.0 * r.correct / r.total - 100.0);
  r.minReaction = 1.0f + Next(20) / 10.0f;
  r.maxReaction = 3.0f + Next(50) / 10.0f;
  // Now and then no right answer came in time: no mean reaction.
  r.meanReaction = Next(10) == 0 ? 0.0f : 2.0f + Next(30) / 10.0f;
  r.props = "OrlantaCBSzybkosc=\x9crednie; OrlantaCkMysz=1; OrlantaEPoziom=3; OrlantaUDPoziom=3; ";
  r.percent = 99.0;
  r.usrBreak = Next(20) == 0;
  if (number % 5 == 0) r.note = QStringLiteral("Czyta płynniej; myli „ż” i „rz”, ćwiczyć w domu.");
  if (!withTasks) return r;
  r.tasks = BenchTasks(kTasksPerTraining, number, [level = r.levelStart](int) { return level; });
  return r;
}

struct CPractice {
  QString data, config, appdata;
};

void UsePractice(const CPractice& practice) {
  qputenv("XDG_DATA_HOME", practice.data.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", practice.config.toLocal8Bit());
  qputenv("APPDATA", practice.appdata.toLocal8Bit());
}

// Through the journal itself, as the program stores trainings; the long patient is the first.
bool BuildJournal(const CPractice& practice, bool withTasks) {
  UsePractice(practice);
  QDir().mkpath(practice.appdata);
  CSqliteJournal journal(CDataPaths::JournalPath());
  if (!journal.Open()) {
    std::fprintf(stderr, "%s\n", qPrintable(journal.LastError()));
    return false;
  }
  const auto longId = journal.AddPatient(QStringLiteral("Żaneta Łężyńska"), QString());
  const auto shortId = journal.AddPatient(QStringLiteral("Anna Nowak"), QStringLiteral("dysleksja"));
  if (!longId || !shortId) return false;
  for (int i = 1; i <= kOtherPatients; ++i)
    journal.AddPatient(QStringLiteral("Grzegorz Brzęczyszczykiewicz %1").arg(i), QString());
  for (int n = 1; n <= kLongTrainings; ++n)
    if (journal.Store(Training(*longId, n, withTasks)) != CJournal::CStoreOutcome::Stored) return false;
  for (int n = 1; n <= kShortTrainings; ++n)
    if (journal.Store(Training(*shortId, n, withTasks)) != CJournal::CStoreOutcome::Stored) return false;
  QSettings settings(CDataPaths::SettingsPath(), QSettings::IniFormat);
  settings.setValue("lastModule", "Orlanta");  // and no patient: the first choice is the one timed
  return true;
}

// Counts the paint events of the widgets that show the trainings.
class CPaintWatch : public QObject {
 public:
  explicit CPaintWatch(QList<QWidget*> widgets) : widgets_(std::move(widgets)) {
    for (QWidget* widget : widgets_) widget->installEventFilter(this);
  }
  void Reset() { painted_.clear(); }
  int Count() const { return int(painted_.size()); }
  bool AllPainted() const { return painted_.size() == widgets_.size(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted_.insert(watched);
    return false;
  }

 private:
  QList<QWidget*> widgets_;
  QSet<QObject*> painted_;
};

void RunFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Until each watched widget has painted; the paint itself runs inside processEvents, so it is in the time.
bool WaitPainted(const CPaintWatch& watch) {
  QElapsedTimer deadline;
  deadline.start();
  while (!watch.AllPainted()) {
    if (deadline.elapsed() > 10000) {
      std::fprintf(stderr, "painted %d\n", watch.Count());
      return false;
    }
    QCoreApplication::processEvents();
  }
  return true;
}

// Processor time of the whole process, both its threads: what the choice cost apart from waiting for a core.
double ProcessorMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct CTimes {
  double wall = -1, processor = -1;
  double tasks = -1;  // until the analysis box holds the figures of the tasks, read after the table
};

CTimes ChooseAndTime(TMainWindow& window, CPaintWatch& watch, qint64 patientId) {
  watch.Reset();
  QElapsedTimer timer;
  const double processorBefore = ProcessorMs();
  timer.start();
  window.SelectPatient(patientId);
  if (!WaitPainted(watch)) return {};
  CTimes times{timer.nsecsElapsed() / 1e6, ProcessorMs() - processorBefore};
  while (window.Progress()->ReadingTasks()) {
    if (timer.elapsed() > 10000) return {};
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  times.tasks = timer.nsecsElapsed() / 1e6;
  return times;
}

int RunChild(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Talvero");
  QApplication::setOrganizationName("Mendrel");
  std::unique_ptr<CSqlJournal> opened = OpenJournalAsking(CDatabaseSettings::Load(CDataPaths::SettingsPath()),
                                                          [](const QString&) { return QString(); });
  CWorkerJournal journal(std::move(opened));
  CModuleCatalog catalog;
  catalog.Discover(CDataPaths::ExecutableFolder(), &application, QGuiApplication::primaryScreen());
  int result = 0;
  {
    TMainWindow window(catalog, journal);
    window.Tabs()->setCurrentWidget(window.Progress());
    window.show();
    window.ReportJournalAtStart();
    // The start settles: the window exposed and painted, its first activation's reading of the journal done.
    RunFor(300);
    const qint64 longId = 1, shortId = 2;
    CPaintWatch watch({window.Progress()->Chart(), window.Progress()->Table()->viewport()});
    const CTimes first = ChooseAndTime(window, watch, longId);
    QList<CTimes> again;
    for (int i = 0; i < kAgain && first.wall >= 0; ++i) {
      if (ChooseAndTime(window, watch, shortId).wall < 0) break;
      again.append(ChooseAndTime(window, watch, longId));
    }
    const bool allPainted =
        std::all_of(again.begin(), again.end(), [](const CTimes& times) { return times.wall >= 0; });
    if (first.wall < 0 || again.size() < kAgain || !allPainted) {
      std::fprintf(stderr, "the progress view was never painted (%d of %d shows)\n", int(again.size()), kAgain);
      result = 1;
    } else {
      // PROGRESS_BENCH_GRAB=FILE.png keeps a picture of the window as it was timed.
      if (const QString grab = qEnvironmentVariable("PROGRESS_BENCH_GRAB"); !grab.isEmpty()) window.grab().save(grab);
      std::printf("first %.3f %.3f\n", first.wall, first.processor);
      std::printf("firsttasks %.3f\n", first.tasks);
      for (const CTimes& times : again) {
        std::printf("again %.3f %.3f\n", times.wall, times.processor);
        std::printf("againtasks %.3f\n", times.tasks);
      }
      // Two parts of it apart: the journal's answer (on its thread, as the window waits for it) and the analysis
      // of the tasks in the progress tab's box.
      for (int i = 0; i < kAgain; ++i) {
        QElapsedTimer part;
        part.start();
        if (journal.TrainingsWithoutTasks(longId).size() != kLongTrainings) result = 1;
        std::printf("read %.3f\n", part.nsecsElapsed() / 1e6);
        part.restart();
        const QList<CTrainingRecord> trainings = journal.Trainings(longId);
        std::printf("readtasks %.3f\n", part.nsecsElapsed() / 1e6);
        part.restart();
        const CTaskAnalysis analysis = CTaskAnalysis::Of(trainings);
        std::printf("analysis %.3f\n", part.nsecsElapsed() / 1e6);
      }
    }
  }
  catalog.FinalizeAll();
  return result;
}

double Median(QList<double> values) {
  std::sort(values.begin(), values.end());
  const qsizetype n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const char* what, const QList<double>& values) {
  if (values.isEmpty()) return;
  std::printf("  %-40s median %7.1f ms   range %7.1f to %7.1f ms   (%lld)\n", what, Median(values),
              *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
              qlonglong(values.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && QByteArray(argv[1]) == "--child") return RunChild(argc, argv);
  const int starts = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
  QCoreApplication application(argc, argv);
  QTemporaryDir folder;
  // TALVERO_BENCH_KEEP=1 leaves the journals behind, to run a child alone under a profiler.
  folder.setAutoRemove(qEnvironmentVariableIsEmpty("TALVERO_BENCH_KEEP"));
  const CPractice plain{folder.filePath("plain/data"), folder.filePath("plain/config"), folder.filePath("plain/app")};
  const CPractice tasks{folder.filePath("tasks/data"), folder.filePath("tasks/config"), folder.filePath("tasks/app")};
  QElapsedTimer timer;
  timer.start();
  if (!BuildJournal(plain, false) || !BuildJournal(tasks, true)) return 1;
  std::fprintf(stderr, "journals built in %.1f s in %s\n", timer.elapsed() / 1000.0, qPrintable(folder.path()));

  struct CFigures {
    QList<double> first, firstProcessor, firstTasks, again, againProcessor, againTasks, read, readTasks, analysis;
  };
  CFigures figures[2];
  const CPractice* practices[2] = {&plain, &tasks};
  // Alternating, so a load that comes and goes on the machine falls on both alike.
  for (int start = 0; start < starts; ++start)
    for (int which = 0; which < 2; ++which) {
      // The child's choices are remembered; each start begins with none again.
      UsePractice(*practices[which]);
      QSettings(CDataPaths::SettingsPath(), QSettings::IniFormat).remove("lastPatient");
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert("XDG_DATA_HOME", practices[which]->data);
      environment.insert("XDG_CONFIG_HOME", practices[which]->config);
      environment.insert("APPDATA", practices[which]->appdata);
      QProcess child;
      child.setProcessEnvironment(environment);
      child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
      child.start(QCoreApplication::applicationFilePath(), {"--child"});
      if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "a start failed\n");
        return 1;
      }
      for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 2) continue;
        CFigures& f = figures[which];
        const double ms = parts[1].toDouble();
        if (parts[0] == "first") f.first.append(ms);
        if (parts[0] == "again") f.again.append(ms);
        if (parts[0] == "read") f.read.append(ms);
        if (parts[0] == "readtasks") f.readTasks.append(ms);
        if (parts[0] == "firsttasks") f.firstTasks.append(ms);
        if (parts[0] == "againtasks") f.againTasks.append(ms);
        if (parts[0] == "analysis") f.analysis.append(ms);
        if (parts.size() < 3) continue;
        if (parts[0] == "first") f.firstProcessor.append(parts[2].toDouble());
        if (parts[0] == "again") f.againProcessor.append(parts[2].toDouble());
      }
    }
  std::printf("patient with %d trainings chosen, until the chart and the table are painted; %d starts each\n",
              kLongTrainings, starts);
  for (int which = 0; which < 2; ++which) {
    std::printf("%s\n", which == 0 ? "trainings without tasks:" : "trainings of 40 tasks:");
    Report("first show after the start", figures[which].first);
    Report("... its processor time", figures[which].firstProcessor);
    Report("again (after another patient)", figures[which].again);
    Report("... its processor time", figures[which].againProcessor);
    Report("the analysis filled in, first show", figures[which].firstTasks);
    Report("the analysis filled in, again", figures[which].againTasks);
    Report("of it, the journal's answer (no tasks)", figures[which].read);
    Report("the trainings with their tasks (apart)", figures[which].readTasks);
    Report("of it, the analysis of the tasks", figures[which].analysis);
  }
  return 0;
}
