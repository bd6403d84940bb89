// Times the whole start as a user waits for it: from exec to the first painted window, on an X server of its own,
// for talvero and for an empty Qt Widgets window in alternating pairs, with each one's resident memory at that moment.
//
//   start_bench [PAIRS]        (default 15; the programs beside this one; needs Xvfb)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kGiveUp = std::chrono::seconds(20);

struct CSample {
  double milliseconds = 0;
  double residentMb = 0;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// VmRSS of a running process, in MB (10^6 bytes, as the figures elsewhere).
double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) * 1024 / 1e6;
  return 0;
}

// An Xvfb on a display it picks itself; black root, so an unpainted window reads black.
class CXServer {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb",         "-displayfd", fd,          "-screen", "0",
                                     "1280x1024x24", "-br",        "-nolisten", "tcp",     "-noreset"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (failed) {
      close(fds[0]);
      pid_ = 0;
      return false;
    }
    char number[32] = {};
    std::size_t got = 0;
    pollfd wait{fds[0], POLLIN, 0};
    while (got < sizeof number - 1 && poll(&wait, 1, 10000) > 0) {
      const ssize_t n = read(fds[0], number + got, sizeof number - 1 - got);
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
      if (std::memchr(number, '\n', got)) break;
    }
    close(fds[0]);
    if (got == 0) return false;
    name_ = ":" + std::string(number, std::strcspn(number, "\n"));
    return true;
  }
  ~CXServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = 0;
  std::string name_;
};

// True when any of a few rows across the window holds a pixel that is not black: Qt hands over a window's first
// frame at once, so one painted pixel means the frame is on the screen.
bool IsPainted(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  if (attributes.width < 1 || attributes.height < 1) return false;
  for (int part = 1; part <= 7; part += 2) {
    XImage* row = XGetImage(display, window, 0, attributes.height * part / 8, attributes.width, 1, AllPlanes, ZPixmap);
    if (!row) continue;
    bool painted = false;
    for (int x = 0; x < attributes.width && !painted; ++x) painted = (XGetPixel(row, x, 0) & 0xffffff) != 0;
    XDestroyImage(row);
    if (painted) return true;
  }
  return false;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // a window that went away between event and look

void EndProcess(pid_t pid) {
  kill(pid, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(5);
  while (Clock::now() < deadline) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(2000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// One start: exec, then events and pixels polled every millisecond until a top-level window is painted.
std::optional<CSample> StartOnce(Display* display, const std::string& program, const std::vector<std::string>& env) {
  const Window root = DefaultRootWindow(display);
  while (XPending(display)) {
    XEvent stale;
    XNextEvent(display, &stale);
  }
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::string argv0 = program;
  char* argv[] = {argv0.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return std::nullopt;

  std::vector<Window> mapped;
  std::optional<CSample> sample;
  while (!sample && Clock::now() - start < kGiveUp) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root) mapped.push_back(event.xmap.window);
    }
    for (const Window window : mapped)
      if (IsPainted(display, window)) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        sample = CSample{ms, ResidentMb(pid)};
        break;
      }
    if (!sample) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return std::nullopt;  // it ended without a window
      pollfd wait{ConnectionNumber(display), POLLIN, 0};
      poll(&wait, 1, 1);
    }
  }
  EndProcess(pid);
  return sample;
}

std::string Folder() {
  char path[4096];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  return fs::path(std::string(path, static_cast<std::size_t>(n))).parent_path().string();
}

}  // namespace

int main(int argc, char* argv[]) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string folder = Folder();
  const std::string host = folder + "/talvero", floor = folder + "/start_floor_window";

  CXServer server;
  if (!server.Start()) {
    std::fprintf(stderr, "start_bench: Xvfb could not be started\n");
    return 1;
  }
  Display* display = XOpenDisplay(server.Name().c_str());
  if (!display) {
    std::fprintf(stderr, "start_bench: no connection to %s\n", server.Name().c_str());
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

  // A practice of the benchmark's own; the first, uncounted pair makes its journal and warms the file cache.
  char home[] = "/tmp/talvero-start-XXXXXX";
  if (!mkdtemp(home)) return 1;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    if (key == "DISPLAY" || key == "WAYLAND_DISPLAY" || key == "QT_QPA_PLATFORM" || key == "HOME" ||
        key.rfind("XDG_", 0) == 0)
      continue;
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + server.Name());
  env.push_back(std::string("HOME=") + home);
  for (const char* dir :
       {"XDG_DATA_HOME=/data", "XDG_CONFIG_HOME=/config", "XDG_STATE_HOME=/state", "XDG_CACHE_HOME=/cache"}) {
    const std::string d = dir;
    const std::string path = std::string(home) + d.substr(d.find('=') + 1);
    fs::create_directories(path);
    env.push_back(d.substr(0, d.find('=') + 1) + path);
  }

  std::vector<double> hostMs, hostMb, floorMs, floorMb, pairRatio;
  for (int i = -1; i < pairs; ++i) {
    // Alternating which goes first, so neither always finds the caches as the other left them.
    std::optional<CSample> h, f;
    if (i % 2 == 0) {
      h = StartOnce(display, host, env);
      f = StartOnce(display, floor, env);
    } else {
      f = StartOnce(display, floor, env);
      h = StartOnce(display, host, env);
    }
    if (!h || !f) {
      std::fprintf(stderr, "start_bench: %s showed no painted window\n", !h ? "talvero" : "the empty window");
      XCloseDisplay(display);
      fs::remove_all(home);
      return 1;
    }
    if (i < 0) continue;
    hostMs.push_back(h->milliseconds);
    hostMb.push_back(h->residentMb);
    floorMs.push_back(f->milliseconds);
    floorMb.push_back(f->residentMb);
    pairRatio.push_back(h->milliseconds / f->milliseconds);
    std::printf("pair %2d: talvero %6.1f ms %5.1f MB   empty window %6.1f ms %5.1f MB\n", i + 1, h->milliseconds,
                h->residentMb, f->milliseconds, f->residentMb);
  }
  XCloseDisplay(display);
  fs::remove_all(home);

  const auto range = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return std::make_pair(v.front(), v.back());
  };
  const auto [hMin, hMax] = range(hostMs);
  const auto [fMin, fMax] = range(floorMs);
  std::printf("\nmedian over %d pairs, from exec to the first painted window:\n", pairs);
  std::printf("  talvero       %6.1f ms (%.1f to %.1f)  %5.1f MB resident\n", Median(hostMs), hMin, hMax,
              Median(hostMb));
  std::printf("  empty window  %6.1f ms (%.1f to %.1f)  %5.1f MB resident\n", Median(floorMs), fMin, fMax,
              Median(floorMb));
  std::printf("  ratio         %6.2f x time (median of the pairs' ratios %.2f x)  %5.2f x memory\n",
              Median(hostMs) / Median(floorMs), Median(pairRatio), Median(hostMb) / Median(floorMb));
  return 0;
}
