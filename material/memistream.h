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
  memistream(const memistream&) = delete;  // the stream points into its own buffer
  memistream& operator=(const memistream&) = delete;
  int Size() const { return static_cast<int>(buffer_.size()); }
  const std::vector<char>& Buffer() const { return buffer_; }

 private:
  struct Buf : std::streambuf {
    void Attach(std::vector<char>& bytes);

   protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
  };
  std::vector<char> buffer_;
  Buf streambuf_;
};
