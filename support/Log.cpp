// The daily log per source: where it lies, its folders, the purge of old files and the appending of lines.
#include "Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "Cp1250.h"
#include "DateTime.h"
#include "Paths.h"
#include "RegularFile.h"

namespace {

constexpr const char* kFamilyFolder = "/Mendrel/Talvero";
constexpr std::size_t kEnvironmentBuffer = 1000;  // a longer value would not fit the reading buffer
constexpr double kKeepDays = 92.0;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

bool IsAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A source names one folder below the log root; anything that could lead elsewhere is not a source.
bool IsUsableSource(const std::string& source) {
  return !source.empty() && source != "." && source != ".." && source.find('/') == std::string::npos &&
         source.find('\0') == std::string::npos;
}

std::string LogRoot(const std::string& base) { return base + "/Log"; }

// Empty when there is no base folder, so nothing is ever made or written relative to the working folder.
std::string SourceFolder(const std::string& source) {
  const std::string base = LogBaseFolder();
  if (base.empty() || !IsUsableSource(source)) return {};
  return LogRoot(base) + "/" + source;
}

void MakeFolderIfMissing(const std::string& path) {
  if (!IsFolder(path)) mkdir(path.c_str(), 0700);  // the log holds trainings' results: the owner's only
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t hit; (hit = text.find(from, start)) != std::string::npos; start = hit + from.size())
    out.append(text, start, hit - start).append(to);
  return out.append(text, start);
}

// Removes every occurrence of word in any letter case, scanning left to right once.
std::string RemoveIgnoringCase(const std::string& text, const std::string& word) {
  if (word.empty()) return text;
  const std::string lowerText = LowerCaseCp1250(text);
  const std::string lowerWord = LowerCaseCp1250(word);
  std::string out;
  std::size_t start = 0;
  for (std::size_t hit; (hit = lowerText.find(lowerWord, start)) != std::string::npos; start = hit + word.size())
    out.append(text, start, hit - start);
  return out.append(text, start);
}

std::string RewriteMessage(const std::string& source, const std::string& message) {
  const std::string joined = ReplaceAll(message, "; ", ";");
  return source.size() > 4 ? RemoveIgnoringCase(joined, source.substr(4)) : joined;
}

// Text-mode writing turns every line feed into carriage return and line feed.
std::string LogLine(TDateTime now, const std::string& message) {
  return ReplaceAll(TimeText(now) + " > " + message + "\n", "\n", "\r\n");
}

// A pipe, a device or a folder in the file's place drops the line: logging never holds the caller up.
void AppendToFile(const std::string& path, const std::string& bytes) {
  const int fd = OpenRegularFile(path, O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (fd < 0) return;
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  close(fd);
}

bool HasLogExtension(const std::string& name) {
  return name.size() > 4 && LowerCaseCp1250(name.substr(name.size() - 4)) == ".log";
}

TDateTime ModificationTime(const struct stat& info) {
  return FromTimeT(info.st_mtim.tv_sec) + static_cast<double>(info.st_mtim.tv_nsec) / 86'400e9;
}

}  // namespace

std::string LogBaseFolder() {
  const std::string appData = Environment("APPDATA");
  if (!appData.empty() && appData.size() < kEnvironmentBuffer) return appData + kFamilyFolder;
  const std::string stateHome = Environment("XDG_STATE_HOME");
  if (IsAbsolute(stateHome)) return stateHome + kFamilyFolder;
  const std::string home = Environment("HOME");
  if (IsAbsolute(home)) return home + "/.local/state" + kFamilyFolder;
  return HostExecutableFolder();
}

void PrepareLogFolder(const std::string& source) {
  const std::string folder = SourceFolder(source);
  if (folder.empty()) return;
  MakeFolderIfMissing(LogRoot(LogBaseFolder()));
  MakeFolderIfMissing(folder);
}

// A file survives exactly when it was last modified at or after midnight 92 days before today.
void PurgeOldLogs(const std::string& source) {
  const std::string folder = SourceFolder(source);
  if (folder.empty()) return;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return;
  const TDateTime todayMidnight = std::floor(Now());
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.front() == '.' || !HasLogExtension(name)) continue;
    const std::string path = folder + "/" + name;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (todayMidnight - ModificationTime(info) > kKeepDays) unlink(path.c_str());
  }
  closedir(listing);
}

void WriteLog(const std::string& source, const std::string& message) {
  const std::string folder = SourceFolder(source);
  if (folder.empty() || !IsFolder(folder)) return;
  const TDateTime now = Now();
  AppendToFile(folder + "/" + DateText(now) + ".log", LogLine(now, RewriteMessage(source, message)));
}
