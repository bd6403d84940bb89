// Container building: collecting a folder's files, laying out the directory, writing through a temporary file.
#include "ContainerWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

#include "ContainerScan.h"
#include "Cp1250.h"
#include "PackError.h"
#include "RESDATFILE.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kEntryOverhead = 17;  // reserved, zero byte, offset, size, kind

bool StoredNameLess(const PackFile& a, const PackFile& b) {
  // std::string compares its bytes as unsigned char, as the module sorts its directory.
  return a.storedName < b.storedName;
}

// Writes the lowest byte first, the order in which Int32At reads it back: 300 becomes 2C 01 00 00.
void Append32(std::vector<char>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift & 0xFF));
}

// Lays the files' data end to end right behind the directory, in vector order. Names of 5 bytes
// each with sizes 100 and 50 give a directory of 4 + 22 + 22 = 48 bytes and offsets 48 and 148.
// CheckLimits must have passed first, or the 32-bit offset could wrap.
std::vector<char> DirectoryBytes(const std::vector<PackFile>& files) {
  std::vector<char> bytes;
  Append32(bytes, static_cast<std::uint32_t>(files.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(DirectorySize(files));
  for (const PackFile& file : files) {
    Append32(bytes, 0);
    bytes.insert(bytes.end(), file.storedName.begin(), file.storedName.end());
    bytes.push_back('\0');
    Append32(bytes, offset);
    Append32(bytes, file.size);
    // The kind takes a full 4-byte field although readers keep only its low byte. A 255 is stored
    // as it is, and readers then try the extension themselves.
    Append32(bytes, file.kind);
    offset += file.size;
  }
  return bytes;
}

void CheckLimits(const std::vector<PackFile>& files) {
  const std::size_t directory = DirectorySize(files);
  if (directory > kDirectoryBlockSize)
    throw PackError("the directory takes " + std::to_string(directory) + " bytes, more than the " +
                    std::to_string(kDirectoryBlockSize) + " the module reads; pack fewer files or shorter names");
  // Summed in 64 bits so that the total cannot wrap before the comparison. The limit is the signed
  // maximum because readers take offsets and sizes as signed 32-bit values.
  std::uint64_t total = directory;
  for (const PackFile& file : files) total += file.size;
  if (total > INT32_MAX)
    throw PackError("the container would take " + std::to_string(total) + " bytes, more than 32-bit offsets reach");
}

// Must add exactly file.size bytes to `out`, because the offsets of all later files are already
// written in the directory.
void CopyFileInto(const PackFile& file, std::FILE* out) {
  // A file replaced by a pipe since it was collected must not hold the build up.
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(OpenInputFile(file.source), &std::fclose);
  std::vector<char> chunk(1 << 16);
  std::uint64_t copied = 0;
  // The increment runs only after a chunk has been written, so `copied` counts the bytes that
  // reached the output.
  for (std::size_t got; (got = std::fread(chunk.data(), 1, chunk.size(), in.get())) > 0; copied += got) {
    // Stops before a write that would run past the announced size and push the following files off
    // their offsets.
    if (copied + got > file.size) break;
    if (std::fwrite(chunk.data(), 1, got, out) != got) throw PackError("cannot write the container");
  }
  // The offsets were laid out from the sizes seen when collecting.
  if (copied != file.size || std::ferror(in.get()))
    throw PackError(file.source.string() + " changed while it was packed");
}

// Two files under one stored name ("std/x.bmp" and a file named "std\\x.bmp") appear twice; names equal only
// after lower-casing differ in letter case. Either way the module could find only one of them. The files come
// sorted by stored name, so equal names lie next to each other.
void CheckNoTwins(const std::vector<PackFile>& files) {
  const auto same = std::adjacent_find(
      files.begin(), files.end(), [](const PackFile& a, const PackFile& b) { return a.storedName == b.storedName; });
  if (same != files.end())
    throw PackError("the name \"" + Cp1250ToUtf8(same->storedName) + "\" appears twice: " + same->source.string() +
                    " and " + std::next(same)->source.string());
  // Lower-casing changes the order, so a second sort is needed: "B.bmp", "a.bmp", "b.bmp" are
  // sorted by bytes, yet the two that clash are not neighbours. The pointers stay valid because
  // `files` is not changed here.
  std::vector<std::pair<std::string, const PackFile*>> lowered;
  for (const PackFile& file : files) lowered.emplace_back(LowerCaseCp1250(file.storedName), &file);
  std::sort(lowered.begin(), lowered.end());
  const auto twin = std::adjacent_find(lowered.begin(), lowered.end(),
                                       [](const auto& a, const auto& b) { return a.first == b.first; });
  if (twin != lowered.end())
    throw PackError("names differ only in letter case: " + twin->second->source.string() + " and " +
                    std::next(twin)->second->source.string());
}

// Permissions as a plainly created file would get them, not the private ones of a temporary file.
void SetCreationMode(int fd) {
  // The mask can be read only by setting it, hence the call with 0 and the one that puts it back.
  // A mask of 022 gives the file mode 0644, where mkstemp had made it 0600.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
}

// Calls `write` on a temporary file, then flushes, closes and renames it, in that order. Until the
// rename, whatever stood at `out` is untouched, and an exception from `write` or a later step
// removes the temporary file and reaches the caller.
void WriteAtomically(const fs::path& out, const std::function<void(std::FILE*)>& write) {
  // The temporary file has to be in the target's own folder, since rename cannot move a file to
  // another file system. A bare file name has no parent path and means the current folder.
  const fs::path folder = out.has_parent_path() ? out.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + out.filename().string() + ".XXXXXX")).string();
  // mkstemp replaces the six X characters inside `temp`, so from here on the string holds the real
  // name that unlink and rename need.
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw PackError("cannot create a file in " + folder.string() + ": " + std::strerror(errno));
  SetCreationMode(fd);
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw PackError("cannot write " + temp);
  }
  try {
    write(file);
    // The data is forced to disk before the rename, so that the final name does not come to stand
    // for contents that are not stored yet.
    const bool flushed = std::fflush(file) == 0 && ::fsync(fd) == 0;
    // `file` becomes null before the close is judged, so the handler below does not close it a
    // second time. The close comes first in the condition so that it also happens after a failed
    // flush.
    if (std::fclose(std::exchange(file, nullptr)) != 0 || !flushed)
      throw PackError("cannot write " + out.string() + ": " + std::strerror(errno));
    if (std::rename(temp.c_str(), out.c_str()) != 0)
      throw PackError("cannot rename the finished file to " + out.string() + ": " + std::strerror(errno));
  } catch (...) {
    if (file != nullptr) std::fclose(file);
    ::unlink(temp.c_str());
    throw;
  }
}

}  // namespace

std::string StoredNameOf(const fs::path& relative) {
  std::string joined;
  // Walks the path part by part, so std/x.bmp becomes std\x.bmp. A backslash within a file name is
  // kept, which is how two files can end up with one stored name.
  for (const fs::path& part : relative) {
    if (!joined.empty()) joined += '\\';
    joined += part.string();
  }
  const auto stored = Utf8ToCp1250(joined);
  if (!stored) throw PackError("file name has no Windows-1250 form: " + relative.string());
  // The cast matters where char is signed: Windows-1250 letters from 0x80 up would be negative
  // there and count as control characters.
  const bool control =
      std::any_of(stored->begin(), stored->end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (control) throw PackError("file name holds a control character: " + relative.string());
  return *stored;
}

std::vector<PackFile> CollectPackFiles(const fs::path& folder, const fs::path& exclude) {
  std::error_code error;
  if (!fs::is_directory(folder, error)) throw PackError("not a folder: " + folder.string());
  std::vector<PackFile> files;
  // A failure to open the folder skips the loop and is reported by the check after it, as is a
  // failure to step to the next entry.
  fs::recursive_directory_iterator it(folder, error);
  for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    // Kept apart from `error`, so an entry that cannot be examined is passed over without ending
    // the walk.
    std::error_code ignored;
    if (!it->is_regular_file(ignored)) continue;
    // Compares the files themselves, not the spelling of their paths. An output that does not
    // exist yet matches nothing.
    if (!exclude.empty() && fs::equivalent(it->path(), exclude, ignored)) continue;
    const fs::path relative = it->path().lexically_relative(folder);
    PackFile file{StoredNameOf(relative), it->path(), 255, 0};
    // KindFromExtension knows only lower-case extensions, so X.BMP gets kind 4 only after
    // lower-casing. Unknown extensions stay 255.
    file.kind = KindFromExtension(LowerCaseCp1250(file.storedName));
    const std::uintmax_t size = it->file_size(error);
    if (error || size > INT32_MAX) throw PackError("cannot take the size of " + it->path().string());
    file.size = static_cast<std::uint32_t>(size);
    files.push_back(std::move(file));
  }
  if (error) throw PackError("cannot read the folder " + folder.string() + ": " + error.message());
  // The walk yields files in no set order; sorting makes the layout repeatable and is what
  // CheckNoTwins relies on.
  std::sort(files.begin(), files.end(), StoredNameLess);

  CheckNoTwins(files);
  return files;
}

// Has to agree byte for byte with what DirectoryBytes writes, because the result is also the first
// file's offset. No files give 4, the count alone.
std::size_t DirectorySize(const std::vector<PackFile>& files) {
  std::size_t size = 4;
  for (const PackFile& file : files) size += file.storedName.size() + kEntryOverhead;
  return size;
}

// The limits are checked before any file is created. Stored names are taken as they come, so twins
// must have been ruled out before, as CollectPackFiles does.
void WriteContainer(const std::vector<PackFile>& files, const fs::path& out) {
  CheckLimits(files);
  const std::vector<char> directory = DirectoryBytes(files);
  WriteAtomically(out, [&](std::FILE* file) {
    if (std::fwrite(directory.data(), 1, directory.size(), file) != directory.size())
      throw PackError("cannot write " + out.string());
    // Same order as in DirectoryBytes, otherwise the offsets would point at other files' data.
    for (const PackFile& packed : files) CopyFileInto(packed, file);
  });
}

void WriteFileAtomically(const fs::path& out, const std::vector<char>& bytes) {
  WriteAtomically(out, [&](std::FILE* file) {
    // An empty vector may have a null data pointer, so the write is skipped and an empty file
    // results.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
      throw PackError("cannot write " + out.string());
  });
}

// Passing `out` as the excluded file keeps a container from an earlier run out of the new one when
// it lies in the packed folder.
void BuildContainer(const fs::path& folder, const fs::path& out) { WriteContainer(CollectPackFiles(folder, out), out); }
