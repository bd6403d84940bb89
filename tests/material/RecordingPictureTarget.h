// A picture target for tests that records what the container asked of it.
#pragma once

#include <string>
#include <vector>

#include "IPictureTarget.h"

class RecordingPictureTarget : public IPictureTarget {
 public:
  void SetEmptyPicture() override { calls.push_back("empty"); }
  bool LoadBitmapFile(const unsigned char* bytes, std::size_t size) override {
    calls.push_back("load");
    loadedBytes.assign(reinterpret_cast<const char*>(bytes), size);
    return decodes;
  }

  std::vector<std::string> calls;
  std::string loadedBytes;
  bool decodes = true;  // what the decoder answers
};
