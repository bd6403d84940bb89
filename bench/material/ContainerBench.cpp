// Benchmarks: opening a container of 10 000 entries (one directory block read and sorted), and 10 000 lookups in it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RESDATFILE.h"
#include "Random.h"

namespace {

constexpr int kEntries = 10000;

// Nine-byte names, so that 10 000 entries still fit the 256 KiB directory block; written in reverse order, so the
// reader's sort has work to do.
std::string EntryName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "s%04d.bmp", i);
  return name;
}

std::string LookupName(int i) {
  char name[16];
  std::snprintf(name, sizeof name, "S%04d.BMP", i);  // callers may write names in any case
  return name;
}

void Put32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The container in a scratch folder that goes when the program ends.
class ScratchContainer {
 public:
  ScratchContainer() {
    char pattern[] = "/tmp/orlanta-bench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) folder_ = pattern;
    path_ = (folder_.empty() ? std::filesystem::path("/tmp") : folder_) / "vmx_Orlanta.dat";
    std::string directory;
    Put32(directory, kEntries);
    const std::uint32_t dataStart = 4 + kEntries * (9 + 17);
    for (int i = kEntries - 1; i >= 0; --i) {
      Put32(directory, 0);
      directory += EntryName(i);
      directory.push_back('\0');
      Put32(directory, dataStart + static_cast<std::uint32_t>(i));
      Put32(directory, 1);
      Put32(directory, 4);
    }
    std::ofstream(path_, std::ios::binary) << directory << std::string(kEntries, 'x');
  }
  ~ScratchContainer() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path folder_;
  std::filesystem::path path_;
};

const std::string& ContainerPath() {
  static const ScratchContainer container;
  static const std::string path = container.Path();
  return path;
}

void BM_OpenContainer(benchmark::State& state) {
  const std::string& path = ContainerPath();
  for (auto _ : state) {
    RESDATFILE container(path);
    if (container.Directory().size() != kEntries) state.SkipWithError("the directory did not fit the block");
    benchmark::DoNotOptimize(container.Directory().data());
  }
}
BENCHMARK(BM_OpenContainer)->Unit(benchmark::kMicrosecond);

void BM_TenThousandLookups(benchmark::State& state) {
  const RESDATFILE container(ContainerPath());
  std::vector<std::string> names;
  SeedRandom(7);
  for (int i = 0; i < kEntries; ++i) names.push_back(LookupName((RandomNumber() * 32768 + RandomNumber()) % kEntries));
  for (auto _ : state) {
    int found = 0;
    for (const std::string& name : names) found += container.FindEntry(name) >= 0 ? 1 : 0;
    if (found != kEntries) state.SkipWithError("a name was not found");
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_TenThousandLookups)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
