// Times the whole start as a user waits for it: from exec to the first painted window, on an X server of its own,
// for talvero and for an empty Qt Widgets window in alternating rounds, with each one's resident memory at that moment.
// The empty window is started twice a round: as large as talvero's first window (the floor for that many pixels:
// its backing store, its fill) and as a 400 x 300 label.
//
//   start_bench [ROUNDS]       (default 15; the programs beside this one; needs Xvfb)
//   START_BENCH_SMAPS=FOLDER   keeps /proc/PID/smaps of each program at its first frame there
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
  int width = 0, height = 0;  // of the painted window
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
bool IsPainted(Display* display, Window window, XWindowAttributes& attributes) {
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

// What the kernel says of every mapping of the process, kept for comparing where the memory went.
void KeepSmaps(pid_t pid, const std::string& program) {
  const char* folder = std::getenv("START_BENCH_SMAPS");
  if (!folder) return;
  kill(pid, SIGSTOP);
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::ofstream(std::string(folder) + "/" + program + ".smaps") << smaps.rdbuf();
  kill(pid, SIGCONT);
}

// One start: exec, then events and pixels polled every millisecond until a top-level window is painted.
std::optional<CSample> StartOnce(Display* display, std::vector<std::string> args, const std::vector<std::string>& env) {
  const Window root = DefaultRootWindow(display);
  while (XPending(display)) {
    XEvent stale;
    XNextEvent(display, &stale);
  }
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  const std::string program = args.front();
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const auto start = Clock::now();
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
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
      if (XWindowAttributes attributes; IsPainted(display, window, attributes)) {
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        sample = CSample{ms, ResidentMb(pid), attributes.width, attributes.height};
        KeepSmaps(pid, fs::path(program).filename().string() + (args.size() > 1 ? "-" + args[1] : ""));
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

// One program's starts, and what the report says of them.
struct CSeries {
  std::string name;
  std::vector<std::string> args;
  std::vector<double> ms, mb;
};

void Report(const CSeries& s) {
  std::vector<double> sorted = s.ms;
  std::sort(sorted.begin(), sorted.end());
  std::printf("  %-34s %6.1f ms (%.1f to %.1f)  %5.1f MB resident\n", s.name.c_str(), Median(s.ms), sorted.front(),
              sorted.back(), Median(s.mb));
}

void ReportRatio(const CSeries& host, const CSeries& floor) {
  std::vector<double> ratios;
  for (std::size_t i = 0; i < host.ms.size(); ++i) ratios.push_back(host.ms[i] / floor.ms[i]);
  std::printf("  against %-26s %6.2f x time (median of the rounds' ratios %.2f x)  %5.2f x memory\n",
              floor.name.c_str(), Median(host.ms) / Median(floor.ms), Median(ratios),
              Median(host.mb) / Median(floor.mb));
}

}  // namespace

int main(int argc, char* argv[]) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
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

  // A practice of the benchmark's own; the first, uncounted start makes its journal and warms the file cache.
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
  const auto fail = [&](const std::string& what) {
    std::fprintf(stderr, "start_bench: %s showed no painted window\n", what.c_str());
    XCloseDisplay(display);
    fs::remove_all(home);
    return 1;
  };

  const std::optional<CSample> first = StartOnce(display, {host}, env);
  if (!first) return fail("talvero");
  const std::string size = std::to_string(first->width) + "x" + std::to_string(first->height);
  std::vector<CSeries> series = {{"talvero", {host}, {}, {}},
                                 {"empty window of " + size, {floor, size}, {}, {}},
                                 {"400 x 300 label", {floor, "400x300"}, {}, {}}};
  for (CSeries& s : series)
    if (s.args.size() > 1 && !StartOnce(display, s.args, env)) return fail(s.name);
  for (int round = 0; round < rounds; ++round) {
    // Each round in another order, so that none always finds the caches as another left them.
    for (std::size_t k = 0; k < series.size(); ++k) {
      CSeries& s = series[(k + static_cast<std::size_t>(round)) % series.size()];
      const std::optional<CSample> sample = StartOnce(display, s.args, env);
      if (!sample) return fail(s.name);
      s.ms.push_back(sample->milliseconds);
      s.mb.push_back(sample->residentMb);
    }
    std::printf("round %2d:", round + 1);
    for (const CSeries& s : series)
      std::printf("  %s %6.1f ms %5.1f MB", s.args.size() > 1 ? s.args[1].c_str() : "talvero", s.ms.back(),
                  s.mb.back());
    std::printf("\n");
  }
  XCloseDisplay(display);
  fs::remove_all(home);

  std::printf("\nmedian over %d rounds, from exec to the first painted window:\n", rounds);
  for (const CSeries& s : series) Report(s);
  ReportRatio(series[0], series[1]);
  ReportRatio(series[0], series[2]);
  return 0;
}
