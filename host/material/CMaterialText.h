// The editor's material as the module's Windows-1250 line text and back, read with the module's own parser.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

#include "CMaterialModel.h"

// The text of the container entry the module reads, and of the entry that keeps the names' numbers.
inline constexpr const char* kMaterialEntry = "vmx_Orlanta_Czytanie.txt";
inline constexpr const char* kNumbersEntry = "talvero_liczby.txt";

struct CTextLine {
  int level = 0;
  int set = -1;  // -1: the level's own line
};

struct CWrittenText {
  std::string text;        // Windows-1250
  QList<CTextLine> lines;  // what each line of the text holds, blank lines left out
  QList<int> lineNumbers;  // 1-based line of the text for each entry of `lines`
};

// One "POZIOM" line per level and one line per set; an empty field is left out, so the module sees the set
// as incomplete instead of showing an empty word.
CWrittenText WriteMaterialText(const CMaterialModel& model);
// The set's line as the module reads it (Windows-1250), without its line feed.
std::string SetLine(const CMaterialSet& set, int number);

struct CReadText {
  CMaterialModel model;
  bool complete = false;  // the module's reader read the whole text
  int failedLine = 0;     // 1-based line at which the reader stopped, when not complete
  QStringList messages;   // what the module would have said in message boxes while reading, in UTF-8
};

// Reads the Windows-1250 text with the module's parser; a set line before the first level is dropped as the
// module drops it.
CReadText ReadMaterialText(std::string_view text);

// The names' numbers as "P name" / "M name" lines, Windows-1250; unknown lines are skipped when read.
std::string WriteNumbersText(const CMaterialModel& model);
void ReadNumbersText(std::string_view text, CMaterialModel& model);

// A shared text for other editors: UTF-8 of the same lines.
QString ExportText(const CMaterialModel& model);

struct CImportedText {
  CReadText read;
  QString error;  // empty when the text could be taken
};
// Takes UTF-8 (with or without a byte order mark) or, when the bytes are not UTF-8, Windows-1250 as orlanta-pack
// packs it.
CImportedText ImportText(const QByteArray& bytes);
