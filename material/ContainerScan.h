// Reads a container's directory as stored, entry by entry, and lists everything wrong with it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct ScannedEntry {
  std::string name;  // as stored, Windows-1250
  std::int32_t offset = 0;
  std::int32_t size = 0;
  std::uint8_t kind = 255;  // as the module sees it: derived from the extension when stored as 255
};

struct ContainerScan {
  std::int64_t fileSize = 0;
  std::int32_t count = 0;
  std::vector<ScannedEntry> entries;  // in stored order, as far as the module reads them
  std::vector<std::string> problems;  // one line each, names in UTF-8
};

// Opens a file the tool reads (a container or a file to pack) without blocking; throws PackError naming the path
// and the reason when it cannot be opened or is no regular file (a folder, a named pipe, a device).
std::FILE* OpenInputFile(const std::filesystem::path& path);

// Throws PackError when the file cannot be opened or read.
ContainerScan ScanContainer(const std::filesystem::path& path);
