// Benchmarks of own material with 2 000 sets in a level: `talvero --check-material` as a process, the same check
// in the process, and the editor's committed edit and level switch.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "CMaterialFileCheck.h"
#include "CMaterialText.h"
#include "CSetTableModel.h"
#include "TMaterialEditor.h"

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

CMaterialModel LargeModel() {
  CMaterialModel model = ImportText(LargeMaterial()).read.model;
  model.levels << model.levels[0];  // a second level as large, to switch to
  return model;
}

// One cell typed and committed, as the table's editor commits it: the change, its undo step and the checks.
void BM_EditorCommitEdit(benchmark::State& state) {
  TMaterialEditor editor;
  editor.resize(1280, 800);
  editor.show();
  editor.SetMaterial(LargeModel(), false);
  CSetTableModel& sets = *editor.SetModel();
  int i = 0;
  for (auto _ : state) {
    sets.setData(sets.index(1000, CSetTableModel::Word1), "wyraz" + QString::number(++i));
    QCoreApplication::processEvents();  // the table repaints what changed
  }
}
BENCHMARK(BM_EditorCommitEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EditorSwitchLevel(benchmark::State& state) {
  TMaterialEditor editor;
  editor.resize(1280, 800);
  editor.show();
  editor.SetMaterial(LargeModel(), false);
  int level = 0;
  for (auto _ : state) {
    editor.SelectLevel(level = 1 - level);
    QCoreApplication::processEvents();
  }
}
BENCHMARK(BM_EditorSwitchLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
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
