// Benchmarks of own material with 2 000 sets in a level: `talvero --check-material` as a process, and the same
// check in the process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "CMaterialFileCheck.h"

namespace {

constexpr int kSets = 2000;

// Every set differs in its words and names, so no check is cut short by a repeated category.
QByteArray LargeMaterial() {
  QByteArray text = "POZIOM\n";
  for (int i = 0; i < kSets; ++i) {
    const QByteArray n = QByteArray::number(i);
    text += n + ". wyraz" + n + "a, wyraz" + n + "b, wyraz" + n + "c – nazwa" + n + "a, <b>kategoria" + n +
            "</b>, nazwa" + n + "b, nazwa" + n + "c $M\n";
  }
  return text;
}

QString gFolder;
QString MaterialPath() { return gFolder + "/material.txt"; }

void BM_CheckMaterialCommand(benchmark::State& state) {
  const QString program = QCoreApplication::applicationDirPath() + "/talvero";
  for (auto _ : state) {
    QProcess process;
    process.start(program, {"--check-material", MaterialPath()});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
      state.SkipWithError("talvero --check-material did not pass the material");
      return;
    }
  }
}
BENCHMARK(BM_CheckMaterialCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CheckMaterialInProcess(benchmark::State& state) {
  for (auto _ : state) {
    const CFileCheck check = CheckMaterialFile(MaterialPath());
    benchmark::DoNotOptimize(check.lines.size());
  }
}
BENCHMARK(BM_CheckMaterialInProcess)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir folder;
  gFolder = folder.path();
  QFile file(MaterialPath());
  if (!file.open(QIODevice::WriteOnly) || file.write(LargeMaterial()) < 0) return 1;
  file.close();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
