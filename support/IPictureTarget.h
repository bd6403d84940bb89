// What the container needs of an image control: an empty picture, or a picture decoded from checked bitmap bytes.
#pragma once

#include <cstddef>

class IPictureTarget {
 public:
  virtual ~IPictureTarget() = default;
  virtual void SetEmptyPicture() = 0;
  // The bytes are a whole uncompressed or bit-field bitmap file whose header was already checked against them;
  // false when it cannot decode.
  virtual bool LoadBitmapFile(const unsigned char* bytes, std::size_t size) = 0;
};
