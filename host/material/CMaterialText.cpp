// The editor's material as the module's line text: writing the lines, reading them back with MaterialParser.
#include "CMaterialText.h"

#include <QStringDecoder>

#include "CMessageCapture.h"
#include "CVektorPoziomow.h"
#include "Cp1250.h"
#include "MaterialParser.h"

namespace {

// Converts a material model to Windows-1250 text lines and back. WriteMaterialText puts a POZIOM
// line before each level and has SetLine build the line of each set; ReadMaterialText feeds text
// line by line to MaterialParser and turns the collected sets into editable ones with FromRead.
// ExportText and ImportText wrap these two for text exchanged as UTF-8, while the names' numbers
// travel in a separate text of their own. Text that cannot be expressed in Windows-1250 becomes an
// empty string in Cp1250, whereas ImportText does its own conversion so that it can report the
// line.
std::string Cp1250(const QString& text) { return Utf8ToCp1250(text.toStdString()).value_or(std::string()); }
QString Utf8(std::string_view text) { return QString::fromStdString(Cp1250ToUtf8(text)); }

// An explicit number decides first: 2 gives SaTo, 1 gives JestTo. Otherwise the last byte of the
// category decides, so one ending in "y" gives SaTo and one ending in a consonant, or an empty
// one, gives JestTo.
CPhrase PhraseOf(const CZestaw& set) {
  if (set.grammaticalNumber == 2) return CPhrase::SaTo;
  if (set.grammaticalNumber == 1) return CPhrase::JestTo;
  // What the screen shows without a mark.
  const char last = set.category.empty() ? '\0' : set.category.back();
  return last == 'a' || last == 'e' || last == 'i' || last == 'y' ? CPhrase::SaTo : CPhrase::JestTo;
}

CMaterialSet FromRead(const CZestaw& read) {
  CMaterialSet set;
  for (int i = 0; i < read.groupWordCount; ++i) set.words[i] = Utf8(read.groupWords[i]);
  for (int i = 0; i < read.optionCount; ++i) set.names[i] = Utf8(read.options[i]);
  // Without a category, or with an index outside the options read, right keeps its default from
  // CMaterialSet.
  if (!read.category.empty() && read.correctIndex >= 0 && read.correctIndex < read.optionCount)
    set.right = read.correctIndex;
  set.phrase = PhraseOf(read);
  return set;
}

}  // namespace

// Blank fields are dropped before joining, so commas stand only between fields that remain. Number
// 3, words "kot" and "pies", names "zwierzęta" (right) and "meble" with SaTo give "3. kot, pies –
// <b>zwierzęta</b>, meble $M", the dash being byte 0x96 in Windows-1250.
std::string SetLine(const CMaterialSet& set, int number) {
  std::string line = std::to_string(number) + ".";
  std::vector<std::string> words;
  for (const QString& word : set.words)
    if (!word.trimmed().isEmpty()) words.push_back(Cp1250(word.simplified()));
  for (std::size_t i = 0; i < words.size(); ++i) line += " " + words[i] + (i + 1 < words.size() ? "," : "");
  line += " \x96";
  std::vector<std::string> names;
  // The index runs over the original positions, so the right name is still marked when a blank one
  // before it is skipped. If the right name itself is blank, no name is marked.
  for (int i = 0; i < static_cast<int>(set.names.size()); ++i) {
    if (set.names[i].trimmed().isEmpty()) continue;
    const std::string name = Cp1250(set.names[i].simplified());
    names.push_back(i == set.right ? "<b>" + name + "</b>" : name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) line += " " + names[i] + (i + 1 < names.size() ? "," : "");
  line += set.phrase == CPhrase::SaTo ? " $M" : " $P";
  return line;
}

CWrittenText WriteMaterialText(const CMaterialModel& model) {
  CWrittenText out;
  int lineNumber = 0;
  auto add = [&](const std::string& line, CTextLine what) {
    out.text += line + "\n";
    out.lines << what;
    out.lineNumbers << ++lineNumber;
  };
  for (int level = 0; level < model.levels.size(); ++level) {
    if (level > 0) {
      out.text += "\n";
      ++lineNumber;
    }
    add("POZIOM", {level, -1});
    const auto& sets = model.levels[level].sets;
    for (int set = 0; set < sets.size(); ++set) add(SetLine(sets[set], set + 1), {level, set});
  }
  return out;
}

CReadText ReadMaterialText(std::string_view text) {
  CReadText out;
  CVektorPoziomow levels;
  {
    // The capture lives only in this block, so messages are collected while parsing and the
    // handler is removed before the sets are converted.
    const CMessageCapture capture(out.messages);
    MaterialParser parser(levels);
    out.complete = true;
    for (int lineNumber = 1;; ++lineNumber) {
      const std::size_t end = text.find('\n');
      // Reading stops at the first refused line, yet the levels gathered up to there still go into
      // the model.
      if (!parser.ParseLine(text.substr(0, end))) {
        out.complete = false;
        out.failedLine = lineNumber;
        break;
      }
      // The test comes after parsing, so a last line without a line feed is read too; text that
      // ends in a line feed gives the parser one final empty line.
      if (end == std::string_view::npos) break;
      text.remove_prefix(end + 1);
    }
  }
  for (int level = 0; level < levels.LevelCount(); ++level) {
    CMaterialLevel editable;
    for (const CZestaw& set : levels.Level(level)->sets) editable.sets << FromRead(set);
    out.model.levels << editable;
  }
  return out;
}

std::string WriteNumbersText(const CMaterialModel& model) {
  std::string text;
  for (auto it = model.numbers.constBegin(); it != model.numbers.constEnd(); ++it)
    text += (it.value() == CNameNumber::Plural ? "M " : "P ") + Cp1250(it.key()) + "\n";
  return text;
}

void ReadNumbersText(std::string_view text, CMaterialModel& model) {
  const QStringList lines = Utf8(text).split('\n');
  for (const QString& line : lines) {
    // A usable line has a kind letter, a space and at least one character of name, so "P x" is the
    // shortest. Numbers already in the model are not cleared first.
    if (line.size() < 3 || line.at(1) != ' ') continue;
    const QChar kind = line.at(0);
    if (kind == 'P') model.SetNumberOf(line.mid(2), CNameNumber::Singular);
    if (kind == 'M') model.SetNumberOf(line.mid(2), CNameNumber::Plural);
  }
}

QString ExportText(const CMaterialModel& model) { return Utf8(WriteMaterialText(model).text); }

CImportedText ImportText(const QByteArray& bytes) {
  CImportedText out;
  QByteArray text = bytes;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString decoded = utf8.decode(text);
  std::string cp1250;
  // A decoding error means the bytes are not UTF-8, so they are taken as Windows-1250 unchanged.
  if (utf8.hasError()) {
    cp1250 = text.toStdString();
  } else {
    const QStringList lines = decoded.split('\n');
    // Converting line by line lets the error name the line; line feeds are put back only between
    // lines, so the numbering stays that of the imported text.
    for (int i = 0; i < lines.size(); ++i) {
      const auto line = Utf8ToCp1250(lines[i].toStdString());
      if (!line) {
        out.error =
            "Wiersz " + QString::number(i + 1) + " zawiera znak, którego nie ma w kodowaniu materiału (Windows-1250).";
        return out;
      }
      cp1250 += *line;
      if (i + 1 < lines.size()) cp1250 += '\n';
    }
  }
  out.read = ReadMaterialText(cp1250);
  if (!out.read.complete)
    out.error = "Ćwiczenie przestałoby czytać ten materiał w wierszu " + QString::number(out.read.failedLine) +
                " (zły numer przykładu, za długi wyraz albo za dużo wyrazów w wierszu).";
  return out;
}
