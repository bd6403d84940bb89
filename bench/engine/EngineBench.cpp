// Benchmarks: the material reader's throughput, and a full drawing pass over levels of growing size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "COrlanta.h"
#include "ContainerBytes.h"
#include "MaterialParser.h"
#include "MessageBox.h"
#include "Random.h"

namespace {

// Sets of the usual shape: a number, three group words, the dash, four options with the bold category, a mark.
std::string Material(int levels, int setsPerLevel) {
  std::string text;
  for (int level = 0; level < levels; ++level) {
    text += "POZIOM\r\n";
    // The literal is split after \xf3 because a hex escape takes every hex digit that follows, and
    // the b and e of "bel" would become part of it.
    for (int set = 0; set < setsPerLevel; ++set)
      text += std::to_string(set + 1) + ". wr\xf3" "bel, kos, sikorka \x96 ssaki, ryby, <b>ptaki</b>, owady $M\r\n";
  }
  return text;
}

// The folder is made once, on the first call, when mkdtemp replaces the X characters in the
// pattern. Every later call returns the same path, which main relies on when it deletes the
// folder.
std::filesystem::path ScratchFolder() {
  static const std::filesystem::path folder = [] {
    char pattern[] = "/tmp/orlanta-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::filesystem::path(made ? made : "/tmp");
  }();
  return folder;
}

// The file name is fixed, so every call writes to the same path. Write the container immediately
// before building the engine that reads it.
std::string WriteContainer(const std::string& text) {
  return testbytes::WriteContainerFile((ScratchFolder() / "vmx_Orlanta.dat").string(), {{kMaterialName, text}});
}

void BM_ParseMaterial(benchmark::State& state) {
  const std::string text = Material(10, 10000);
  for (auto _ : state) {
    // The vector and parser are new in each iteration, so no parse adds to the levels of the one
    // before. Building and destroying them is part of the measured time.
    CVektorPoziomow levels;
    MaterialParser parser(levels);
    if (!parser.ParseText(text)) state.SkipWithError("the generated material did not load");
    benchmark::DoNotOptimize(levels);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  // 10 levels of 10000 sets each; change this together with the arguments of Material above.
  state.counters["sets"] = 100000;
}
BENCHMARK(BM_ParseMaterial)->Unit(benchmark::kMillisecond);

void BM_NextTaskPass(benchmark::State& state) {
  const auto sets = static_cast<int>(state.range(0));
  COrlanta engine(WriteContainer(Material(1, sets)));
  if (!engine.LoadMaterial()) state.SkipWithError("the generated material did not load");
  engine.Properties().Poziom = 0;
  // A fixed seed gives every run the same sequence of draws, so the timings can be compared.
  SeedRandom(1);
  for (auto _ : state) {
    engine.ResetTraining();
    // One draw for each set in the level, so a pass over 1000 sets makes 1000 calls. This is the N
    // that the complexity fit gets below.
    for (int i = 0; i < sets; ++i) engine.NextTask(0);
    benchmark::DoNotOptimize(engine.Cwiczenie().setIndex);
  }
  state.SetComplexityN(sets);
}
BENCHMARK(BM_NextTaskPass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
  // The engine prepares its log folder on construction; keep it out of the user's folders.
  setenv("APPDATA", ScratchFolder().c_str(), 1);
  // Every message is answered with mbOK at once, so an unattended run never waits for a click.
  SetMessageHandler([](MsgKind, const std::string&, const std::string&, int) { return static_cast<int>(mbOK); });
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(ScratchFolder());
  return 0;
}
