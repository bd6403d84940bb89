// An input stream over a private copy of one stored file; a missing name yields one zero byte.
#pragma once

#include <istream>
#include <streambuf>
#include <string_view>
#include <vector>

class RESDATFILE;

class memistream : public std::istream {
 public:
  memistream(const RESDATFILE& container, std::string_view name);
  int Size() const { return static_cast<int>(buffer_.size()); }
  const std::vector<char>& Buffer() const { return buffer_; }

 private:
  struct Buf : std::streambuf {
    void Attach(std::vector<char>& bytes);
  };
  std::vector<char> buffer_;
  Buf streambuf_;
};
