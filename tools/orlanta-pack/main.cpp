// orlanta-pack: builds, lists, extracts from and checks resource containers for material authors.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ContainerScan.h"
#include "ContainerWriter.h"
#include "Cp1250.h"
#include "PackError.h"
#include "RESDATFILE.h"

namespace {

// The exit codes promised at the end of kUsage; scripts can tell a bad file from a bad command
// line.
constexpr int kOk = 0;
constexpr int kBadInput = 1;
constexpr int kWrongUsage = 2;

constexpr const char* kUsage =
    "usage: orlanta-pack build DIR OUT.dat      pack every file under DIR (sub-folders become \\-joined names)\n"
    "       orlanta-pack list FILE.dat          print name, kind, offset and size of every entry, tab-separated\n"
    "       orlanta-pack extract FILE.dat NAME OUT\n"
    "                                           write the entry NAME (any letter case) to OUT\n"
    "       orlanta-pack check FILE.dat         list every problem; exit 1 when there is any\n"
    "       orlanta-pack --help | --version\n"
    "File names are UTF-8 on disk and Windows-1250 inside the container.\n"
    "Exit status: 0 success, 1 bad input, 2 wrong usage.\n";

// Failures arrive as exceptions and become kBadInput in main.
int Build(const std::string& folder, const std::string& out) {
  BuildContainer(folder, out);
  return kOk;
}

// Problems found by the scan are not reported here; that is Check's work. The loop's reference to
// the entries keeps the temporary scan alive until the loop ends.
int List(const std::string& path) {
  for (const ScannedEntry& entry : ScanContainer(path).entries)
    std::printf("%s\t%u\t%d\t%d\n", Cp1250ToUtf8(entry.name).c_str(), unsigned{entry.kind}, entry.offset, entry.size);
  return kOk;
}

// Writing comes last, so a bad container, name or entry leaves OUT untouched.
int Extract(const std::string& path, const std::string& name, const std::string& out) {
  // Must precede the reader, which reports a failure only as a status without a reason.
  std::fclose(OpenInputFile(path));  // says why a path that is no regular file cannot be opened
  const RESDATFILE container(path);
  if (container.Status() != 0) throw PackError("cannot open " + path);
  // Entries are looked up by their Windows-1250 bytes, so the UTF-8 argument is converted first.
  const auto stored = Utf8ToCp1250(name);
  if (!stored) throw PackError("the name has no Windows-1250 form: " + name);
  const int index = container.FindEntry(*stored);
  if (index < 0) throw PackError("no entry named " + name + " in " + path);
  std::vector<char> bytes;
  if (!container.ReadEntry(index, bytes)) throw PackError("the entry " + name + " lies outside the file " + path);
  WriteFileAtomically(out, bytes);
  return kOk;
}

// Problems go to standard output, one per line, and the count to standard error, so the list can
// be piped on by itself.
int Check(const std::string& path) {
  const ContainerScan scan = ScanContainer(path);
  for (const std::string& problem : scan.problems) std::printf("%s\n", problem.c_str());
  if (scan.problems.empty()) {
    std::printf("%s: %zu entries, no problems\n", path.c_str(), scan.entries.size());
    return kOk;
  }
  std::fprintf(stderr, "orlanta-pack: %s: %zu problem(s)\n", path.c_str(), scan.problems.size());
  return kBadInput;
}

int WrongUsage() {
  std::fputs(kUsage, stderr);
  return kWrongUsage;
}

// A command matches only with its exact number of arguments; "build dir" has two instead of three
// and falls through to WrongUsage.
int Run(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return kOk;
  }
  if (args.size() == 1 && (args[0] == "--version" || args[0] == "-V")) {
    std::printf("orlanta-pack %s\n", ORLANTA_PACK_VERSION);
    return kOk;
  }
  // Guards args[0] below.
  if (args.empty()) return WrongUsage();
  const std::string& command = args[0];
  if (command == "build" && args.size() == 3) return Build(args[1], args[2]);
  if (command == "list" && args.size() == 2) return List(args[1]);
  if (command == "extract" && args.size() == 4) return Extract(args[1], args[2], args[3]);
  if (command == "check" && args.size() == 2) return Check(args[1]);
  return WrongUsage();
}

}  // namespace

// Errors thrown by the commands end here as one line on standard error and exit code 1.
int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orlanta-pack: %s\n", error.what());
    return kBadInput;
  }
}
