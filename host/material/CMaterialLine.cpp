// One set line through the module's parser, kept as written when the editor's fields cannot hold it, and the
// reasons the reader gives no complete set for it.
#include "CMaterialLine.h"

#include <vector>

#include "CMaterialText.h"
#include "CMessageCapture.h"
#include "CVektorPoziomow.h"
#include "Cp1250.h"
#include "MaterialParser.h"
#include "Trim.h"

namespace {

// Bytes of Windows-1250, not Unicode: the line is compared as the parser gets it, before any
// conversion.
constexpr std::string_view kEnDash = "\x96";
constexpr std::string_view kEmDash = "\x97";
constexpr std::string_view kBoldOpen = "<b>";
constexpr std::string_view kBoldClose = "</b>";

QString Utf8(std::string_view text) { return QString::fromStdString(Cp1250ToUtf8(text)); }
QString Quoted(const QString& text) { return QStringLiteral("„") + text + QStringLiteral("”"); }
QString Quoted(std::string_view text) { return Quoted(Utf8(text)); }
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
// Lists the blanks itself, so the result depends on no locale. The no-break space, byte 0xA0, is
// not among them and stays inside its token.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The pieces are views into line, which must outlive them. Runs of blanks yield no empty token, so
// callers may use front() and back() on any token here.
std::vector<std::string_view> Tokens(std::string_view line) {
  std::vector<std::string_view> tokens;
  for (std::size_t at = 0; at < line.size();) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    if (at > start) tokens.push_back(line.substr(start, at - start));
  }
  return tokens;
}

// The token without its bold marks and commas: the word or name a too-long piece holds.
std::string WithoutMarks(std::string_view token) {
  std::string text(token);
  // The search goes on from the place of the erased mark, not past it, so marks standing side by
  // side, such as ",,", all go.
  for (const std::string_view mark : {kBoldOpen, kBoldClose, std::string_view(",")})
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
  return text;
}

// At most nine digits, so the number stays below 1,000,000,000 and fits a 32-bit int. "4" passes;
// "", "4a" and a ten-digit number do not.
bool IsSetNumber(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The line's pieces as the parser builds them: group words up to the dash, names after it, the marked tokens.
struct CElements {
  // Not capped at three and four: the surplus is kept so that it can be counted and quoted in the
  // reasons.
  std::vector<std::string> words, names;
  // While this is false, names and marked stay empty, so their counts say nothing about the line.
  bool dash = false;
  bool hyphenInGroup = false;  // "-" or "—" standing alone where the dash belongs
  int boldInGroup = 0;
  std::vector<std::string> marked;  // the names that carry "<b>"
};

// Stores the element as the parser does: a group word trimmed, a name also without its bold marks.
void Store(std::string& element, std::vector<std::string>& into, std::vector<std::string>* marked = nullptr) {
  // An empty element is stored too, as an empty string; that is how two commas in a row show up
  // later as an empty word.
  std::string text = element;
  if (marked) {
    // Must be asked before the marks are erased just below. A non-null marked is also what tells a
    // name from a group word.
    const bool bold = Contains(text, kBoldOpen);
    for (const std::string_view mark : {kBoldOpen, kBoldClose})
      for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
    if (bold) marked->emplace_back(Trimmed(text));
  }
  into.emplace_back(Trimmed(text));
  // Emptied for the next piece; otherwise the following word would begin with this one.
  element.clear();
}

// Takes the tokens after the number. "jabłko, gruszka, śliwka – <b>owoce</b>, meble, ptaki, buty
// $" gives three words, the dash, four names and one marked name, "owoce". A word or name of
// several tokens grows in element, joined by spaces, until a comma, the dash or the line's end
// stores it.
CElements Elements(const std::vector<std::string_view>& tokens) {
  CElements out;
  std::string element;
  std::size_t i = 0;
  for (; i < tokens.size() && !out.dash; ++i) {
    const std::string_view token = tokens[i];
    out.boldInGroup += Contains(token, kBoldOpen);
    if (Contains(token, ",")) {
      element.append(token);
      element.pop_back();
      Store(element, out.words);
    } else if (Trimmed(token) == kEnDash) {
      // The dash ends a word just as a comma does, so a comma right before it leaves an empty
      // word: "a, b, –" gives three words, the last one empty.
      Store(element, out.words);
      out.dash = true;
    } else {
      // Remembered only to explain a missing dash; the token still joins the word around it.
      out.hyphenInGroup = out.hyphenInGroup || token == "-" || token == kEmDash;
      element.append(token).push_back(' ');
    }
  }
  // The element still being gathered is not stored here: "a, b, c" without a dash counts two
  // words.
  if (!out.dash) return out;
  // Goes on from the token after the dash, since i was advanced before the first loop ended.
  for (; i < tokens.size(); ++i) {
    const std::string_view token = tokens[i];
    if (Contains(token, ",")) {
      element.append(token);
      element.pop_back();
      Store(element, out.names, &out.marked);
    } else if (!Contains(token, "$")) {
      element.append(token).push_back(' ');
    }
  }
  Store(element, out.names, &out.marked);  // the empty token that ends every line stores the last name
  return out;
}

// Names the pieces too long for the parser and the length left to the author once the marks beside
// them are counted.
void ExplainLongPieces(const std::vector<std::string_view>& tokens, QStringList& out) {
  bool names = false;
  for (const std::string_view token : tokens) {
    // The same test for the dash as in Elements, so a piece is called a word or a name by the side
    // it stands on.
    if (!names && !Contains(token, ",") && Trimmed(token) == kEnDash) names = true;
    // One byte is one character in Windows-1250, so size() counts letters.
    if (token.size() <= MaterialParser::kMaxTokenLength) continue;
    const std::string core = WithoutMarks(token);
    // With a limit of 25, a piece of "<b>", 20 letters and "</b>," is 28 long; its marks take 8,
    // so 17 letters are allowed.
    const int allowed = int(MaterialParser::kMaxTokenLength) - int(token.size() - core.size());
    QString text = QString(names ? "Nazwa " : "Wyraz ") + Quoted(core) + " ma " +
                   CountText(int(Utf8(core).size()), "znak", "znaki", "znaków") + ", a może mieć najwyżej " +
                   QString::number(allowed);
    if (allowed < int(MaterialParser::kMaxTokenLength))
      text += " (ćwiczenie czyta najwyżej 25 znaków bez spacji, razem z przecinkiem i znacznikami <b></b> obok)";
    out << text + ".";
  }
}

// Tells the wrong number of words first, then the empty ones among the first three; a surplus word
// is quoted by the first message alone.
void ExplainGroup(const CElements& e, QStringList& out) {
  const int count = int(e.words.size());
  if (count > 3)
    out << "Grupa ma " + CountText(count, "wyraz", "wyrazy", "wyrazów") + " zamiast trzech (nadmiarowy: " +
               Quoted(e.words[3]) + "); ćwiczenie uzna przykład za niekompletny.";
  else if (count < 3)
    out << "Grupa ma tylko " + CountText(count, "wyraz", "wyrazy", "wyrazów") + " zamiast trzech.";
  for (int i = 0; i < std::min(count, 3); ++i)
    if (e.words[i].empty())
      out << "Wyraz " + QString::number(i + 1) + " jest pusty (dwa przecinki obok siebie albo przecinek przed "
                                                 "myślnikiem).";
  if (e.boldInGroup > 0)
    out << QStringLiteral("Znacznik <b> stoi wśród wyrazów grupy; zaznacza się nim tylko właściwą nazwę.");
}

// Counts the names, looks for empty ones, then judges the mark: none, several, or one that does
// not match. The last step needs the parser's own reading, so read may be null and the step is
// then left out.
void ExplainNames(const CElements& e, const CZestaw* read, QStringList& out) {
  const int count = int(e.names.size());
  // Told apart from a real fifth name, because the cure is to delete a comma and not a name.
  if (count == 5 && e.names[4].empty())
    out << QStringLiteral(
        "Po czwartej nazwie stoi przecinek, więc ćwiczenie czyta za nią piątą, pustą nazwę i uzna przykład za "
        "niekompletny.");
  else if (count > 4)
    out << (count == 5 ? "Piąta nazwa " + Quoted(e.names[4]) : "Nazw jest " + QString::number(count) +
                                                                     " (piąta: " + Quoted(e.names[4]) + ")") +
               QStringLiteral(": przykład ma cztery nazwy, więc ćwiczenie uzna go za niekompletny.");
  else if (count < 4)
    out << "Są tylko " + CountText(count, "nazwa", "nazwy", "nazw") + " zamiast czterech.";
  // An empty last name is passed over when there are fewer than four, as the count already tells
  // of it. "a, b," after the dash gives three names and reports the count, not an empty third.
  for (int i = 0; i < std::min(count, 4); ++i)
    if (e.names[i].empty() && !(i == count - 1 && i < 3 && count < 4))
      out << "Nazwa " + QString::number(i + 1) + " jest pusta.";
  if (e.marked.empty()) {
    out << QStringLiteral(
        "Żadna nazwa nie jest zaznaczona jako właściwa (<b>nazwa</b>); program nie wybierze jej za autora.");
    return;
  }
  // With several marks the parser's category shows only one of them, so the checks against it
  // below would mislead.
  if (e.marked.size() > 1) {
    QStringList names;
    for (const std::string& name : e.marked) names << Quoted(name);
    out << "Jako właściwe zaznaczono " + QString::number(e.marked.size()) + " nazwy (" + names.join(", ") +
               "); zaznacz jedną.";
    return;
  }
  if (!read) return;
  if (Trimmed(read->category).empty()) {
    out << QStringLiteral("Znacznik <b> nie jest zamknięty znacznikiem </b>, więc ćwiczenie nie zna właściwej nazwy.");
    return;
  }
  // Compared byte for byte. The match fails, for example, when the marks cover one word of a
  // two-word name.
  for (const std::string& name : e.names)
    if (name == read->category) return;
  out << "Zaznaczenie <b>…</b> obejmuje " + Quoted(read->category) +
             ", a to nie jest żadna z nazw; zaznacz całą nazwę, bo inaczej ćwiczenie nie uzna żadnej odpowiedzi.";
}

// The parser's reading as the editor's fields would hold it. TakeSetLine writes these fields out
// again to see whether anything was lost, and SameReading uses the phrase.
CMaterialSet FieldsOf(const CZestaw& read) {
  CMaterialSet set;
  for (int i = 0; i < read.groupWordCount; ++i) set.words[i] = Utf8(read.groupWords[i]);
  for (int i = 0; i < read.optionCount; ++i) set.names[i] = Utf8(read.options[i]);
  // A line that marks no right name keeps none: the parser's index is then left over from an earlier line.
  set.right = !Trimmed(read.category).empty() && read.correctIndex >= 0 && read.correctIndex < read.optionCount
                  ? read.correctIndex
                  : -1;
  if (read.grammaticalNumber == 2)
    set.phrase = CPhrase::SaTo;
  else if (read.grammaticalNumber == 1)
    set.phrase = CPhrase::JestTo;
  else {
    // What the screen shows without a mark.
    const char last = read.category.empty() ? '\0' : read.category.back();
    // Without a number from the line, the name's last letter decides: "owoce" gives „są to:”,
    // "mebel" gives „jest to:”. An empty category counts as „jest to:”.
    set.phrase = last == 'a' || last == 'e' || last == 'i' || last == 'y' ? CPhrase::SaTo : CPhrase::JestTo;
  }
  return set;
}

// The set holds a reading only when read is true; otherwise it is a default one and must not be
// judged.
struct CReading {
  bool read = false;      // the parser took the line
  bool complete = false;  // and raised no message
  CZestaw set;
};

// Uses a new parser for the one line, so nothing from other lines gets into the result, and
// collects the messages to learn whether the set is complete.
CReading ReadAlone(std::string_view line) {
  CReading out;
  QStringList messages;
  const CMessageCapture capture(messages);
  CVektorPoziomow levels;
  MaterialParser parser(levels);
  // A set needs a level to stand in, so one is opened first.
  parser.ParseLine("POZIOM");
  // Accepting the line is not enough: it must also have added exactly one set to that level.
  out.read = parser.ParseLine(line) && levels.SetsInLevel(0) == 1;
  if (out.read) out.set = levels.Level(0)->sets.at(0);
  out.complete = out.read && messages.isEmpty();
  return out;
}

// The right index is compared only if there is a category, as without one it means nothing.
// Phrases are compared after FieldsOf, so a phrase left to the name's ending equals the same
// phrase written out.
bool SameReading(const CReading& a, const CReading& b) {
  const CZestaw &x = a.set, &y = b.set;
  const bool category = !Trimmed(x.category).empty();
  return a.read && b.read && a.complete == b.complete && x.groupWordCount == y.groupWordCount &&
         x.optionCount == y.optionCount && x.groupWords == y.groupWords && x.options == y.options &&
         x.category == y.category && (!category || x.correctIndex == y.correctIndex) &&
         FieldsOf(x).phrase == FieldsOf(y).phrase;
}

// Takes off "\n", "\r\n" and any further line ends, and leaves other blanks alone.
std::string_view WithoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

}  // namespace

// Collects the reasons in the order of the line: length, number, count of pieces, long pieces,
// group, names. Where a fault makes the later counts meaningless, it returns early. An empty
// result means no reason was found, not that the line is complete.
QStringList LineProblems(std::string_view line, const CZestaw* read) {
  QStringList out;
  if (line.size() > MaterialParser::kMaxLineLength)
    return {"Wiersz ma " + QString::number(line.size()) +
            " znaków, a ćwiczenie czyta najwyżej 9998."};
  // What follows a zero byte is left out of the reasons; without one, find gives npos and the line
  // stays whole.
  line = line.substr(0, line.find('\0'));
  std::vector<std::string_view> tokens = Tokens(line);
  if (tokens.empty()) return out;
  // There is at least one token here, and none is empty, so front() and the back() below have
  // something to return.
  const std::string_view first = tokens.front();
  // Returned alone, since judging a level's line by its words and names would bury the one useful
  // reason.
  if (LowerCaseCp1250(first) == "poziom")
    return {"Wiersz poziomu pisze się wielkimi literami: „POZIOM”, a tu jest " + Quoted(first) +
            ". Ćwiczenie weźmie go za przykład bez wyrazów i nazw, a nie za początek nowego poziomu."};
  const bool numbered = first.back() == '.' || first.back() == ',';
  if (numbered && !IsSetNumber(Trimmed(first.substr(0, first.size() - 1))))
    out << Quoted(first) + " na początku wiersza nie jest numerem przykładu (numer to same cyfry i kropka, np. "
                           "„4.”).";
  // Compared while the number is still among the tokens, so the message counts it as one of the
  // parts.
  const std::size_t most = numbered ? MaterialParser::kMaxTokens : MaterialParser::kMaxTokens - 1;
  if (tokens.size() > most)
    out << "Przykład jest za długi: ćwiczenie czyta w jednym przykładzie najwyżej " + QString::number(most) +
               " części (numer, wyrazy, myślnik, nazwy i zwrot), a ten ma ich " + QString::number(tokens.size()) +
               ". Skróć nazwy złożone z kilku wyrazów.";
  // The number must go before the pieces are gathered: "4." would join the first word, and "4,"
  // would count as a word itself.
  if (numbered) tokens.erase(tokens.begin());
  ExplainLongPieces(tokens, out);
  const CElements elements = Elements(tokens);
  // Without the dash there are no names to judge, so the group and name checks would only add
  // misleading reasons.
  if (!elements.dash) {
    QString text = "Brak myślnika „–” między wyrazami a nazwami: ćwiczenie weźmie " +
                   CountText(int(elements.words.size()), "część", "części", "części") +
                   " za wyrazy grupy i nie pokaże żadnej nazwy.";
    if (elements.hyphenInGroup) text += " W wierszu jest krótka kreska „-”; wyrazy od nazw oddziela myślnik „–”.";
    out << text;
    return out;
  }
  ExplainGroup(elements, out);
  ExplainNames(elements, read, out);
  return out;
}

// Decides whether a line becomes fields or stays as text. It is read, put into fields, written out
// by SetLine and read again; only if both readings agree do the fields hold it. The number given
// to SetLine is of no account, as SameReading does not compare it.
CTakenLine TakeSetLine(std::string_view line) {
  line = WithoutLineEnd(line);
  CTakenLine out;
  const CReading reading = ReadAlone(line);
  out.stopsReader = !reading.read;
  if (reading.read) {
    const CMaterialSet fields = FieldsOf(reading.set);
    std::vector<std::string_view> tokens = Tokens(line);
    // Counts marks over the whole line, the group included, not just among the names.
    int marks = 0;
    for (const std::string_view token : tokens) marks += Contains(token, kBoldOpen);
    // Taken off as in LineProblems, so both count the same words and names.
    if (!tokens.empty() && (tokens.front().back() == '.' || tokens.front().back() == ',')) tokens.erase(tokens.begin());
    // The set keeps at most three words and four names, so a surplus would be lost in the fields.
    const CElements elements = Elements(tokens);
    const bool fits = elements.words.size() <= 3 && elements.names.size() <= 4;
    // Two marked names read as the last one; the author meant one of them, which only she can say.
    if (fits && marks <= 1 && SameReading(reading, ReadAlone(SetLine(fields, 1)))) {
      out.set = fields;
      // The reading goes along so that a mark matching no name can be explained. A complete set
      // gets no problems at all.
      if (!reading.complete) out.problems = LineProblems(line, &reading.set);
      if (!reading.complete && out.problems.isEmpty())
        out.problems << QStringLiteral("Ćwiczenie uzna ten przykład za niekompletny.");
      return out;
    }
  }
  // Keeps the author's text as it stood, without its outer blanks. With right at -1 no name is
  // chosen for her.
  out.set.written = Utf8(Trimmed(line));
  out.set.right = -1;
  // A line kept as text leaves here with at least one reason, even if the parser read it as
  // complete; the general one below fills in when no other is found.
  out.problems = LineProblems(line, reading.read ? &reading.set : nullptr);
  if (out.problems.isEmpty())
    out.problems << QStringLiteral("Pola przykładu nie oddadzą tego wiersza tak, jak go czyta ćwiczenie.");
  return out;
}

// Converts character by character, so one that has no place in Windows-1250 costs only itself and
// becomes "?".
std::string Cp1250Lossy(const QString& text) {
  std::string out;
  for (qsizetype i = 0; i < text.size();) {
    // A character beyond the basic plane takes two QChars. Kept together they give one "?" and not
    // two; a lone high half at the end counts as one.
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const auto character = Utf8ToCp1250(text.mid(i, length).toStdString());
    out += character ? *character : std::string("?");
    i += length;
  }
  return out;
}

// Returns the first such character, both halves if it is a pair, so that a message can show it
// whole. An empty result means all characters can be converted.
QString CharacterOutsideCp1250(const QString& text) {
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const QString character = text.mid(i, length);
    if (!Utf8ToCp1250(character.toStdString())) return character;
    i += length;
  }
  return {};
}

// Chooses the Polish form: 1 takes one; 2 to 4, 22 and 103 take few; 5, 12, 21 and 112 take many.
// The last two digits are tested because 12 to 14 take many although they end in 2 to 4.
QString CountText(int n, const char* one, const char* few, const char* many) {
  const int tens = n % 100, ones = n % 10;
  const char* word = n == 1 ? one : (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) ? few : many;
  return QString::number(n) + " " + QString::fromUtf8(word);
}
