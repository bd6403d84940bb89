// One set line of material text as the module's reader takes it, and why it is not a complete set, in words.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

#include "CMaterialModel.h"

struct CZestaw;

struct CTakenLine {
  CMaterialSet set;          // set.written holds the line when the editor's fields cannot say what the line says
  QStringList problems;      // why the module would not read the line as a complete set; empty when it would
  bool stopsReader = false;  // the module ends the load at this line
};

// Reads one set line (Windows-1250, without its line feed) with the module's parser. The fields take the line only
// when writing them back gives the module the same reading; otherwise the line is kept as it stands. A right name
// is never chosen for a line that marks none.
CTakenLine TakeSetLine(std::string_view line);

// Why the module's reader would not take the set line as one complete set, one reason each; `read` is what the
// parser made of it, when it read it at all.
QStringList LineProblems(std::string_view line, const CZestaw* read = nullptr);

// The number with the noun in the form Polish takes after it: 1 wyraz, 2 wyrazy, 5 wyrazów, 22 wyrazy, 112 wyrazów.
QString CountText(int n, const char* one, const char* few, const char* many);

// Windows-1250 of the text; a character the code page lacks becomes "?" (the checks name it).
std::string Cp1250Lossy(const QString& text);
// The first character of the text that Windows-1250 lacks, or an empty text.
QString CharacterOutsideCp1250(const QString& text);
