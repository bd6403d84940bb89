// Tests of the resource container: opening, directory reading, damaged directories, lookups, pictures, streams.
#include <gtest/gtest.h>

#include <climits>
#include <iterator>

#include "ContainerBytes.h"
#include "NamedPipes.h"
#include "RESDATFILE.h"
#include "RecordingPictureTarget.h"
#include "Sound.h"
#include "TestBitmaps.h"
#include "memistream.h"

using namespace testbytes;

namespace {

using Strings = std::vector<std::string>;

// Keeps the order of the directory, so comparing the result checks the sorting along with the
// names.
Strings NamesOf(const RESDATFILE& container) {
  Strings names;
  for (const FILEENTRY& entry : container.Directory()) names.push_back(entry.name);
  return names;
}

std::string StreamContents(memistream& stream) {
  // Stream buffer iterators take the raw bytes, with no skipping of white space, so zero bytes and
  // line ends come through as stored.
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

class ContainerTest : public ::testing::Test {
 protected:
  std::string WriteContainer(std::string_view bytes) { return dir_.Write("test.dat", bytes); }
  std::string WriteContainer(const std::vector<StoredFile>& files) { return WriteContainer(ContainerBytes(files)); }

  TempDir dir_;
};

TEST_F(ContainerTest, MissingFileLeavesAFailedEmptyContainer) {
  RESDATFILE container((dir_.Path() / "absent.dat").string());
  RecordingPictureTarget image;
  EXPECT_EQ(container.Status(), -1);
  EXPECT_TRUE(container.Directory().empty());
  EXPECT_EQ(container.FindEntry("vmx_Orlanta_Czytanie.txt"), -1);
  EXPECT_EQ(container.LoadPicture("std\\clock_0_00.bmp", image), -1);
  EXPECT_TRUE(image.calls.empty());
  EXPECT_EQ(container.PlayWave("_ping_dobrze.wav", SND_SYNC), -1);
  memistream stream(container, "vmx_Orlanta_Czytanie.txt");
  // A stream over something that can't be read holds a single zero byte rather than nothing, which
  // sets it apart from a stored file of size 0.
  EXPECT_EQ(StreamContents(stream), std::string(1, '\0'));
}

// Only a regular file is a container; anything else reads as a missing file, and nothing waits on a pipe. The
// pipe's writing partner lets a reader that waited go on, so the test fails rather than hangs.
TEST_F(ContainerTest, WhatIsNoRegularFileIsNoContainer) {
  testfifo::FifoPartner pipe((dir_.Path() / "pipe.dat").string(), testfifo::FifoPartner::Side::Writer);
  // If the pipe couldn't be made, its path would simply be absent, and the case would pass without
  // testing a pipe.
  ASSERT_TRUE(pipe.Made());
  const std::pair<const char*, std::string> cases[] = {
      {"folder", dir_.Path().string()},
      {"named pipe", pipe.Path()},
      {"device", "/dev/zero"},
  };
  for (const auto& [what, path] : cases) {
    SCOPED_TRACE(what);
    RESDATFILE container(path);
    EXPECT_EQ(container.Status(), -1);
    EXPECT_TRUE(container.Directory().empty());
    memistream stream(container, "vmx_Orlanta_Czytanie.txt");
    EXPECT_EQ(StreamContents(stream), std::string(1, '\0'));
  }
}

TEST_F(ContainerTest, KeepsPathAndReadsEveryEntry) {
  const std::string path = WriteContainer({{"b.txt", "bee"}, {"a.txt", "ay"}});
  RESDATFILE container(path);
  EXPECT_EQ(container.Status(), 0);
  EXPECT_EQ(container.Path(), path);
  ASSERT_EQ(NamesOf(container), (Strings{"a.txt", "b.txt"}));
  const FILEENTRY& a = container.Directory()[0];
  EXPECT_EQ(a.size, 2);
  // The count takes 4 bytes. An entry is 4 reserved bytes, the name with its zero and three 32-bit
  // fields, so 4 + 6 + 12 = 22 for these names. The three bytes of "bee" were stored first, which
  // puts "ay" at 51.
  EXPECT_EQ(a.offset, 4 + 22 + 22 + 3);
  EXPECT_EQ(a.kind, 1);
}

TEST_F(ContainerTest, SortsNamesAsUnsignedBytesAfterLowerCasing) {
  // "ą.txt" (0xB9) must follow every ASCII name; a signed comparison would put it first.
  RESDATFILE container(WriteContainer({{"std\\clock_0_00.bmp", ""},
                                       {"\xA5.txt", ""},
                                       {"Min\xA5\xA3 czas.wav", ""},
                                       {"std\\_g\xB3o\x9Cnik.bmp", ""},
                                       {"zebra", ""},
                                       {"_ping_dobrze.wav", ""},
                                       {"zebra.txt", ""}}));
  // Lower-casing comes before sorting: "Min" with its capital would precede the underscore, but
  // "min" follows it. The underscore (0x5F) also sorts before "c" (0x63), and a name that is the
  // beginning of another comes first.
  const Strings sorted = {"_ping_dobrze.wav",
                          "min\xB9\xB3 czas.wav",
                          "std\\_g\xB3o\x9Cnik.bmp",
                          "std\\clock_0_00.bmp",
                          "zebra",
                          "zebra.txt",
                          "\xB9.txt"};
  EXPECT_EQ(NamesOf(container), sorted);
  // Looking up each name at its sorted place shows that the search uses the same order as the
  // sort; if the two compared bytes differently, names with Polish letters could be lost.
  for (std::size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(container.FindEntry(sorted[i]), static_cast<int>(i));
}

TEST_F(ContainerTest, FindsNamesWhateverTheirLetterCase) {
  std::vector<StoredFile> frames;
  for (const char* name :
       {"std\\clock_0_00.bmp", "std\\clock_4_0A.bmp", "std\\clock_7_3C.bmp", "min\xB9\xB3 czas.wav", "_ping_zle.wav"})
    frames.push_back({name, ""});
  RESDATFILE container(WriteContainer(frames));
  const int clock = container.FindEntry("std\\clock_4_0A.bmp");
  ASSERT_GE(clock, 0);
  EXPECT_EQ(container.Directory()[static_cast<std::size_t>(clock)].name, "std\\clock_4_0a.bmp");
  for (const char* spelling : {"STD\\CLOCK_4_0A.BMP", "std\\clock_4_0a.bmp", "Std\\Clock_4_0a.Bmp"})
    EXPECT_EQ(container.FindEntry(spelling), clock) << spelling;
  const int sound = container.FindEntry("min\xB9\xB3 czas.wav");
  ASSERT_GE(sound, 0);
  EXPECT_EQ(container.FindEntry("Min\xB9\xB3 czas.wav"), sound);
  // The folding covers Windows-1250 letters as well as ASCII: 0xA5 becomes 0xB9 and 0xA3 becomes
  // 0xB3.
  EXPECT_EQ(container.FindEntry("MIN\xA5\xA3 CZAS.WAV"), sound);
  // Near misses: a different last letter, a name one letter short, the empty name, and a plain "l"
  // in place of the Polish letter.
  for (const char* absent : {"std\\clock_4_0b.bmp", "std\\clock_4_0a.bm", "", "min\xB9l czas.wav"})
    EXPECT_EQ(container.FindEntry(absent), -1) << absent;
}

struct KindCase {
  const char* name;
  std::int32_t stored;
  std::uint8_t expected;
};

TEST_F(ContainerTest, DerivesTheKindFromTheExtensionOnlyWhenNotStated) {
  // Just the low byte of the stored number counts, and 255 means not stated. So 0x103 gives 3 in
  // spite of ".txt", while 0x1FF and -1 both come down to 255 and fall back to the extension. An
  // unknown or absent extension leaves 255, and a dot in the folder part is no extension.
  const std::vector<KindCase> cases = {
      {"photo.JPEG", 255, 2},    {"photo2.jpg", 255, 2},  {"anim.gif", 255, 255},    {"text.TXT", 255, 1},
      {"sound.wav", 255, 3},     {"pic.Bmp", 255, 4},     {"noext", 255, 255},       {"seven.wav", 7, 7},
      {"zero.bmp", 0, 0},        {"high.txt", 0x103, 3},  {"high255.bmp", 0x1FF, 4}, {"a.tar.txt", 255, 1},
      {"dir.d\\file", 255, 255}, {"trailing.", 255, 255}, {"negative.txt", -1, 1},
  };
  std::vector<StoredFile> files;
  for (const KindCase& c : cases) files.push_back({c.name, "", c.stored});
  RESDATFILE container(WriteContainer(files));
  for (const KindCase& c : cases) {
    const int index = container.FindEntry(c.name);
    ASSERT_GE(index, 0) << c.name;
    EXPECT_EQ(container.Directory()[static_cast<std::size_t>(index)].kind, c.expected) << c.name;
  }
}

TEST_F(ContainerTest, ReadsStoredBytesExactly) {
  // The length is given because the text holds a zero byte, where a plain literal would be cut
  // off.
  const std::string text("POZIOM 1\r\nz\0b\xB9\n", 15);
  RESDATFILE container(WriteContainer({{"one.txt", "1"}, {"vmx_Orlanta_Czytanie.txt", text}, {"empty.txt", ""}}));
  // Starts with a byte in it to show that reading replaces the old contents, even for an empty
  // entry.
  std::vector<char> bytes{'x'};
  ASSERT_TRUE(container.ReadEntry(container.FindEntry("vmx_Orlanta_Czytanie.txt"), bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
  ASSERT_TRUE(container.ReadEntry(container.FindEntry("empty.txt"), bytes));
  EXPECT_TRUE(bytes.empty());
  bytes = {'x'};
  // With three entries, 3 is the first index past the end. A failed read also empties the buffer,
  // so old bytes can't be taken for the entry's.
  for (int bad : {-1, 3, INT_MAX}) {
    EXPECT_FALSE(container.ReadEntry(bad, bytes)) << bad;
    EXPECT_TRUE(bytes.empty());
  }
}

TEST_F(ContainerTest, StreamReadsTheStoredFileAndEnds) {
  const std::string text = "POZIOM 1\nkot;pies\n";
  RESDATFILE container(WriteContainer({{"vmx_Orlanta_Czytanie.txt", text}}));
  memistream stream(container, "VMX_Orlanta_Czytanie.txt");
  EXPECT_EQ(stream.Size(), static_cast<int>(text.size()));
  std::string line;
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "POZIOM 1");
  // Eight characters and the line feed have been consumed.
  EXPECT_EQ(stream.tellg(), 9);
  ASSERT_TRUE(std::getline(stream, line));
  EXPECT_EQ(line, "kot;pies");
  EXPECT_FALSE(std::getline(stream, line));
  EXPECT_TRUE(stream.eof());
  // The failed read above set the fail bit, and seekg does nothing while that is set, so the state
  // has to be cleared first.
  stream.clear();
  stream.seekg(4);
  EXPECT_EQ(StreamContents(stream), text.substr(4));
}

TEST_F(ContainerTest, StreamOverAMissingNameYieldsOneZeroByte) {
  RESDATFILE container(WriteContainer({{"a.txt", "abc"}}));
  memistream stream(container, "b.txt");
  EXPECT_EQ(stream.Size(), 1);
  EXPECT_EQ(stream.get(), 0);
  EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
  EXPECT_TRUE(stream.eof());
}

TEST_F(ContainerTest, EntryOfSizeZeroGivesEmptyStreamAndNoPicture) {
  RESDATFILE container(WriteContainer({{"empty.bmp", ""}}));
  memistream stream(container, "empty.bmp");
  EXPECT_EQ(stream.Size(), 0);
  EXPECT_EQ(stream.get(), std::char_traits<char>::eof());
  RecordingPictureTarget image;
  EXPECT_EQ(container.LoadPicture("empty.bmp", image), 0);
  // The image is emptied before the entry's bytes are judged, so a picture that can't be shown
  // leaves a blank image, not the previous one.
  EXPECT_EQ(image.calls, Strings{"empty"});
}

TEST_F(ContainerTest, HandsACheckedBitmapToTheImage) {
  const std::string bitmap = BitmapFile({.width = 3, .height = 2, .bitCount = 24});
  RESDATFILE container(WriteContainer({{"std\\_g\xB3o\x9Cnik.bmp", bitmap}}));
  RecordingPictureTarget image;
  EXPECT_EQ(container.LoadPicture("STD\\_g\xB3o\x9Cnik.bmp", image), 1);
  EXPECT_EQ(image.calls, (Strings{"empty", "load"}));
  EXPECT_EQ(image.loadedBytes, bitmap);
  EXPECT_TRUE(container.LoadPictureEntry(0, image));
}

TEST_F(ContainerTest, HandsARunLengthBitmapToTheImageAsPlainRows) {
  // The first stream fills a row with four pixels of 3, then sets two pixels of 5 and ends. The
  // damaged one asks for a run of five in a row four wide.
  const std::string coded = RunLengthBitmapFile(4, 2, 8, RleRun(4, 3) + kEndOfLine + RleRun(2, 5) + kEndOfBitmap);
  const std::string damaged = RunLengthBitmapFile(4, 2, 8, RleRun(5, 3) + kEndOfBitmap);
  RESDATFILE container(WriteContainer({{"coded.bmp", coded}, {"damaged.bmp", damaged}}));
  RecordingPictureTarget image;
  EXPECT_EQ(container.LoadPicture("coded.bmp", image), 1);
  EXPECT_EQ(image.calls, (Strings{"empty", "load"}));
  const std::string plainRows = std::string("\x03\x03\x03\x03", 4) + std::string("\x05\x05\0\0", 4);
  // Two rows of four one-byte pixels need no padding, so the last 8 bytes are the rows. The two
  // pixels that the second run doesn't reach come out as 0.
  EXPECT_EQ(image.loadedBytes.substr(image.loadedBytes.size() - 8), plainRows);
  // The compression field lies 16 bytes into the information header, which follows the 14-byte
  // file header. It must be cleared along with the unpacking, or the image would try to decode the
  // plain rows again.
  EXPECT_EQ(image.loadedBytes.substr(30, 4), Le32(0));  // uncompressed
  RecordingPictureTarget refused;
  EXPECT_EQ(container.LoadPicture("damaged.bmp", refused), 0);
  EXPECT_EQ(refused.calls, Strings{"empty"});
}

TEST_F(ContainerTest, ReportsWhatTheImageCannotDecode) {
  RESDATFILE container(WriteContainer({{"a.bmp", BitmapFile({})}}));
  RecordingPictureTarget image;
  image.decodes = false;
  EXPECT_EQ(container.LoadPicture("a.bmp", image), 0);
  // The bitmap passed the container's own checks and was handed over; the 0 comes from the image's
  // refusal.
  EXPECT_EQ(image.calls, (Strings{"empty", "load"}));
}

TEST_F(ContainerTest, RefusesPicturesThatAreNoCompleteBitmap) {
  std::string cutShort = BitmapFile({.width = 4, .height = 4, .bitCount = 24});
  cutShort.pop_back();
  const std::string jpeg = "\xFF\xD8\xFF\xE0" + std::string("\0\x10JFIF\0", 7) + std::string(40, '\x11');
  RESDATFILE container(WriteContainer({{"photo.jpg", jpeg}, {"cut.bmp", cutShort}}));
  for (const char* name : {"photo.jpg", "cut.bmp"}) {
    RecordingPictureTarget image;
    EXPECT_EQ(container.LoadPicture(name, image), 0) << name;
    EXPECT_EQ(image.calls, Strings{"empty"}) << name;
  }
  RecordingPictureTarget untouched;
  EXPECT_EQ(container.LoadPicture("absent.bmp", untouched), -1);
  // An unknown name returns before the image is emptied, so whatever it showed stays.
  EXPECT_TRUE(untouched.calls.empty());
  EXPECT_FALSE(container.LoadPictureEntry(-1, untouched));
  EXPECT_FALSE(container.LoadPictureEntry(2, untouched));
}

// Damaged directories: what survives, and which kept entries read as absent.
struct DamageCase {
  // Also becomes the test's name, with underscores for the spaces, so it has to be unique and hold
  // just letters, digits and spaces.
  const char* what;
  std::string bytes;
  // Counts the entries kept in the directory, including those whose data can't be read.
  std::size_t entries;
  Strings readable;
  Strings absent;
};

std::string Padded(std::string bytes, std::size_t size) {
  // The filler isn't zero, so it can't end a name by accident.
  bytes.resize(size, '\x5A');
  return bytes;
}

std::vector<DamageCase> DamageCases() {
  // This file has 4 + 2 x 22 + 6 = 54 bytes: the count, two entries and the data "AAAABB". Too
  // large a count makes the reader try those six bytes as a third entry, which finds no closing
  // zero and is dropped.
  const std::string good = ContainerBytes({{"a.txt", "AAAA"}, {"b.txt", "BB"}});
  const std::string goodDirectory = good.substr(4, 2 * 22);
  const std::string data = good.substr(4 + 2 * 22);
  const auto withCount = [&](std::int32_t count) { return Le32(count) + goodDirectory + data; };
  const std::int32_t fileEnd = static_cast<std::int32_t>(good.size());

  // Entries of 100 bytes fill the 256 KiB block and run past it; only the whole ones inside count.
  const std::int32_t longCount = 3000;
  std::string longDirectory = Le32(longCount);
  for (int i = 0; i < longCount; ++i) {
    char name[84];
    // Five digits and 78 zeros make a name of 83 characters, which fits the buffer with its zero;
    // with the other 16 bytes of an entry that gives 100.
    std::snprintf(name, sizeof name, "%05d%078d", i, 0);
    longDirectory += EntryBytes(name, 0, 0);
  }
  // After the 4-byte count, 262140 bytes of the block remain, enough for 2621 whole entries; the
  // next one is cut and doesn't count.
  const std::size_t keptLong = (kDirectoryBlockSize - 4) / 100;

  // A name whose zero byte lies just beyond the block.
  std::string crossing = Le32(2) + EntryBytes("a.txt", 0, 1) + Le32(0);
  // The padding turns the rest of the block into one long name, and its zero is the first byte
  // outside. The entry would be complete in the file, but the directory is read from the block
  // alone, so just "a.txt" is kept.
  crossing = Padded(crossing, kDirectoryBlockSize) + std::string(1, '\0') + Le32(0) + Le32(1) + Le32(255);

  // The range cases sit right at the edges. An entry may end exactly with the file, and an empty
  // one may start there, but one byte more makes it unreadable. Offset -4 with size 4 sums to 0,
  // so checking the sum alone would let it through. INT_MAX - 2 taken twice would wrap to -6 in 32
  // bits, so the sum can't be formed in that width.
  return {
      {"count zero", withCount(0), 0, {}, {"a.txt", "b.txt"}},
      {"count negative", withCount(-1), 0, {}, {"a.txt"}},
      {"count most negative", withCount(INT_MIN), 0, {}, {"a.txt"}},
      {"count larger than the entries", withCount(3), 2, {"a.txt", "b.txt"}, {}},
      {"huge count over the file", withCount(INT_MAX), 2, {"a.txt", "b.txt"}, {}},
      {"file shorter than the count", good.substr(0, 3), 0, {}, {"a.txt"}},
      {"count only", Le32(5), 0, {}, {}},
      {"reserved bytes cut short", withCount(2).substr(0, 4 + 22) + Le32(0).substr(0, 3), 1, {}, {"b.txt"}},
      {"name without zero at the end of the file",
       Le32(2) + goodDirectory.substr(0, 22) + Le32(0) + "unterminated",
       1,
       {},
       {"b.txt"}},
      {"name without zero at the end of the block", crossing, 1, {"a.txt"}, {}},
      {"fields cut short",
       Le32(2) + goodDirectory.substr(0, 22) + EntryBytes("b.txt", 0, 1).substr(0, 21),
       1,
       {},
       {"b.txt"}},
      {"last entry ending with the file", Le32(1) + EntryBytes("last.txt", 4 + 25, 0), 1, {"last.txt"}, {}},
      {"entry past the end of the file",
       Le32(2) + EntryBytes("a.txt", fileEnd - 6, 4) + EntryBytes("b.txt", fileEnd - 2, 3) + data,
       2,
       {"a.txt"},
       {"b.txt"}},
      {"entry starting past the end", Le32(1) + EntryBytes("a.txt", fileEnd + 100, 0) + data, 1, {}, {"a.txt"}},
      {"negative offset", Le32(1) + EntryBytes("a.txt", -4, 4) + data, 1, {}, {"a.txt"}},
      {"negative size", Le32(1) + EntryBytes("a.txt", 0, -1) + data, 1, {}, {"a.txt"}},
      {"offset and size overflowing", Le32(1) + EntryBytes("a.txt", INT_MAX - 2, INT_MAX - 2) + data, 1, {}, {"a.txt"}},
      {"directory longer than the block", longDirectory, keptLong, {"00000" + std::string(78, '0')}, {}},
  };
}

class DamagedContainerTest : public ContainerTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DamagedContainerTest, KeepsWhatLiesWithinAndReadsTheRestAsAbsent) {
  // The parameter is a position in the table, which is built again here, so the table must come
  // out the same on each call.
  const DamageCase c = DamageCases()[GetParam()];
  SCOPED_TRACE(c.what);
  RESDATFILE container(WriteContainer(c.bytes));
  // A damaged directory isn't a failed container: the status stays 0 and the entries found before
  // the damage remain usable.
  ASSERT_EQ(container.Status(), 0);
  EXPECT_EQ(container.Directory().size(), c.entries);
  std::vector<char> bytes;
  for (const std::string& name : c.readable) {
    EXPECT_TRUE(container.ReadEntry(container.FindEntry(name), bytes)) << name;
    memistream stream(container, name);
    EXPECT_EQ(stream.Size(), container.Directory()[static_cast<std::size_t>(container.FindEntry(name))].size);
  }
  for (const std::string& name : c.absent) {
    const int index = container.FindEntry(name);
    EXPECT_FALSE(container.ReadEntry(index, bytes)) << name;
    memistream stream(container, name);
    // A dropped entry and a kept one with unreadable data look the same through a stream.
    EXPECT_EQ(StreamContents(stream), std::string(1, '\0')) << name;
    RecordingPictureTarget image;
    // Here the two differ: a dropped entry isn't found and gives -1, while a kept one is found and
    // gives 0 because its bytes can't be read.
    EXPECT_EQ(container.LoadPicture(name, image), index < 0 ? -1 : 0) << name;
    EXPECT_EQ(container.PlayWave(name, SND_SYNC), index < 0 ? -1 : 0) << name;
  }
}

// The range follows the size of the table, so a new row becomes a test without further changes.
INSTANTIATE_TEST_SUITE_P(Table, DamagedContainerTest, ::testing::Range<std::size_t>(0, DamageCases().size()),
                         [](const auto& info) {
                           std::string name = DamageCases()[info.param].what;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

TEST_F(ContainerTest, EntryInsideTheFileButOutsideTheBlockIsRead) {
  const std::string far(100, 'F');
  // The data starts 10 bytes beyond the directory block, with filler in between. The block limits
  // where entries are looked for, while their data is bounded by the size of the file.
  std::string bytes = Padded(Le32(1) + EntryBytes("far.txt", static_cast<std::int32_t>(kDirectoryBlockSize) + 10, 100),
                             kDirectoryBlockSize + 10) +
                      far;
  RESDATFILE container(WriteContainer(bytes));
  memistream stream(container, "far.txt");
  EXPECT_EQ(StreamContents(stream), far);
}

}  // namespace
