// Container scanning: the stored directory within the first block, and the problems the module would meet.
#include "ContainerScan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "Cp1250.h"
#include "PackError.h"
#include "RESDATFILE.h"
#include "RegularFile.h"

namespace {

// With an empty name an entry still takes 4 reserved bytes, the name's zero byte and three 4-byte
// fields: 4 + 1 + 12 = 17.
constexpr std::size_t kEntryOverhead = 17;
// The count itself takes the first 4 bytes, so a block of 262144 bytes holds at most 262140 / 17 =
// 15420 entries, reached only if every name is empty.
constexpr std::int64_t kMostEntries = (kDirectoryBlockSize - 4) / kEntryOverhead;

// Reads four bytes with the lowest first, whatever the host's byte order: 2C 01 00 00 gives 300,
// FF FF FF FF gives -1. The caller must make sure that pos + 4 stays within the block, as nothing
// is checked here.
std::int32_t Int32At(const std::vector<unsigned char>& block, std::size_t pos) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | block[pos + static_cast<std::size_t>(i)];
  return static_cast<std::int32_t>(value);
}

std::string Quoted(const std::string& storedName) { return "\"" + Cp1250ToUtf8(storedName) + "\""; }

std::string EntryLabel(std::size_t index, const std::string& storedName) {
  return "entry " + std::to_string(index) + " " + Quoted(storedName);
}

struct Block {
  std::vector<unsigned char> bytes;
  std::int64_t fileSize = 0;
};

// Takes the size from the descriptor that was read, not from the path again, so the bytes and the
// size belong to the same file even if the path is replaced meanwhile. A file shorter than the
// block leaves `bytes` cut to what was read, and later bounds checks rely on that length.
Block ReadFirstBlock(const std::filesystem::path& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenInputFile(path), &std::fclose);
  Block block;
  block.bytes.resize(kDirectoryBlockSize);
  block.bytes.resize(std::fread(block.bytes.data(), 1, block.bytes.size(), file.get()));
  if (std::ferror(file.get())) throw PackError("cannot read " + path.string());
  struct stat info {};
  if (::fstat(::fileno(file.get()), &info) != 0) throw PackError("cannot take the size of " + path.string());
  block.fileSize = static_cast<std::int64_t>(info.st_size);
  return block;
}

// Walks the entries as the module does and says why the directory ended early, if it did.
void ReadEntries(const Block& block, ContainerScan& scan) {
  const auto& bytes = block.bytes;
  const bool blockIsWholeFile = block.fileSize <= static_cast<std::int64_t>(kDirectoryBlockSize);
  const std::string where = blockIsWholeFile ? "the end of the file" : "the end of the first 262144 bytes";
  std::size_t pos = 4;
  // A negative count skips the loop, and a count that is too large ends at the first entry that
  // does not fit. With the first entry named "a.bmp", the name starts at 8, its zero byte is at
  // 13, the fields start at 14 and the next entry at 26.
  for (std::int32_t i = 0; i < scan.count; ++i) {
    const std::size_t nameStart = pos + 4;
    const void* zero = nameStart < bytes.size() ? std::memchr(&bytes[nameStart], 0, bytes.size() - nameStart) : nullptr;
    const std::size_t fields = zero == nullptr ? 0 : static_cast<const unsigned char*>(zero) - bytes.data() + 1;
    // The name's zero byte and all 12 bytes of fields must lie within the block before anything is
    // read from them. Entries 0 to i - 1 are already stored at this point, so i is also the number
    // of entries seen.
    if (zero == nullptr || fields + 12 > bytes.size()) {
      scan.problems.push_back("the directory announces " + std::to_string(scan.count) + " entries, but entry " +
                              std::to_string(i) + " runs past " + where + "; the module sees " + std::to_string(i));
      return;
    }
    ScannedEntry entry;
    entry.name.assign(reinterpret_cast<const char*>(&bytes[nameStart]), fields - 1 - nameStart);
    entry.offset = Int32At(bytes, fields);
    entry.size = Int32At(bytes, fields + 4);
    entry.kind = static_cast<std::uint8_t>(Int32At(bytes, fields + 8) & 0xFF);
    // Only the lookup uses the lower-cased name; the entry keeps its stored spelling for the
    // messages.
    if (entry.kind == 255) entry.kind = KindFromExtension(LowerCaseCp1250(entry.name));
    scan.entries.push_back(std::move(entry));
    pos = fields + 12;
  }
}

void CheckPlacement(const ContainerScan& scan, std::size_t directoryEnd, std::vector<std::string>& problems) {
  for (std::size_t i = 0; i < scan.entries.size(); ++i) {
    const ScannedEntry& entry = scan.entries[i];
    // Added in 64 bits, because an offset of 2147483647 and a size of 1 would overflow 32. An end
    // equal to the file size is still inside.
    const std::int64_t end = std::int64_t{entry.offset} + entry.size;
    if (entry.offset < 0 || entry.size < 0 || end > scan.fileSize)
      problems.push_back(EntryLabel(i, entry.name) + ": offset " + std::to_string(entry.offset) + " and size " +
                         std::to_string(entry.size) + " lie outside the file of " + std::to_string(scan.fileSize) +
                         " bytes");
    else if (entry.size > 0 && entry.offset < static_cast<std::int64_t>(directoryEnd))
      problems.push_back(EntryLabel(i, entry.name) + ": its bytes start inside the directory");
  }
}

// Sorting pairs of lowered name and index puts equal names side by side in stored order. Each
// neighbouring pair gives one line, so a name held by entries 2, 5 and 9 is reported as 2 and 5,
// then 5 and 9.
void CheckDuplicates(const ContainerScan& scan, std::vector<std::string>& problems) {
  std::vector<std::pair<std::string, std::size_t>> lowered;
  for (std::size_t i = 0; i < scan.entries.size(); ++i) lowered.emplace_back(LowerCaseCp1250(scan.entries[i].name), i);
  std::sort(lowered.begin(), lowered.end());
  for (std::size_t i = 1; i < lowered.size(); ++i)
    if (lowered[i].first == lowered[i - 1].first)
      problems.push_back("duplicate name " + Quoted(lowered[i].first) + " (entries " +
                         std::to_string(lowered[i - 1].second) + " and " + std::to_string(lowered[i].second) + ")");
}

}  // namespace

// Never returns null, so callers pass the result straight to fread. The caller owns the stream and
// must fclose it, which also closes the descriptor.
std::FILE* OpenInputFile(const std::filesystem::path& path) {
  std::string why;
  const int fd = OpenRegularFile(path.string(), O_RDONLY, 0, &why);
  if (fd < 0) throw PackError("cannot open " + path.string() + ": " + why);
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    throw PackError("cannot open " + path.string() + ": " + std::strerror(errno));
  }
  return file;
}

// Faults in the contents become lines in `problems` and the scan goes on where it can; exceptions
// are left for files that cannot be opened or read.
ContainerScan ScanContainer(const std::filesystem::path& path) {
  const Block block = ReadFirstBlock(path);
  ContainerScan scan;
  scan.fileSize = block.fileSize;
  if (block.bytes.size() < 4) {
    scan.problems.push_back("the file holds " + std::to_string(block.bytes.size()) +
                            " bytes, too few for the entry count");
    return scan;
  }
  scan.count = Int32At(block.bytes, 0);
  if (scan.count < 0) scan.problems.push_back("the entry count " + std::to_string(scan.count) + " is negative");
  if (scan.count > kMostEntries)
    scan.problems.push_back("the entry count " + std::to_string(scan.count) + " exceeds the " +
                            std::to_string(kMostEntries) + " entries that fit in the first 262144 bytes");
  ReadEntries(block, scan);
  // Sums only the entries that were read, so after a directory that broke off early this is the
  // end of its last readable entry.
  std::size_t directoryEnd = 4;
  for (const ScannedEntry& entry : scan.entries) directoryEnd += entry.name.size() + kEntryOverhead;
  CheckPlacement(scan, directoryEnd, scan.problems);
  CheckDuplicates(scan, scan.problems);
  return scan;
}
