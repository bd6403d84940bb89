// The read-only resource container: its directory, lookups, stored files as bytes, pictures and sounds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "IPictureTarget.h"

struct FILEENTRY {
  std::string name;  // lower-cased Windows-1250
  std::int32_t size = 0;
  std::int32_t offset = 0;
  std::uint8_t kind = 255;  // 1 text, 2 JPEG, 3 wave, 4 bitmap, 255 not stated
};

using RESDATFILEHDR = std::vector<FILEENTRY>;

inline constexpr std::size_t kDirectoryBlockSize = 262144;

// The kind a lower-cased name's extension gives (the part from the last full stop); 255 when none is known.
std::uint8_t KindFromExtension(std::string_view lowerName);

class RESDATFILE {
 public:
  explicit RESDATFILE(std::string path);  // never throws; the outcome is in Status()
  ~RESDATFILE();
  RESDATFILE(const RESDATFILE&) = delete;
  RESDATFILE& operator=(const RESDATFILE&) = delete;

  int Status() const { return status_; }  // 0 open, -1 not opened
  const std::string& Path() const { return path_; }
  const RESDATFILEHDR& Directory() const { return directory_; }

  int FindEntry(std::string_view name) const;  // index or -1
  // The entry's bytes; false (and empty) when the index is invalid or the bytes lie outside the file.
  bool ReadEntry(int index, std::vector<char>& bytes) const;

  int LoadPicture(std::string_view name, IPictureTarget& image);  // 1 loaded, 0 not a bitmap, -1 no entry
  bool LoadPictureEntry(int index, IPictureTarget& image);
  int PlayWave(std::string_view name, unsigned flags);  // play result, -1 no entry
  int PlayWaveEntry(int index, unsigned flags);

 private:
  void ReadDirectory();
  bool EntryInsideFile(int index) const;  // a valid index whose offset and size lie within the file

  std::string path_;
  RESDATFILEHDR directory_;
  std::FILE* file_ = nullptr;
  std::int64_t fileSize_ = 0;
  int status_ = 0;
  std::vector<char> soundBuffer_;
};
