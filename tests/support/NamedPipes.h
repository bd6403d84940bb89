// Named pipes for tests of code that must never wait on one, made so that code which wrongly waits goes on (and the
// test fails) instead of hanging. No step waits for a span of time.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

namespace testfifo {

// A pipe with a partner thread at its other end: code that opens the pipe and waits meets the partner and goes on;
// code that never waits leaves the partner alone, and the destructor then releases it.
class FifoPartner {
 public:
  // What the partner does: write (for code under test that reads the pipe) or read (for code that writes it).
  enum class Side { Writer, Reader };

  FifoPartner(std::string path, Side side) : path_(std::move(path)), side_(side) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    if (made_) thread_ = std::thread([this] { Serve(); });
  }
  ~FifoPartner() {
    if (!made_) return;
    Release();
    thread_.join();
    ::unlink(path_.c_str());
  }
  FifoPartner(const FifoPartner&) = delete;
  FifoPartner& operator=(const FifoPartner&) = delete;

  bool Made() const { return made_; }
  const std::string& Path() const { return path_; }

  // Opens the pipe from the partner's side without waiting, until the partner's own open has returned; a
  // non-blocking open for reading always succeeds, one for writing once the partner waits as reader. Then joins.
  void Release() {
    const int flags = side_ == Side::Writer ? O_RDONLY | O_NONBLOCK : O_WRONLY | O_NONBLOCK;
    while (!done_.load()) {
      const int fd = ::open(path_.c_str(), flags | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      std::this_thread::yield();
    }
  }

  // What code under test wrote into the pipe while the reading partner was at its other end; after Release.
  std::string Received() {
    Release();
    return received_;
  }

 private:
  void Serve() {
    const int fd = ::open(path_.c_str(), (side_ == Side::Writer ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
    if (fd >= 0 && side_ == Side::Reader) {
      char chunk[4096];
      for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        received_.append(chunk, static_cast<std::size_t>(got));
    }
    if (fd >= 0) ::close(fd);
    done_.store(true);
  }

  std::string path_;
  Side side_;
  bool made_ = false;
  std::atomic<bool> done_{false};
  std::string received_;
  std::thread thread_;
};

// A pipe the test itself holds open for reading and writing, so that no open of it waits (as Linux defines it): what
// code under test wrote into it can be drained, and whether the code keeps it open shows in the process's files.
class HeldFifo {
 public:
  explicit HeldFifo(std::string path) : path_(std::move(path)) {
    if (::mkfifo(path_.c_str(), 0600) == 0) fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  }
  ~HeldFifo() {
    if (fd_ >= 0) ::close(fd_);
    ::unlink(path_.c_str());
  }
  HeldFifo(const HeldFifo&) = delete;
  HeldFifo& operator=(const HeldFifo&) = delete;

  bool Made() const { return fd_ >= 0; }

  // Everything written into the pipe so far.
  std::string Drain() {
    std::string bytes;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fd_, chunk, sizeof chunk)) > 0;) bytes.append(chunk, static_cast<std::size_t>(got));
    return bytes;
  }

  // Whether a descriptor of this process other than the test's own refers to the pipe.
  bool OpenElsewhere() const {
    namespace fs = std::filesystem;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
      const std::string name = entry.path().filename().string();
      if (name == std::to_string(fd_)) continue;
      const fs::path target = fs::read_symlink(entry.path(), error);
      if (!error && target == fs::path(path_)) return true;
    }
    return false;
  }

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace testfifo
