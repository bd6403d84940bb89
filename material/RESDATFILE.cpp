// The read-only resource container: directory reading, lookups, stored files as bytes, pictures and sounds.
#include "RESDATFILE.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "BitmapCheck.h"
#include "Cp1250.h"
#include "RegularFile.h"
#include "Sound.h"

namespace {

// The container whose buffer the sound layer last played from; any later play stopped that sound.
const RESDATFILE* g_soundOwner = nullptr;

constexpr std::size_t kReservedBytes = 4;
constexpr std::size_t kFieldBytes = 12;  // offset, size and kind after the name's zero byte

std::int32_t Int32At(const std::vector<unsigned char>& block, std::size_t pos) {
  const std::uint32_t value = std::uint32_t{block[pos]} | std::uint32_t{block[pos + 1]} << 8 |
                              std::uint32_t{block[pos + 2]} << 16 | std::uint32_t{block[pos + 3]} << 24;
  return static_cast<std::int32_t>(value);
}

// Byte-wise unsigned comparison; a prefix sorts first.
bool NameLess(std::string_view a, std::string_view b) {
  const int head = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
  return head != 0 ? head < 0 : a.size() < b.size();
}

std::vector<unsigned char> ReadDirectoryBlock(std::FILE* file) {
  std::vector<unsigned char> block(kDirectoryBlockSize);
  if (std::fseek(file, 0, SEEK_SET) != 0) return {};
  block.resize(std::fread(block.data(), 1, block.size(), file));
  return block;
}

std::int64_t FileSizeOf(std::FILE* file) {
  struct stat info {};
  return fstat(fileno(file), &info) == 0 ? static_cast<std::int64_t>(info.st_size) : 0;
}

}  // namespace

std::uint8_t KindFromExtension(std::string_view lowerName) {
  const auto dot = lowerName.rfind('.');
  if (dot == std::string_view::npos) return 255;
  const std::string_view ext = lowerName.substr(dot);
  if (ext == ".txt") return 1;
  if (ext == ".jpg" || ext == ".jpeg") return 2;
  if (ext == ".wav") return 3;
  if (ext == ".bmp") return 4;
  return 255;
}

RESDATFILE::RESDATFILE(std::string path) : path_(std::move(path)) {
  // Only a regular file is a container: a folder, a device or a named pipe (whose open would wait for a writer)
  // counts as missing.
  const int fd = OpenRegularFile(path_, O_RDONLY);
  if (fd >= 0) {
    file_ = fdopen(fd, "rb");
    if (file_ == nullptr) close(fd);
  }
  if (file_ == nullptr) {
    status_ = -1;
    return;
  }
  fileSize_ = FileSizeOf(file_);
  ReadDirectory();
}

RESDATFILE::~RESDATFILE() {
  if (g_soundOwner == this) {
    StopSound();
    g_soundOwner = nullptr;
  }
  if (file_ != nullptr) std::fclose(file_);
}

void RESDATFILE::ReadDirectory() {
  directory_.clear();
  const std::vector<unsigned char> block = ReadDirectoryBlock(file_);
  if (block.size() < 4) return;
  const std::int32_t count = Int32At(block, 0);
  std::size_t pos = 4;
  // Every entry takes at least 17 bytes of the block, so even a huge count ends with the block.
  for (std::int32_t i = 0; i < count; ++i) {
    const std::size_t nameStart = pos + kReservedBytes;
    if (nameStart >= block.size()) break;
    const auto* zero =
        static_cast<const unsigned char*>(std::memchr(block.data() + nameStart, 0, block.size() - nameStart));
    if (zero == nullptr) break;
    const std::size_t nameEnd = static_cast<std::size_t>(zero - block.data());
    const std::size_t fields = nameEnd + 1;
    if (fields + kFieldBytes > block.size()) break;

    FILEENTRY entry;
    entry.name =
        LowerCaseCp1250(std::string_view(reinterpret_cast<const char*>(block.data()) + nameStart, nameEnd - nameStart));
    entry.offset = Int32At(block, fields);
    entry.size = Int32At(block, fields + 4);
    entry.kind = static_cast<std::uint8_t>(Int32At(block, fields + 8) & 0xFF);
    if (entry.kind == 255) entry.kind = KindFromExtension(entry.name);
    directory_.push_back(std::move(entry));
    pos = fields + kFieldBytes;
  }
  std::sort(directory_.begin(), directory_.end(),
            [](const FILEENTRY& a, const FILEENTRY& b) { return NameLess(a.name, b.name); });
}

int RESDATFILE::FindEntry(std::string_view name) const {
  const std::string key = LowerCaseCp1250(name);
  std::size_t low = 0;
  std::size_t high = directory_.size();
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const std::string& candidate = directory_[middle].name;
    if (candidate == key) return static_cast<int>(middle);
    if (NameLess(key, candidate)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return -1;
}

bool RESDATFILE::EntryInsideFile(int index) const {
  if (file_ == nullptr || index < 0 || static_cast<std::size_t>(index) >= directory_.size()) return false;
  const FILEENTRY& entry = directory_[static_cast<std::size_t>(index)];
  return entry.offset >= 0 && entry.size >= 0 && std::int64_t{entry.offset} + entry.size <= fileSize_;
}

bool RESDATFILE::ReadEntry(int index, std::vector<char>& bytes) const {
  bytes.clear();
  if (!EntryInsideFile(index)) return false;
  const FILEENTRY& entry = directory_[static_cast<std::size_t>(index)];
  if (std::fseek(file_, entry.offset, SEEK_SET) != 0) return false;
  bytes.resize(static_cast<std::size_t>(entry.size));
  // The file may have shrunk since it was opened: a short read counts as absent.
  if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    bytes.clear();
    return false;
  }
  return true;
}

bool RESDATFILE::LoadPictureEntry(int index, IPictureTarget& image) {
  image.SetEmptyPicture();
  std::vector<char> bytes;
  if (!ReadEntry(index, bytes)) return false;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  if (!IsCompleteBitmapFile(data, bytes.size())) return false;
  // The decoder gets run-length coded pictures as plain rows, which it reads within what the header announces.
  const std::vector<unsigned char> plain = ExpandRunLengthBitmap(data, bytes.size());
  if (!plain.empty()) return image.LoadBitmapFile(plain.data(), plain.size());
  return image.LoadBitmapFile(data, bytes.size());
}

int RESDATFILE::LoadPicture(std::string_view name, IPictureTarget& image) {
  const int index = FindEntry(name);
  if (index < 0) return -1;
  return LoadPictureEntry(index, image) ? 1 : 0;
}

int RESDATFILE::PlayWaveEntry(int index, unsigned flags) {
  // An entry outside the file reads as absent: nothing plays and the current sound goes on.
  if (!EntryInsideFile(index)) return 0;
  // The buffer may still feed an asynchronous sound: stop it before rewriting the bytes.
  StopSound();
  if (g_soundOwner == this) g_soundOwner = nullptr;
  // No bytes are no wave; an empty buffer would also read as "stop" to the sound layer.
  if (!ReadEntry(index, soundBuffer_) || soundBuffer_.empty()) return 0;
  g_soundOwner = this;
  return PlaySoundMemory(soundBuffer_.data(), soundBuffer_.size(), flags | SND_MEMORY);
}

int RESDATFILE::PlayWave(std::string_view name, unsigned flags) {
  const int index = FindEntry(name);
  if (index < 0) return -1;
  return PlayWaveEntry(index, flags);
}
