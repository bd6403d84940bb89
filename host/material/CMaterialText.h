// The editor's material as the module's Windows-1250 line text and back, read with the module's own parser.
#pragma once

#include <QList>
#include <QMap>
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

// A finding tied to a line of a text.
struct CLineNote {
  int line = 0;  // 1-based
  QString text;
};

struct CReadText {
  CMaterialModel model;
  bool complete = false;  // the module's reader read the whole text
  int failedLine = 0;     // 1-based line at which the reader stopped, when not complete
  QStringList messages;   // what the module would have said in message boxes while reading, in UTF-8
  QList<int> levelLines;        // 1-based line of each level's "POZIOM"
  QList<QList<int>> setLines;   // 1-based line of each set of each level
  QList<CLineNote> placeNotes;  // lines that are in the model elsewhere than the module would have them
};

// Reads the Windows-1250 text line by line as the module's parser does; every set line is kept, a line the
// fields cannot hold as it stands (see TakeSetLine), and the names' numbers the level lines carry are taken. Set lines before the first "POZIOM", which the module skips,
// go to the first level and are named in placeNotes.
CReadText ReadMaterialText(std::string_view text);

// The names' numbers as "P name" / "M name" lines, Windows-1250; unknown lines are skipped when read.
std::string WriteNumbersText(const CMaterialModel& model);
void ReadNumbersText(std::string_view text, CMaterialModel& model);

// A shared text for other editors: UTF-8 of the same lines, the names' numbers on the "POZIOM" lines, whose rest
// the module ignores: "POZIOM $M: pory roku, środki transportu $P: obuwie", each name at the first level offering
// it. A mark that no level line has room for (9998 characters) is named in `leftOut`.
QString ExportText(const CMaterialModel& model, QStringList* leftOut = nullptr);
// The names' numbers a "POZIOM" line carries (Windows-1250), into the model.
void ReadLevelLineNumbers(std::string_view line, CMaterialModel& model);

struct CImportedText {
  CReadText read;
  QString error;  // empty when the text could be taken
};
// Takes UTF-8 (with or without a byte order mark) or, when the bytes are not UTF-8, Windows-1250 as orlanta-pack
// packs it. A UTF-8 line with a character the code page lacks is kept as written, and the checks name it.
CImportedText ImportText(const QByteArray& bytes);

// The text of a file of material: its bytes as Windows-1250 (UTF-8 with or without a byte order mark is
// converted), and the lines kept as UTF-8 where a character had no Windows-1250 form.
struct CDecodedText {
  std::string cp1250;
  QMap<int, QString> utf8Lines;  // 1-based line → the line as written, where cp1250 holds "?" in its place
};
CDecodedText DecodeMaterialBytes(const QByteArray& bytes);
