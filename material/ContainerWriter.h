// Builds a container from a folder: names as the module looks them up, kinds from extensions, written atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct PackFile {
  std::string storedName;  // Windows-1250, sub-folders joined with backslashes
  std::filesystem::path source;
  std::uint8_t kind = 255;
  std::uint32_t size = 0;
};

// The stored name of a path relative to the packed folder; throws PackError naming the file when it has no
// Windows-1250 form or holds a control character.
std::string StoredNameOf(const std::filesystem::path& relative);

// Every regular file under the folder, recursively, sorted by stored name; `exclude` (the output) is skipped.
// Throws PackError on names without a Windows-1250 form and on names that differ only in letter case.
std::vector<PackFile> CollectPackFiles(const std::filesystem::path& folder, const std::filesystem::path& exclude = {});

// Bytes the count and the entries take at the start of the container.
std::size_t DirectorySize(const std::vector<PackFile>& files);

// Writes the container through a temporary file beside `out` that is renamed at the end, so a failure leaves
// no half container. Throws PackError when the directory does not fit the first block or the data exceeds
// what 32-bit offsets reach, or on any read or write failure.
void WriteContainer(const std::vector<PackFile>& files, const std::filesystem::path& out);

// Writes bytes to `out` the same atomic way.
void WriteFileAtomically(const std::filesystem::path& out, const std::vector<char>& bytes);

void BuildContainer(const std::filesystem::path& folder, const std::filesystem::path& out);
