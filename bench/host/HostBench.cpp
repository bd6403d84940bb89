// Benchmarks of the host with a practice's journal of 200 patients and 131 072 trainings, against an empty one: the
// start to the first window, the progress of a patient with 1 000 trainings and its range report, and
// `talvero --export-csv` of everything with its peak memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cstdio>

#include "CDataPaths.h"
#include "CModuleCatalog.h"
#include "CSqliteJournal.h"
#include "CTrainingReport.h"
#include "CWorkerJournal.h"
#include "TMainWindow.h"
#include "TProgressChart.h"
#include "TProgressView.h"

namespace {

constexpr int kPatients = 200;
constexpr int kTrainings = 131072;
constexpr int kLongPatientTrainings = 1000;  // patient 1; the others share the rest
constexpr qint64 kLongPatient = 1;
constexpr qint64 kShortPatient = 2;

// The folders of one journal: its data (the database) and its settings (the last patient and exercise).
struct CPractice {
  QString data;
  QString config;
};

// Filled in by main before any benchmark runs, and only read after that.
CPractice gEmpty, gFull;

// The practice is chosen through the process environment alone, so this must be called before
// CDataPaths is asked for a path. The setting outlasts the benchmark that made it, so each
// benchmark that opens a journal in this process calls it first.
void UsePractice(const CPractice& practice) {
  qputenv("XDG_DATA_HOME", practice.data.toLocal8Bit());
  qputenv("XDG_CONFIG_HOME", practice.config.toLocal8Bit());
}

// A settings snapshot of the length the module delivers, Windows-1250.
QByteArray Snapshot(int level) {
  QByteArray props;
  const char* const names[] = {
      "CBSzybkosc",      "CkCzasReakcji",    "CkCzasTreningu", "CkDzwiek",        "CkEkranDotykowy",
      "CkInformacja",    "CkKlawiatura",     "CkMysz",         "CkPoprawki",      "CkPrzerwy",
      "CkWielkieLitery", "ECzasReakcji",     "ECzasTreningu",  "ELiczbaPoprawek", "EPoziom",
      "EProgDolny",      "EProgGorny",       "RBSlowa",        "RBZdania",        "UDCzasReakcji",
      "UDCzasTreningu",  "UDLiczbaPoprawek", "UDPoziom",       "UDProgDolny",     "UDProgGorny"};
  for (const char* name : names) {
    props += "Orlanta";
    props += name;
    props += '=';
    // Names starting with Ck or RB get 1 and the others get the level. With level 7 this gives
    // "OrlantaCkMysz=1; " and "OrlantaEPoziom=7; ".
    props += QByteArray(name).startsWith("Ck") || QByteArray(name).startsWith("RB") ? "1" : QByteArray::number(level);
    props += "; ";
  }
  // The byte 9c is the letter ś in Windows-1250. The r after it is not a hex digit, so this
  // literal needs no split.
  return props + "OrlantaCBSzybkosc=\x9crednie; ";
}

// Returns false in every case, so that "exec() || Fail(...)" prints the database error and yields
// false in one expression.
bool Fail(const QString& what, const QSqlError& error) {
  std::fprintf(stderr, "%s: %s\n", qPrintable(what), qPrintable(error.text()));
  return false;
}

// The schema comes from the journal itself; the rows go in through one prepared statement in one transaction.
bool BuildJournal(const CPractice& practice, bool withTrainings) {
  UsePractice(practice);
  {
    // The inner block destroys this journal before the filling code below opens its own connection
    // to the same file.
    CSqliteJournal journal(CDataPaths::JournalPath());
    if (!journal.Open()) {
      std::fprintf(stderr, "%s\n", qPrintable(journal.LastError()));
      return false;
    }
  }
  // The destructor writes the settings to disk when the function returns, so they are in place
  // before the first benchmark. The last patient is set only for the full journal, because the
  // empty one has no patients to select.
  QSettings settings(CDataPaths::SettingsPath(), QSettings::IniFormat);
  settings.setValue("lastModule", "Orlanta");
  if (!withTrainings) return true;
  settings.setValue("lastPatient", kLongPatient);

  bool ok = true;
  {
    // A named connection keeps the filling apart from Qt's default one. The block around it
    // matters: the database handle and both queries must be gone before removeDatabase is called
    // at the end.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-fill");
    db.setDatabaseName(CDataPaths::JournalPath());
    // Without the explicit transaction SQLite would commit each of the more than 100000 inserts
    // separately, which is far slower.
    if (!db.open() || !db.transaction()) return Fail("open", db.lastError());
    QSqlQuery patient(db);
    patient.prepare("INSERT INTO patients (id, name, note) VALUES (?, ?, ?)");
    for (int id = 1; id <= kPatients && ok; ++id) {
      patient.addBindValue(id);
      patient.addBindValue(id == kLongPatient ? QStringLiteral("Żaneta Łężyńska")
                                              : QStringLiteral("Pacjent %1 Grzegorz Brzęczyszczykiewicz").arg(id));
      // Every fourth patient has a note, 50 in all. The others get QString(""), which is empty but
      // not null, because Qt would bind a null string as SQL NULL.
      patient.addBindValue(id % 4 == 0 ? QStringLiteral("dysleksja; ćwiczy dwa razy w tygodniu") : QString(""));
      ok = patient.exec() || Fail("patient", patient.lastError());
    }
    QSqlQuery training(db);
    training.prepare(
        "INSERT INTO trainings (patient_id, module, start_time, work_time, pause_time, host_value1, host_value2,"
        " level_start, level_stop, correct, incorrect, total, time_exp, pauses, reserved, corrections, score,"
        " min_reaction, max_reaction, mean_reaction, script, props, percent, usr_break, note)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A small linear congruential generator with a fixed seed, so every run builds the same
    // journal. The unsigned multiplication wraps by definition. The result comes from the upper 16
    // bits, since the lowest bits of such a generator repeat quickly, and lies between 0 and below
    // - 1; below must be positive.
    quint32 seed = 12345;
    const auto next = [&seed](int below) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 16) % unsigned(below));
    };
    // 99000 trainings over 199 patients give 497 each with 97 left over, and those 97 are handed
    // out one at a time.
    const int perOther = (kTrainings - kLongPatientTrainings) / (kPatients - 1);
    int extra = (kTrainings - kLongPatientTrainings) % (kPatients - 1);
    for (int id = 1; id <= kPatients && ok; ++id) {
      // The counter goes down only for patients other than the long one. Patients 2 to 98
      // therefore get 498 trainings and patients 99 to 200 get 497, which adds up to exactly
      // 99000.
      const int count = id == kLongPatient ? kLongPatientTrainings : perOther + (extra-- > 0 ? 1 : 0);
      for (int n = 1; n <= count && ok; ++n) {
        // total is 10 to 49 and level 1 to 12. correct is drawn from 0 to total, hence the + 1, so
        // the incorrect count below can't become negative.
        const int total = 10 + next(40), correct = next(total + 1), level = 1 + next(12);
        // One training a day or so from 1 January 2021, between 8:00 and 18:00.
        const double start = 44197.0 + n * 1.3 + (8 + next(10)) / 24.0 + next(60) / 1440.0;
        // The values are bound by position and must stay in the order of the column list above. A
        // braced list is evaluated from left to right, so the next() calls also run in a fixed
        // order; adding or moving one changes all the data after it. Times are fractions of a day:
        // 300 to 1799 seconds of work, divided by 86400. The score runs from -100 to 100, for
        // example 30 correct of 40 gives 200.0 * 30 / 40 - 100 = 50.
        const QVariantList values = {
            id,
            "Orlanta",
            start,
            (300 + next(1500)) / 86400.0,
            next(120) / 86400.0,
            id,
            n,
            level,
            level + next(3) - 1,
            correct,
            total - correct,
            total,
            next(5),
            next(4),
            0,
            next(6),
            200.0 * correct / total - 100.0,
            1.0 + next(20) / 10.0,
            3.0 + next(50) / 10.0,
            2.0 + next(30) / 10.0,
            QByteArray(""),
            Snapshot(level),
            total >= 3 ? 99.0 : 0.0,
            int(next(20) == 0),
            n % 5 == 0 ? QStringLiteral("Czyta płynniej; myli „ż” i „rz”, ćwiczyć w domu.") : QString("")};
        for (const QVariant& value : values) training.addBindValue(value);
        ok = training.exec() || Fail("training", training.lastError());
      }
    }
    // Commits only if every insert succeeded. After a failure the connection is closed with the
    // transaction still open, and SQLite discards the rows.
    ok = ok && (db.commit() || Fail("commit", db.lastError()));
    db.close();
  }
  // Qt requires that no query or handle still uses the connection here, which is why this stands
  // outside the block.
  QSqlDatabase::removeDatabase("bench-fill");
  return ok;
}

// Until the window is on the screen and painted: the first thing a therapist sees.
void ShowAndPaint(QWidget& window) {
  // The native window doesn't exist until the widget is shown, so the handle is tested before
  // isExposed. The last processEvents delivers the paint events still waiting after the exposure.
  window.show();
  while (!window.windowHandle() || !window.windowHandle()->isExposed()) QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

// What main() does up to the first window: the journal, the modules beside the program, the window with the
// last patient and exercise selected again.
void BM_StartToFirstWindow(benchmark::State& state) {
  UsePractice(state.range(0) ? gFull : gEmpty);
  auto* application = static_cast<QApplication*>(QCoreApplication::instance());
  for (auto _ : state) {
    auto journal = std::make_unique<CSqliteJournal>(CDataPaths::JournalPath());
    journal->Open();
    auto catalog = std::make_unique<CModuleCatalog>();
    catalog->Discover(CDataPaths::ExecutableFolder(), application, QGuiApplication::primaryScreen());
    auto window = std::make_unique<TMainWindow>(*catalog, *journal);
    ShowAndPaint(*window);
    window->ReportJournalAtStart();
    state.PauseTiming();
    window.reset();
    catalog->FinalizeAll();
    catalog.reset();
    journal.reset();
    state.ResumeTiming();
  }
  state.SetLabel(state.range(0) ? "200 patients, 131072 trainings" : "empty journal");
}
BENCHMARK(BM_StartToFirstWindow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The therapist picks the patient with 1 000 trainings: the table, the chart and the patient's settings.
void BM_ShowLongProgress(benchmark::State& state) {
  UsePractice(gFull);
  auto* application = static_cast<QApplication*>(QCoreApplication::instance());
  CSqliteJournal journal(CDataPaths::JournalPath());
  journal.Open();
  CModuleCatalog catalog;
  catalog.Discover(CDataPaths::ExecutableFolder(), application, QGuiApplication::primaryScreen());
  {
    // The inner block destroys the window before FinalizeAll is called on the catalog it was
    // given.
    TMainWindow window(catalog, journal);
    // Widgets on a hidden tab are not painted, so the progress tab must be in front for the
    // drawing to be measured.
    window.Tabs()->setCurrentWidget(window.Progress());
    ShowAndPaint(window);
    for (auto _ : state) {
      state.PauseTiming();
      // Going back to the short patient makes every timed selection a real change. Its repaint is
      // finished here, so that none of it runs into the measured part.
      window.SelectPatient(kShortPatient);
      QCoreApplication::processEvents();
      state.ResumeTiming();
      window.SelectPatient(kLongPatient);
      // Qt only queues the repaint during the selection; handling the events here brings the
      // painting into the measured time.
      QCoreApplication::processEvents();
    }
  }
  catalog.FinalizeAll();
}
BENCHMARK(BM_ShowLongProgress)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The parts of it: the journal's query, and the progress view filled and painted with what it returned.
void BM_ReadLongProgress(benchmark::State& state) {
  UsePractice(gFull);
  CSqliteJournal journal(CDataPaths::JournalPath());
  journal.Open();
  for (auto _ : state) benchmark::DoNotOptimize(journal.Trainings(kLongPatient));
}
BENCHMARK(BM_ReadLongProgress)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_FillLongProgress(benchmark::State& state) {
  UsePractice(gFull);
  CSqliteJournal journal(CDataPaths::JournalPath());
  journal.Open();
  // Read once before the loop, so that the database has no share in the time of filling the view.
  const QList<CTrainingRecord> trainings = journal.Trainings(kLongPatient);
  const std::optional<CPatient> patient = journal.Patient(kLongPatient);
  // This function turns a module code into the text to show, here "Orlanta" into "Orlanta -
  // Czytanie", so no catalog has to be loaded.
  TProgressView view([](const QString& code) { return code + " - Czytanie"; });
  view.resize(900, 700);
  ShowAndPaint(view);
  for (auto _ : state) {
    state.PauseTiming();
    // The first ten trainings are the untimed starting state, so each timed call has to grow the
    // view from 10 rows of data to 1000.
    view.ShowTrainings(patient, trainings.mid(0, 10));
    QCoreApplication::processEvents();
    state.ResumeTiming();
    view.ShowTrainings(patient, trainings);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_FillLongProgress)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The range report of all 1 000 trainings of the patient as an A4 PDF: the chart, the table with the notes.
void BM_RangeReportOfThousand(benchmark::State& state) {
  UsePractice(gFull);
  CSqliteJournal journal(CDataPaths::JournalPath());
  journal.Open();
  const QList<CTrainingRecord> trainings = journal.Trainings(kLongPatient);
  const CPatient patient = journal.Patient(kLongPatient).value_or(CPatient{});
  const QDate from = trainings.front().StartDateTime().date(), to = trainings.back().StartDateTime().date();
  QTemporaryDir out;
  qint64 bytes = 0;
  for (auto _ : state) {
    const CTrainingReport report = CTrainingReport::ForRange(
        patient, trainings, from, to, [](const QString& code) { return code + " - Czytanie"; },
        &TProgressChart::PaintInto);
    QString error;
    if (!report.WritePdf(out.filePath("zakres.pdf"), &error)) {
      state.SkipWithError(qPrintable(error));
      break;
    }
    bytes = QFileInfo(out.filePath("zakres.pdf")).size();
  }
  state.counters["trainings"] = double(trainings.size());
  state.counters["kB"] = double(bytes) / 1e3;
}
BENCHMARK(BM_RangeReportOfThousand)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The progress tab's export of the patient's 1 000 trainings, as the program runs it: read from the journal on its
// own thread and written there, until the window hears it has ended; meanwhile a 1 ms timer on the window's thread
// measures the longest the window went without its events.
void BM_WindowExportOfThousand(benchmark::State& state) {
  UsePractice(gFull);
  auto opened = std::make_unique<CSqliteJournal>(CDataPaths::JournalPath());
  opened->Open();
  CWorkerJournal journal(std::move(opened));
  const CPatient patient = journal.Patient(kLongPatient).value_or(CPatient{});
  TProgressView view([](const QString& code) { return code + " - Czytanie"; });
  view.ReadExportsFrom(&journal);
  view.ShowTrainings(patient, journal.Trainings(kLongPatient));
  QTemporaryDir out;
  const QString path = out.filePath("pacjent.csv");
  double longestGapMs = 0;
  bool written = true;
  for (auto _ : state) {
    bool finished = false;
    QObject::connect(
        &view, &TProgressView::exportFinished, &view,
        [&](bool ok) {
          finished = true;
          written = ok;
        },
        Qt::SingleShotConnection);
    QElapsedTimer since;
    since.start();
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] {
      longestGapMs = std::max(longestGapMs, since.nsecsElapsed() / 1e6);
      since.start();
    });
    beat.start(1);
    view.ExportCsvTo(path);
    while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    longestGapMs = std::max(longestGapMs, since.nsecsElapsed() / 1e6);
  }
  if (!written) state.SkipWithError("the export failed");
  state.counters["kB"] = double(QFileInfo(path).size()) / 1e3;
  state.counters["longest_gap_ms"] = longestGapMs;
}
BENCHMARK(BM_WindowExportOfThousand)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The built program as a process, the way a practice's script would run it; started through peak_of, which says
// how much memory it took at most.
void BM_ExportCsvOfEverything(benchmark::State& state) {
  const QString folder = QCoreApplication::applicationDirPath();
  QTemporaryDir out;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_DATA_HOME", gFull.data);
  environment.insert("XDG_CONFIG_HOME", gFull.config);
  qint64 bytes = 0;
  long peakKiB = 0;
  for (auto _ : state) {
    const QString file = out.filePath("wszyscy.csv");
    QFile::remove(file);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(folder + "/peak_of", {folder + "/talvero", "--export-csv", file});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
      state.SkipWithError(qPrintable("talvero --export-csv failed: " + process.readAllStandardError()));
      break;
    }
    peakKiB = std::max(peakKiB, process.readAllStandardOutput().trimmed().toLong());
    bytes = QFileInfo(file).size();
  }
  state.counters["MB"] = double(bytes) / 1e6;
  state.counters["peak_MB"] = double(peakKiB) * 1024 / 1e6;
}
BENCHMARK(BM_ExportCsvOfEverything)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // Declared first, so it is destroyed last: the folder is removed only after the application
  // object is gone.
  QTemporaryDir folder;  // the journals, the settings and the modules' logs stay out of the user's folders
  // TALVERO_BENCH_KEEP=1 leaves the journals behind, to look at their query plans.
  folder.setAutoRemove(qEnvironmentVariableIsEmpty("TALVERO_BENCH_KEEP"));
  gEmpty = {folder.filePath("empty/data"), folder.filePath("empty/config")};
  gFull = {folder.filePath("full/data"), folder.filePath("full/config")};
  qputenv("APPDATA", folder.filePath("appdata").toLocal8Bit());
  // Comes before the journals are built, because Qt needs an application object to load its SQL
  // drivers.
  QApplication application(argc, argv);
  QDir().mkpath(CDataPaths::LogBaseFolder());
  QElapsedTimer timer;
  timer.start();
  // Both journals are complete before the first benchmark, so none of them pays for the filling.
  // The cause of a failure has already been printed.
  if (!BuildJournal(gEmpty, false) || !BuildJournal(gFull, true)) return 1;
  // Goes to stderr, which keeps the benchmark report on stdout free of it. The path shows where to
  // find the journals when they are kept.
  std::fprintf(stderr, "journal of %d patients and %d trainings built in %.1f s (%.0f MB) in %s\n", kPatients,
               kTrainings, timer.elapsed() / 1000.0,
               QFileInfo(gFull.data + "/Mendrel/Talvero/talvero.sqlite").size() / 1e6, qPrintable(folder.path()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
