// Tests of orlanta-pack: stored names, building, and the command line's round trip, errors and exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ContainerBytes.h"
#include "ContainerScan.h"
#include "ContainerWriter.h"
#include "NamedPipes.h"
#include "PackError.h"
#include "RESDATFILE.h"

using namespace testbytes;
namespace fs = std::filesystem;

namespace {

using Strings = std::vector<std::string>;

// A file that cannot be opened comes back as an empty string, just like an empty one, so tests
// that care about the difference check fs::exists or the exit code as well.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Inside single quotes the shell takes each character literally, so only the quote itself needs
// work: it closes the string, adds an escaped quote and reopens. it's becomes 'it'\''s'. This lets
// backslashes, spaces and UTF-8 names reach the tool unchanged.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// exitCode stays -1 when the command could not be started or did not exit by itself, a value that
// matches none of the tool's own codes 0, 1 and 2.
struct RunResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// A final newline adds no empty line: "a\n" gives one element and "" gives none. Tests count on
// this when they expect exactly one line of error text.
Strings Lines(const std::string& text) {
  Strings lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Directory iteration has no fixed order, so the names are sorted before they can be compared with
// a literal list. Sub-folders appear by name and are not entered.
Strings FolderListing(const fs::path& folder) {
  Strings names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class OrlantaPackTest : public ::testing::Test {
 protected:
  // Runs the real executable through the shell. popen hands back standard output alone, so
  // standard error goes to a file in the test's folder.
  RunResult Pack(const Strings& args) {
    std::string command = ShellQuoted(ORLANTA_PACK_PATH);
    for (const std::string& arg : args) command += " " + ShellQuoted(arg);
    const fs::path errFile = dir_.Path() / "stderr.txt";
    command += " 2>" + ShellQuoted(errFile.string());
    RunResult result;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char chunk[4096];
    // Reads to the end before pclose, so a tool with much output never blocks on a full pipe.
    // Appending by length keeps zero bytes.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) result.out.append(chunk, got);
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Read after pclose has waited for the command, when the error text is complete. The file is
    // then removed, because tests compare the folder's exact listing after a run.
    result.err = ReadWhole(errFile);
    fs::remove(errFile);
    return result;
  }

  // The material folder of an author: Polish names in UTF-8 and a std/ sub-folder.
  fs::path MakeMaterialFolder() {
    dir_.Write("src/vmx_Orlanta_Czytanie.txt", "POZIOM 1\n");
    dir_.Write("src/minął czas.wav", "RIFF-minal");
    dir_.Write("src/_ping_dobrze.wav", "RIFF-ping");
    dir_.Write("src/std/_głośnik.bmp", "BM-speaker");
    dir_.Write("src/std/clock_0_00.bmp", "BM-clock");
    // The length is given because the bytes contain a zero, at which a plain literal would be cut
    // to two bytes.
    dir_.Write("src/std/Zdjęcie.JPEG", std::string("\xFF\xD8\0\x01", 4));
    dir_.Write("src/notes.md", "");
    return dir_.Path() / "src";
  }

  // Googletest builds a new fixture for each test, so no test sees files left by another and the
  // exact folder listings hold.
  TempDir dir_;
};

TEST_F(OrlantaPackTest, StoredNamesJoinFoldersWithBackslashesInWindows1250) {
  // In Windows-1250 ł is the single byte B3 and ś is 9C, so each two-byte UTF-8 letter shrinks to
  // one byte while the slash turns into a backslash.
  EXPECT_EQ(StoredNameOf("std/_głośnik.bmp"), "std\\_g\xB3o\x9Cnik.bmp");
  EXPECT_EQ(StoredNameOf("a/b/Minął czas.wav"), "a\\b\\Min\xB9\xB3 czas.wav");
  EXPECT_EQ(StoredNameOf("plain.txt"), "plain.txt");
  // Four ways to have no stored form: a symbol outside Windows-1250, a file name outside it below
  // a folder that fits, a broken UTF-8 sequence and a control character. The error must quote the
  // whole path as given, so that the author can find the file.
  for (const char* bad : {"std/ok/snow☃.bmp", "żółw/日本.txt", "bad\xC3(.txt", "tab\there.txt"}) {
    try {
      StoredNameOf(bad);
      ADD_FAILURE() << bad << " was accepted";
    } catch (const PackError& error) {
      EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
    }
  }
}

TEST_F(OrlantaPackTest, CollectsEveryFileSortedWithKindsFromExtensions) {
  const std::vector<PackFile> files = CollectPackFiles(MakeMaterialFolder());
  Strings names;
  std::vector<int> kinds;
  for (const PackFile& file : files) {
    names.push_back(file.storedName);
    kinds.push_back(file.kind);
  }
  // The order is by byte value of the stored name: Z (5A) comes before _ (5F), which comes before
  // c (63). The literal is split after \xEA because the c that follows would otherwise be read as
  // another hexadecimal digit.
  EXPECT_EQ(names, (Strings{"_ping_dobrze.wav", "min\xB9\xB3 czas.wav", "notes.md",
                            "std\\Zdj\xEA"
                            "cie.JPEG",
                            "std\\_g\xB3o\x9Cnik.bmp", "std\\clock_0_00.bmp", "vmx_Orlanta_Czytanie.txt"}));
  // Position by position with the names above: .JPEG gives 2 despite its capitals, and .md, which
  // has no kind of its own, gives 255.
  EXPECT_EQ(kinds, (std::vector<int>{3, 3, 255, 2, 4, 4, 1}));
}

// Two files the module could not tell apart: the build names both and says how they clash.
struct TwinCase {
  const char* what;
  Strings files;
  // The start of the expected error; what follows it is left open.
  std::string message;
};

// On a POSIX file system a backslash is an ordinary character in a file name, so std/x.bmp and a
// file called std\x.bmp can both exist yet get the same stored name. In the third case both kinds
// of clash are present and the exact duplicate must be the one reported.
TEST_F(OrlantaPackTest, RefusesTwoFilesUnderOneNameSayingHowTheyClash) {
  const TwinCase cases[] = {
      {"names that differ only in case", {"std/Clock.bmp", "std/clock.BMP"}, "names differ only in letter case: "},
      {"a folder and a backslash in a file name",
       {"std/x.bmp", "std\\x.bmp"},
       "the name \"std\\x.bmp\" appears twice: "},
      {"equal names beside a case twin",
       {"std/Y.bmp", "std/y.bmp", "std\\y.bmp"},
       "the name \"std\\y.bmp\" appears twice: "},
  };
  for (const TwinCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Files of the previous case would add clashes of their own.
    fs::remove_all(dir_.Path() / "src");
    for (const std::string& file : c.files) dir_.Write("src/" + file, "x");
    try {
      CollectPackFiles(dir_.Path() / "src");
      ADD_FAILURE() << "no error";
    } catch (const PackError& error) {
      // rfind with position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
    }
    // The same clash through the command line: exit code 1, the same message behind the program's
    // name, and no container left behind.
    const std::string out = (dir_.Path() / "out.dat").string();
    const RunResult build = Pack({"build", (dir_.Path() / "src").string(), out});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_EQ(build.err.rfind("orlanta-pack: " + c.message, 0), 0u) << build.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(OrlantaPackTest, BuiltContainerReadsBackThroughTheModuleReader) {
  const fs::path out = dir_.Path() / "vmx_Orlanta.dat";
  BuildContainer(MakeMaterialFolder(), out);
  RESDATFILE container(out.string());
  ASSERT_EQ(container.Status(), 0);
  EXPECT_EQ(container.Directory().size(), 7u);
  std::vector<char> bytes;
  // Asks in another letter case, including A3 and 8C, the capitals of B3 and 9C, so the lookup has
  // to fold Polish letters and not just ASCII.
  ASSERT_TRUE(container.ReadEntry(container.FindEntry("STD\\_G\xA3O\x8Cnik.bmp"), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "BM-speaker");
  EXPECT_TRUE(ScanContainer(out).problems.empty());
  const std::string raw = ReadWhole(out);
  // The four bytes right after the 32-bit entry count must be zero.
  EXPECT_EQ(raw.substr(4, 4), std::string(4, '\0')) << "reserved bytes";
}

TEST_F(OrlantaPackTest, DirectoryBeyondTheFirstBlockIsRefused) {
  std::vector<PackFile> files;
  // The names take 256290 bytes, and with 17 more per entry and the 4-byte count the directory
  // comes to 274994, above the limit of 262144. The source "unused" does not exist, so the size
  // has to be refused before any source is opened for the expected message to appear.
  for (int i = 0; i < 1100; ++i) files.push_back({std::to_string(i) + std::string(230, 'n'), "unused", 255, 0});
  const fs::path out = dir_.Path() / "big.dat";
  try {
    WriteContainer(files, out);
    ADD_FAILURE() << "a directory of " << DirectorySize(files) << " bytes was written";
  } catch (const PackError& error) {
    EXPECT_NE(std::string(error.what()).find("262144"), std::string::npos) << error.what();
  }
  // Neither the container nor a temporary file may remain.
  EXPECT_EQ(FolderListing(dir_.Path()), Strings{});
}

TEST_F(OrlantaPackTest, FailedBuildKeepsThePreviousContainerAndLeavesNoTemporaryFile) {
  const std::string previous = "old container";
  const fs::path out = dir_.Write("out.dat", previous);
  std::vector<PackFile> files = CollectPackFiles(MakeMaterialFolder());
  // The list is sorted, so the last file is vmx_Orlanta_Czytanie.txt and the sources before it are
  // still readable when the build fails.
  fs::remove(files.back().source);  // vanishes between collecting and writing
  EXPECT_THROW(WriteContainer(files, out), PackError);
  EXPECT_EQ(ReadWhole(out), previous);
  EXPECT_EQ(FolderListing(dir_.Path()), (Strings{"out.dat", "src"}));
}

TEST_F(OrlantaPackTest, BuildListExtractRoundTrip) {
  const fs::path src = MakeMaterialFolder();
  const std::string out = (dir_.Path() / "vmx_Orlanta.dat").string();
  const RunResult build = Pack({"build", src.string(), out});
  ASSERT_EQ(build.exitCode, 0) << build.err;

  const RunResult list = Pack({"list", out});
  ASSERT_EQ(list.exitCode, 0) << list.err;
  const Strings lines = Lines(list.out);
  ASSERT_EQ(lines.size(), 7u) << list.out;
  // Names are stored in Windows-1250 but listed in UTF-8. Indexes 1 and 4 follow the sorted order
  // of the stored names.
  EXPECT_EQ(lines[1].substr(0, lines[1].find('\t')), "minął czas.wav");
  EXPECT_EQ(lines[4].substr(0, lines[4].find('\t')), "std\\_głośnik.bmp");

  // Covers exact names, names in another letter case with Polish letters among them, content with
  // a zero byte, and an empty entry.
  for (const Strings& row : std::vector<Strings>{{"minął czas.wav", "RIFF-minal"},
                                                 {"MINĄŁ CZAS.WAV", "RIFF-minal"},
                                                 {"std\\_głośnik.bmp", "BM-speaker"},
                                                 {"Std\\Clock_0_00.BMP", "BM-clock"},
                                                 {"std\\zdjęcie.jpeg", std::string("\xFF\xD8\0\x01", 4)},
                                                 {"notes.md", ""}}) {
    const fs::path extracted = dir_.Path() / "extracted";
    const RunResult extract = Pack({"extract", out, row[0], extracted.string()});
    // Every row extracts to the same path, so after a failure the comparison below would read the
    // previous row's bytes; the test stops here instead.
    ASSERT_EQ(extract.exitCode, 0) << row[0] << ": " << extract.err;
    EXPECT_EQ(ReadWhole(extracted), row[1]) << row[0];
  }
  const RunResult check = Pack({"check", out});
  EXPECT_EQ(check.exitCode, 0) << check.out;
}

TEST_F(OrlantaPackTest, ListShowsNameKindOffsetAndSize) {
  const std::string path =
      dir_.Write("a.dat", ContainerBytes({{"Za\xBF\xF3\xB3\xE6.txt", "", 255}, {"b.gif", "xyz", 7}}));
  const RunResult list = Pack({"list", path});
  ASSERT_EQ(list.exitCode, 0);
  // The count takes 4 bytes and each entry its name plus 17, with the Polish letters counted as
  // one byte each: 4 + 27 + 22 = 53. The empty first entry takes no room, so both entries start at
  // 53. The first is given 255 and listed as 1, while b.gif keeps its 7.
  const std::string dataStart = std::to_string(4 + (10 + 17) + (5 + 17));
  EXPECT_EQ(Lines(list.out), (Strings{"Zażółć.txt\t1\t" + dataStart + "\t0", "b.gif\t7\t" + dataStart + "\t3"}));
}

TEST_F(OrlantaPackTest, NameWithoutWindows1250FormFailsTheBuildNamingTheFile) {
  const fs::path src = MakeMaterialFolder();
  dir_.Write("src/std/snow☃.bmp", "x");
  const std::string out = (dir_.Path() / "out.dat").string();
  const RunResult build = Pack({"build", src.string(), out});
  EXPECT_EQ(build.exitCode, 1);
  EXPECT_NE(build.err.find("std/snow☃.bmp"), std::string::npos) << build.err;
  EXPECT_EQ(Lines(build.err).size(), 1u);
  EXPECT_FALSE(fs::exists(out));
  // Pack has removed its error file by now, so anything besides src would be a leftover of the
  // failed build.
  EXPECT_EQ(FolderListing(dir_.Path()), Strings{"src"});
}

// Covers a missing container, an absent entry, a name that cannot be encoded, a missing folder to
// build from and a folder in place of a container.
TEST_F(OrlantaPackTest, BadInputExitsWithOneAndOneLine) {
  const std::string good = dir_.Write("good.dat", ContainerBytes({{"a.txt", "A"}}));
  const std::string missing = (dir_.Path() / "missing.dat").string();
  const std::string out = (dir_.Path() / "out").string();
  for (const Strings& args : std::vector<Strings>{{"list", missing},
                                                  {"check", missing},
                                                  {"extract", missing, "a.txt", out},
                                                  {"extract", good, "b.txt", out},
                                                  {"extract", good, "☃.txt", out},
                                                  {"build", missing, out},
                                                  {"list", dir_.Path().string()}}) {
    const RunResult run = Pack(args);
    EXPECT_EQ(run.exitCode, 1) << args[0] << " " << args[1];
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
  }
  EXPECT_FALSE(fs::exists(out));
}

// A named pipe, a device or a folder given as a container is refused with its reason, and nothing waits on the
// pipe: its writing partner lets a tool that waited go on, so the test fails rather than hangs.
TEST_F(OrlantaPackTest, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  const std::string out = (dir_.Path() / "out").string();
  struct Refusal {
    Strings args;  // the path under test is appended after the command
    // Arguments that follow the path; only extract has them.
    Strings rest;
  };
  const Refusal commands[] = {{{"list"}, {}}, {{"check"}, {}}, {{"extract"}, {"a.txt", out}}};
  const std::pair<std::string, std::string> targets[] = {
      {"named pipe", "it is a named pipe"}, {"/dev/zero", "it is a device"}, {"folder", "it is a folder"}};
  for (const Refusal& command : commands) {
    for (const auto& [target, reason] : targets) {
      SCOPED_TRACE(command.args[0] + " " + target);
      const std::string pipePath = (dir_.Path() / "pipe.dat").string();
      testfifo::FifoPartner pipe(pipePath, testfifo::FifoPartner::Side::Writer);
      ASSERT_TRUE(pipe.Made());
      // "named pipe" and "folder" are labels replaced by real paths, while /dev/zero is used as it
      // stands.
      const std::string path = target == "named pipe" ? pipePath : target == "folder" ? dir_.Path().string() : target;
      Strings args = command.args;
      args.push_back(path);
      args.insert(args.end(), command.rest.begin(), command.rest.end());
      const RunResult run = Pack(args);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, "orlanta-pack: cannot open " + path + ": " + reason + "\n");
      EXPECT_EQ(run.out, "");
    }
  }
  EXPECT_FALSE(fs::exists(out));

  // A pipe among the files to pack is no file to pack.
  const fs::path src = MakeMaterialFolder();
  testfifo::FifoPartner pipe((src / "pipe.txt").string(), testfifo::FifoPartner::Side::Writer);
  ASSERT_TRUE(pipe.Made());
  const std::string container = (dir_.Path() / "out.dat").string();
  EXPECT_EQ(Pack({"build", src.string(), container}).exitCode, 0);
  // The build succeeds and skips the pipe: -1 means that no entry has this name.
  EXPECT_EQ(RESDATFILE(container).FindEntry("pipe.txt"), -1);
}

// Help and version are accepted only as the sole argument, so adding "list" turns them into wrong
// usage.
TEST_F(OrlantaPackTest, WrongUsageExitsWithTwo) {
  for (const Strings& args : std::vector<Strings>{{},
                                                  {"pack"},
                                                  {"build", "dir"},
                                                  {"list"},
                                                  {"list", "a", "b"},
                                                  {"extract", "a.dat", "name"},
                                                  {"check"},
                                                  {"--help", "list"},
                                                  {"--version", "list"}}) {
    const RunResult run = Pack(args);
    EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(none)" : args[0]);
    EXPECT_NE(run.err.find("usage"), std::string::npos);
  }
  const RunResult help = Pack({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("orlanta-pack build DIR OUT.dat"), std::string::npos);
  for (const char* option : {"--version", "-V"}) {
    const RunResult version = Pack({option});
    EXPECT_EQ(version.exitCode, 0) << option;
    // The version macro is a string literal that the compiler joins with its neighbours.
    EXPECT_EQ(version.out, "orlanta-pack " ORLANTA_PACK_VERSION "\n") << option;
  }
}

TEST_F(OrlantaPackTest, CheckListsEveryProblemOfADamagedContainer) {
  // The count says 4, but only three entries are whole: the fourth has a name that runs to the end
  // of the file without its zero byte. Entry 0 points past the end, entry 1 has a negative size
  // and the same name but for case, and ok.txt, empty at offset 0, must raise no complaint.
  std::string bytes = Le32(4) + EntryBytes("a.txt", 200, 10) + EntryBytes("A.TXT", 4, -1) + EntryBytes("ok.txt", 0, 0);
  bytes += Le32(0) + "no terminator";
  const std::string path = dir_.Write("damaged.dat", bytes);
  const RunResult check = Pack({"check", path});
  EXPECT_EQ(check.exitCode, 1);
  const Strings problems = Lines(check.out);
  ASSERT_EQ(problems.size(), 4u) << check.out;
  EXPECT_NE(problems[0].find("announces 4 entries"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("entry 0 \"a.txt\": offset 200 and size 10 lie outside"), std::string::npos)
      << problems[1];
  EXPECT_NE(problems[2].find("entry 1 \"A.TXT\": offset 4 and size -1"), std::string::npos) << problems[2];
  EXPECT_NE(problems[3].find("duplicate name \"a.txt\" (entries 0 and 1)"), std::string::npos) << problems[3];
  // The problems go to standard output and a single summary line to standard error.
  EXPECT_EQ(Lines(check.err).size(), 1u);
}

TEST_F(OrlantaPackTest, CheckFlagsCountsTheModuleCannotRead) {
  // An entry takes at least 17 bytes, so 15420 of them and the 4-byte count fill exactly 262144
  // bytes. The file holds nothing but the count, which must be judged by itself.
  const std::vector<std::pair<std::int32_t, std::string>> cases = {{-3, "is negative"}, {20000, "exceeds the 15420"}};
  for (const auto& [count, expected] : cases) {
    const std::string path = dir_.Write("count.dat", Le32(count));
    const RunResult check = Pack({"check", path});
    EXPECT_EQ(check.exitCode, 1) << count;
    EXPECT_NE(check.out.find(expected), std::string::npos) << check.out;
  }
}

TEST_F(OrlantaPackTest, CheckFlagsADirectoryReachingBeyondTheFirstBlock) {
  std::string bytes = Le32(3000);
  // Each name has 6 + 77 = 83 bytes, so an entry takes 100. Entries 0 to 2620 end at 4 + 262100 =
  // 262104, and entry 2621 would end at 262204, past 262144.
  for (int i = 0; i < 3000; ++i) bytes += EntryBytes(std::to_string(100000 + i) + std::string(77, 'n'), 0, 0);
  const RunResult check = Pack({"check", dir_.Write("long.dat", bytes)});
  EXPECT_EQ(check.exitCode, 1);
  EXPECT_EQ(Lines(check.out),
            Strings{"the directory announces 3000 entries, but entry 2621 runs past the end of the first 262144 bytes; "
                    "the module sees 2621"});
}

}  // namespace
