// The editor's material as the module's line text: writing the lines, reading them back with MaterialParser.
#include "CMaterialText.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include "CMaterialLine.h"
#include "CMessageCapture.h"
#include "CVektorPoziomow.h"
#include "Cp1250.h"
#include "MaterialParser.h"

namespace {

// Turns the edited material into the module's line text and back, and converts that text to and
// from shared UTF-8 files. Reading passes over the lines twice: MaterialParser first, for its
// messages and the line where it stops, then a tolerant pass that builds the model. Export writes
// the same text and then replaces single lines by number, so the numbers recorded while writing
// must match the text exactly. Import decodes the bytes, reads them, and puts back the lines that
// lost characters in Windows-1250.
std::string Cp1250(const QString& text) { return Utf8ToCp1250(text.toStdString()).value_or(std::string()); }
QString Utf8(std::string_view text) { return QString::fromStdString(Cp1250ToUtf8(text)); }

}  // namespace

// A set kept as a written line is returned whole, and `number` is then ignored. Otherwise words a,
// b and names c, d with right = 1 give "1. a, b – c, <b>d</b> $P" for number 1.
std::string SetLine(const CMaterialSet& set, int number) {
  if (set.IsWritten()) return Cp1250Lossy(set.written);
  std::string line = std::to_string(number) + ".";
  std::vector<std::string> words;
  for (const QString& word : set.words)
    if (!word.trimmed().isEmpty()) words.push_back(Cp1250(word.simplified()));
  for (std::size_t i = 0; i < words.size(); ++i) line += " " + words[i] + (i + 1 < words.size() ? "," : "");
  // 0x96 is the en dash in Windows-1250, one byte that parts the words from the names.
  line += " \x96";
  std::vector<std::string> names;
  for (int i = 0; i < static_cast<int>(set.names.size()); ++i) {
    if (set.names[i].trimmed().isEmpty()) continue;
    const std::string name = Cp1250(set.names[i].simplified());
    // `i` counts the fields, not the names kept so far, so leaving out an empty name does not move
    // the mark: with names[0] empty and right = 1, the first name written is the bold one.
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

namespace {

// The pieces are views into `text`, which must outlive them. A text ending in a line feed yields a
// last empty piece, and an empty text yields one empty piece, so index + 1 is the line number
// throughout.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
  }
}

// Decided as the parser decides it: the first piece of a line it reads at all.
bool IsLevelLine(std::string_view line) {
  if (line.size() > MaterialParser::kMaxLineLength) return false;
  // Nothing after a null character counts; without one, find gives npos and the whole line stays.
  line = line.substr(0, line.find('\0'));
  // The range from tab to carriage return covers the control characters that count as white space,
  // so "POZIOM" before a CR LF ending is still recognised.
  const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  std::size_t at = 0;
  while (at < line.size() && blank(line[at])) ++at;
  const std::size_t start = at;
  while (at < line.size() && !blank(line[at])) ++at;
  // The whole piece must match: "  POZIOM 2" opens a level, "POZIOM2" does not.
  return line.substr(start, at - start) == "POZIOM";
}

bool IsBlankLine(std::string_view line) {
  line = line.substr(0, line.find('\0'));
  for (const char c : line)
    if (!(c == ' ' || (c >= '\t' && c <= '\r'))) return false;
  return true;
}

}  // namespace

CReadText ReadMaterialText(std::string_view text) {
  CReadText out;
  const std::vector<std::string_view> lines = Lines(text);
  {
    // The module's own pass: what it would say while loading and where it would stop.
    const CMessageCapture capture(out.messages);
    CVektorPoziomow levels;
    MaterialParser parser(levels);
    // Stays true for a text without a refused line, and failedLine then stays 0.
    out.complete = true;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!parser.ParseLine(lines[i])) {
        out.complete = false;
        out.failedLine = int(i) + 1;
        break;
      }
  }
  QList<std::pair<int, CMaterialSet>> beforeFirstLevel;
  // This pass covers every line, also those after the one where the parser stopped, so that the
  // editor can show and mend them.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int lineNumber = int(i) + 1;
    if (IsLevelLine(lines[i])) {
      ReadLevelLineNumbers(lines[i], out.model);
      out.model.levels << CMaterialLevel{};
      out.levelLines << lineNumber;
      out.setLines << QList<int>{};
      for (const auto& [line, set] : beforeFirstLevel) {
        out.model.levels.last().sets << set;
        out.setLines.last() << line;
      }
      // Cleared so that later levels do not receive the same sets again.
      beforeFirstLevel.clear();
      continue;
    }
    if (IsBlankLine(lines[i])) continue;
    CMaterialSet set = TakeSetLine(lines[i]).set;
    if (out.model.levels.isEmpty()) {
      out.placeNotes << CLineNote{lineNumber, QStringLiteral("Przykład stoi przed pierwszym wierszem „POZIOM”, więc "
                                                             "ćwiczenie by go pominęło; dołączono go do poziomu 1.")};
      beforeFirstLevel << std::pair{lineNumber, set};
      continue;
    }
    out.model.levels.last().sets << set;
    out.setLines.last() << lineNumber;
  }
  if (!beforeFirstLevel.isEmpty()) {
    // No level line at all: the sets still need a level to be kept in.
    out.model.levels << CMaterialLevel{};
    // With no "POZIOM" to point at, the level borrows the line of its first set, so levelLines
    // still has one entry per level.
    out.levelLines << beforeFirstLevel.front().first;
    out.setLines << QList<int>{};
    for (const auto& [line, set] : beforeFirstLevel) {
      out.model.levels.last().sets << set;
      out.setLines.last() << line;
    }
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
    // The shortest usable line is a letter, a space and one character; this also drops the empty
    // piece after the last line feed.
    if (line.size() < 3 || line.at(1) != ' ') continue;
    const QChar kind = line.at(0);
    if (kind == 'P') model.SetNumberOf(line.mid(2), CNameNumber::Singular);
    if (kind == 'M') model.SetNumberOf(line.mid(2), CNameNumber::Plural);
  }
}

namespace {

const QRegularExpression& NumberMark() {
  // The colon is required, which tells these marks from the bare "$P" or "$M" that ends a set
  // line.
  static const QRegularExpression mark(QStringLiteral("\\$([PpMm]):"));
  return mark;
}

// The level line of the export: the marks of its names, plural first, as long as the reader takes a line.
QString LevelLineWithNumbers(const QList<std::pair<QString, CNameNumber>>& marks, QList<std::pair<QString, CNameNumber>>& carried) {
  QStringList plural, singular;
  int length = int(std::string_view("POZIOM").size());
  for (const auto& mark : marks) {
    QStringList& group = mark.second == CNameNumber::Plural ? plural : singular;
    // " $M: " opens a group, ", " follows a name in it.
    const int adds = int(mark.first.size()) + (group.isEmpty() ? 5 : 2);
    // A line of exactly the limit is allowed. "POZIOM" counts 6, a first plural name "buty" adds 9
    // and a second, "kozaki", adds 8, making 23. A name too long for the rest is carried, but the
    // loop goes on, since a shorter one may still fit.
    if (length + adds > int(MaterialParser::kMaxLineLength)) {
      carried << mark;
      continue;
    }
    length += adds;
    group << mark.first;
  }
  QString line = QStringLiteral("POZIOM");
  if (!plural.isEmpty()) line += " $M: " + plural.join(", ");
  if (!singular.isEmpty()) line += " $P: " + singular.join(", ");
  return line;
}

}  // namespace

void ReadLevelLineNumbers(std::string_view line, CMaterialModel& model) {
  const QString text = Utf8(line.substr(0, line.find('\0')));
  QRegularExpressionMatchIterator marks = NumberMark().globalMatch(text);
  if (!marks.hasNext()) return;
  QRegularExpressionMatch mark = marks.next();
  while (mark.hasMatch()) {
    const QRegularExpressionMatch next = marks.hasNext() ? marks.next() : QRegularExpressionMatch();
    // The names of a mark run up to the next mark or the end of the line; the space left before
    // the next "$" goes with simplified().
    const qsizetype end = next.hasMatch() ? next.capturedStart() : text.size();
    const CNameNumber number =
        mark.captured(1).compare("M", Qt::CaseInsensitive) == 0 ? CNameNumber::Plural : CNameNumber::Singular;
    for (const QString& name : text.mid(mark.capturedEnd(), end - mark.capturedEnd()).split(','))
      if (!name.simplified().isEmpty()) model.SetNumberOf(name.simplified(), number);
    // After the last mark this is a default match, whose hasMatch() is false, which ends the loop.
    mark = next;
  }
}

QString ExportText(const CMaterialModel& model, QStringList* leftOut) {
  const CWrittenText written = WriteMaterialText(model);
  QStringList lines = Utf8(written.text).split('\n');
  // Each marked name once, at the first level that offers it; a mark of a name no set offers goes to the first.
  QList<QList<std::pair<QString, CNameNumber>>> marks(model.levels.size());
  QSet<QString> placed;
  for (int level = 0; level < model.levels.size(); ++level)
    for (const CMaterialSet& set : model.levels[level].sets)
      for (const QString& name : set.names) {
        // Names differing only in case or spacing share a key. The loop below looks up the keys of
        // model.numbers in `placed`, so both must be formed alike.
        const QString key = name.simplified().toLower();
        const CNameNumber number = model.NumberOf(name);
        if (number == CNameNumber::Unknown || placed.contains(key)) continue;
        placed.insert(key);
        marks[level] << std::pair{name.simplified(), number};
      }
  for (auto it = model.numbers.constBegin(); it != model.numbers.constEnd(); ++it)
    if (!placed.contains(it.key()) && !marks.isEmpty()) marks[0] << std::pair{it.key(), it.value()};
  QList<std::pair<QString, CNameNumber>> carried;
  for (int i = 0; i < written.lines.size(); ++i) {
    const CTextLine& line = written.lines[i];
    // lineNumbers is 1-based while the split list is 0-based; the blank lines between levels are
    // in the list and stay untouched.
    QString& text = lines[written.lineNumbers[i] - 1];
    if (line.set < 0) {
      // What did not fit on a level line before waits for the next one.
      QList<std::pair<QString, CNameNumber>> here = carried + marks[line.level];
      carried.clear();
      text = LevelLineWithNumbers(here, carried);
    } else if (model.levels[line.level].sets[line.set].IsWritten()) {
      // A line kept as written keeps in UTF-8 the characters the code page lacks.
      text = model.levels[line.level].sets[line.set].written;
    }
  }
  // Names are appended, so earlier entries of the caller's list remain.
  if (leftOut)
    for (const auto& mark : carried) *leftOut << mark.first;
  return lines.join('\n');
}

CDecodedText DecodeMaterialBytes(const QByteArray& bytes) {
  CDecodedText out;
  QByteArray text = bytes;
  // Removed by hand so that the Windows-1250 fallback below does not carry the mark either.
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QString decoded = utf8.decode(text);
  // The encoding is decided for the whole text: one invalid sequence makes all the bytes count as
  // Windows-1250.
  if (utf8.hasError()) {
    out.cp1250 = text.toStdString();
    return out;
  }
  const QStringList lines = decoded.split('\n');
  for (int i = 0; i < lines.size(); ++i) {
    // Converted line by line, so a character the code page lacks affects its own line only.
    if (const auto line = Utf8ToCp1250(lines[i].toStdString())) {
      out.cp1250 += *line;
    } else {
      out.cp1250 += Cp1250Lossy(lines[i]);
      out.utf8Lines.insert(i + 1, lines[i]);
    }
    // Line feeds go only between pieces, so the line count is unchanged and the keys of utf8Lines
    // fit the numbers that ReadMaterialText reports.
    if (i + 1 < lines.size()) out.cp1250 += '\n';
  }
  return out;
}

CImportedText ImportText(const QByteArray& bytes) {
  CImportedText out;
  const CDecodedText decoded = DecodeMaterialBytes(bytes);
  out.read = ReadMaterialText(decoded.cp1250);
  // A line with a character the code page lacks keeps that character: the checks then name it.
  for (int level = 0; level < out.read.setLines.size(); ++level)
    for (int set = 0; set < out.read.setLines[level].size(); ++set)
      if (const auto line = decoded.utf8Lines.constFind(out.read.setLines[level][set]);
          line != decoded.utf8Lines.constEnd()) {
        CMaterialSet& kept = out.read.model.levels[level].sets[set];
        // The fields were read from the text with "?" in it, so they are emptied and only the
        // original line is kept.
        kept = CMaterialSet{};
        kept.right = -1;
        kept.written = line->trimmed();
      }
  return out;
}
