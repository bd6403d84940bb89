// The folder each kind of file dialog opened on last, kept in the host's settings across runs.
#pragma once

#include <QString>

namespace CLastFolder {

// The kinds, each remembered apart: a spreadsheet goes elsewhere than a report for the patient's file.
inline constexpr const char* kMaterial = "material/sharingFolder";
inline constexpr const char* kCsv = "folders/csv";
inline constexpr const char* kReports = "folders/reports";

// The folder a file of that kind was last chosen in, while it still exists; else the Documents folder, else home.
// Never the program's own folder.
QString For(const char* kind);
// Remembers the folder of the file chosen (nothing for an empty path).
void Remember(const char* kind, const QString& chosenFile);

}  // namespace CLastFolder
