// Builds container files byte by byte in tests, well-formed or damaged on purpose, in a private temporary folder.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace testbytes {

inline std::string Le32(std::int32_t value) {
  const auto u = static_cast<std::uint32_t>(value);
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8 & 0xFF), static_cast<char>(u >> 16 & 0xFF),
          static_cast<char>(u >> 24 & 0xFF)};
}

inline std::string Le16(std::uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// One directory entry: reserved bytes, the name and its zero byte, offset, size, kind.
inline std::string EntryBytes(std::string_view name, std::int32_t offset, std::int32_t size, std::int32_t kind = 255) {
  return Le32(0) + std::string(name) + std::string(1, '\0') + Le32(offset) + Le32(size) + Le32(kind);
}

struct StoredFile {
  std::string name;
  std::string bytes;
  std::int32_t kind = 255;
};

// A well-formed container: the count, the entries in the given order, then the files' bytes in the same order.
inline std::string ContainerBytes(const std::vector<StoredFile>& files) {
  std::size_t directorySize = 4;
  for (const StoredFile& file : files) directorySize += file.name.size() + 17;
  std::string directory = Le32(static_cast<std::int32_t>(files.size()));
  std::string data;
  for (const StoredFile& file : files) {
    const auto offset = static_cast<std::int32_t>(directorySize + data.size());
    directory += EntryBytes(file.name, offset, static_cast<std::int32_t>(file.bytes.size()), file.kind);
    data += file.bytes;
  }
  return directory + data;
}

// Writes a well-formed container of the files to path, replacing what was there, and returns the path.
inline std::string WriteContainerFile(const std::string& path, const std::vector<StoredFile>& files) {
  const std::string bytes = ContainerBytes(files);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A temporary folder removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orlanta-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  std::string Write(const std::string& fileName, std::string_view bytes) const {
    const std::filesystem::path file = path_ / fileName;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

}  // namespace testbytes
