// What every delivered training record and every log file must satisfy; each check names the fault, empty when none.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TrainingRecords.h"

namespace trainingchecks {

// The record's own consistency; levels are checked against the material whenever answers were given.
inline std::string RecordFault(const TRN_RESULTS& r, int levelCount) {
  const auto n = [](auto value) { return std::to_string(value); };
  if (r.Correct < 0 || r.Incorrect < 0 || r.Correct + r.Incorrect != r.Total)
    return n(r.Correct) + " + " + n(r.Incorrect) + " != Total " + n(r.Total);
  if (r.TimeExp < 0 || r.TimeExp > r.Total) return "TimeExp " + n(r.TimeExp) + " of " + n(r.Total);
  if (r.Percent != 0.0 && r.Percent != 99.0) return "Percent " + n(r.Percent);
  if (r.Total == 0 && r.Percent != 0.0) return "no answers but Percent 99";
  if (r.Total > 0 && (r.LevelStart < 1 || r.LevelStart > levelCount || r.LevelStop < 1 || r.LevelStop > levelCount))
    return "levels " + n(r.LevelStart) + ".." + n(r.LevelStop) + " of " + n(levelCount);
  return {};
}

// "HH:MM:SS > text" followed by the carriage return of the line's end, with no other carriage return in it.
inline bool WellFormedLogLine(const std::string& line) {
  const auto digit = [&line](std::size_t i, char highest) { return line[i] >= '0' && line[i] <= highest; };
  if (line.size() < 12 || line.compare(8, 3, " > ") != 0 || line.back() != '\r') return false;
  if (line[2] != ':' || line[5] != ':' || !digit(0, '2') || !digit(1, '9') || !digit(3, '5') || !digit(4, '9') ||
      !digit(6, '5') || !digit(7, '9') || (line[0] == '2' && line[1] > '3'))
    return false;
  return line.find('\r') == line.size() - 1;
}

// Every line well formed and ended by carriage return and line feed; a missing file has no bad lines, and neither has
// a device in the log's place (it is not read: /dev/full would give zeros for ever).
inline std::string LogFault(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return {};
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) return {};
  if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
    return file.string() + " does not end with a whole line";
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string text = bytes.substr(start, end - start);
    if (!WellFormedLogLine(text)) return file.string() + ": bad line \"" + text + "\"";
  }
  return {};
}

}  // namespace trainingchecks
