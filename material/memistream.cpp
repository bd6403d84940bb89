// An input stream over a private copy of one stored file; a missing or unreadable entry yields one zero byte.
#include "memistream.h"

#include "RESDATFILE.h"

// The base is constructed before the members, so it starts with no buffer, which sets badbit; the
// closing rdbuf call attaches the filled buffer and clears that state.
memistream::memistream(const RESDATFILE& container, std::string_view name) : std::istream(nullptr) {
  const int index = container.FindEntry(name);
  if (index < 0 || !container.ReadEntry(index, buffer_)) buffer_.assign(1, '\0');
  streambuf_.Attach(buffer_);
  rdbuf(&streambuf_);
}

// The get area points straight into the vector, so its bytes must not be reallocated afterwards.
void memistream::Buf::Attach(std::vector<char>& bytes) {
  setg(bytes.data(), bytes.data(), bytes.data() + bytes.size());
}

memistream::Buf::pos_type memistream::Buf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                   std::ios_base::openmode which) {
  if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
  const off_type base = dir == std::ios_base::beg   ? 0
                        : dir == std::ios_base::cur ? gptr() - eback()
                                                    : egptr() - eback();
  const off_type target = base + off;
  // The end itself is a valid target: with 10 bytes, offset 0 from the end gives 10, while offset
  // 1 gives 11 and fails, leaving the position unchanged.
  if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
  setg(eback(), eback() + target, egptr());
  return pos_type(target);
}

memistream::Buf::pos_type memistream::Buf::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}
