// The authoring rules of the shipped material, checked with a small reader that tokenises set lines like the module.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "Cp1250.h"
#include "MaterialParser.h"
#include "MessageBox.h"

namespace {

// Turns the Windows-1250 text of the material into levels of sets and gathers every departure from
// the authoring rules as a line of text. Reading and checking share one growing list of problems:
// the reader adds faults of bytes, tokens and numbering tokens, then CheckMaterial copies that
// list and appends what the set, level and whole-file rules find. An empty list means the material
// passes. The tests first prove the reader and the rules on small levels written in UTF-8 and
// converted by Stored, then apply both to the shipped file and compare the reader's result with
// that of MaterialParser.
constexpr std::size_t kMaxLineLength = 9998;
constexpr std::size_t kMaxTokenLength = 25;
// The set number counts as one of the twenty, so a line without a number may hold nineteen.
constexpr std::size_t kMaxTokens = 20;
constexpr char kDash = '\x96';  // the en dash in Windows-1250

// One set line as read, kept in Windows-1250 bytes and converted to UTF-8 just for messages and
// comparisons with literals. Faulty lines give a ReadSet too, so the counts of words, options and
// bold marks can be wrong until CheckSet has looked at them.
struct ReadSet {
  int line = 0;
  int number = -1;  // as written; -1 when the line has no number token
  std::vector<std::string> groupWords;
  std::vector<std::string> options;
  // Filled in step with options by AddOption, so an index found here is valid there.
  std::vector<bool> bold;  // per option: it carried "<b>" or "</b>"
  std::string category;    // the text between the markup, built token by token as the module builds it
  char mark = 0;           // 'P', 'M', another letter after "$", or 0
};

struct ReadLevel {
  std::vector<ReadSet> sets;
};

// The result of one reading. A fault does not stop the reading, so levels and problems can both be
// filled.
struct Material {
  std::vector<ReadLevel> levels;
  std::vector<std::string> problems;  // what the reader itself found wrong, one entry per fault
};

// The defaults are the demands on the shipped file; the small tests override them, since a level
// of three sets could not meet them.
struct Limits {
  std::size_t minLevels = 12;
  std::size_t minSets = 12;
  std::size_t minPositions = 4;     // how many different places the correct option takes within a level
  std::size_t minEachPosition = 2;  // how often, at least, it takes each of the four places
};

std::string Utf8(std::string_view cp1250) { return Cp1250ToUtf8(cp1250); }

std::string Trim(std::string_view text) {
  // The cast is needed because std::isspace is undefined for negative values, and Polish letters
  // lie above 0x7F, where a signed char is negative.
  const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return std::string(text);
}

std::string WithoutMarkup(std::string text) {
  // Each search starts again from the front, so a tag that forms when another is cut out goes too:
  // "<b<b>>" becomes "<b>" and then nothing. Every erase shortens the text, so the loop ends.
  for (const std::string tag : {"<b>", "</b>"})
    for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag)) text.erase(at, tag.size());
  return text;
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Splits at runs of white space, so no token is ever empty and a blank line gives an empty vector.
// ReadOptions relies on the first, and callers that take front() must make sure the text holds a
// word.
std::vector<std::string> Tokens(std::string_view line) {
  // The braces matter: with round brackets this would declare a function that takes a string.
  std::istringstream in{std::string(line)};
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

std::string Where(int line) { return "line " + std::to_string(line) + ": "; }

// The group part: words up to the dash, each ended by a comma or by the dash itself. Gives the index after the
// dash, or nothing when the line has no dash.
std::optional<std::size_t> ReadGroup(const std::vector<std::string>& tokens, std::size_t at, ReadSet& set) {
  std::string element;
  for (; at < tokens.size(); ++at) {
    const std::string& token = tokens[at];
    if (Contains(token, ",")) {
      // The element already holds the earlier words with a space after each, so "kasza " and
      // "gryczana," join to "kasza gryczana," and lose the comma that ends the token.
      element += token;
      element.pop_back();
      set.groupWords.push_back(Trim(element));
      element.clear();
    } else if (Trim(token) == std::string(1, kDash)) {
      // The last word has no comma, so the dash stores it, with its trailing space trimmed. A
      // comma right before the dash leaves nothing to store but an empty word, which still counts
      // towards the three and is reported by CheckSet as empty.
      set.groupWords.push_back(Trim(element));
      return at + 1;
    } else {
      element += token + ' ';
    }
  }
  // A word still being collected is dropped here. The caller then skips the options, so a line
  // without a dash shows up in CheckSet as "0 options".
  return std::nullopt;
}

void AddOption(ReadSet& set, std::string element) {
  // The flag is taken before the markup is cut out and the element moved away. Either tag is
  // enough, so a comma inside the markup, as in "<b>a, b</b>", gives two bold options.
  set.bold.push_back(Contains(element, "<b>") || Contains(element, "</b>"));
  set.options.push_back(Trim(WithoutMarkup(std::move(element))));
}

// The option part, with the category collected beside it; the line's end stores the last option even when empty.
void ReadOptions(const std::vector<std::string>& tokens, std::size_t at, ReadSet& set) {
  std::string element;
  std::string category;
  // Runs one step past the last token, where an empty token stands for the line's end. Tokens
  // gives no empty ones, so the two cannot be confused.
  for (; at <= tokens.size(); ++at) {
    const std::string token = at < tokens.size() ? tokens[at] : std::string();
    if (Contains(token, ",")) {
      element += token;
      // What remains after the last byte goes is the option, its markup included, since AddOption
      // still needs the tags.
      element.pop_back();
      AddOption(set, std::move(element));
      // A moved-from string has an unspecified value, so it must be cleared before the next option
      // is collected.
      element.clear();
    } else if (token.empty()) {
      // After a trailing comma the element is empty here, so "ubrania," at the end of four names
      // makes a fifth, empty option.
      AddOption(set, std::move(element));
    } else if (const auto dollar = token.find('$'); dollar != std::string::npos) {
      // The mark stays out of the option text. Its letter is raised to upper case, so "$m" counts
      // as "$M", and a bare "$" becomes '?', which differs from 0 and is therefore reported by
      // CheckPhrase.
      set.mark = dollar + 1 < token.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(token[dollar + 1])))
                                           : '?';
    } else {
      element += token + ' ';
    }
    const bool opens = Contains(token, "<b>");
    const bool closes = Contains(token, "</b>");
    // Drops whatever came before the opening tag, so the category starts with the token that holds
    // it.
    if (opens) category.clear();
    category += token + (opens && closes ? "" : " ");
    // The category is stored at the closing tag, so words after it join the option alone:
    // "<b>owoce</b> świeże" gives the option "owoce świeże" but the category "owoce", and CheckSet
    // reports the difference. A later closing tag overwrites an earlier category.
    if (closes) {
      // The comma that ends the option is stuck to the closing token, as in "transportu</b>,", and
      // would otherwise end up in the category.
      std::erase(category, ',');
      set.category = Trim(WithoutMarkup(category));
    }
  }
}

// Takes the number off the front, then hands the rest to ReadGroup and ReadOptions. The tokens
// must not be empty, which ReadMaterial ensures by skipping blank lines first.
ReadSet ReadSetLine(const std::vector<std::string>& tokens, int line, std::vector<std::string>& problems) {
  ReadSet set;
  set.line = line;
  std::size_t at = 0;
  const std::string& first = tokens.front();
  // A first token ending in a full stop or comma is taken as the number's place, whatever it
  // holds.
  if (first.back() == '.' || first.back() == ',') {
    const std::string digits = Trim(std::string_view(first).substr(0, first.size() - 1));
    if (!digits.empty() && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      set.number = std::stoi(digits);
    else
      problems.push_back(Where(line) + "the first token \"" + Utf8(first) + "\" is not a set number");
    // The token is used up even when it is no number. In "buty, kapcie, sandały" the word "buty,"
    // is therefore reported and lost, and two group words remain.
    at = 1;
  } else {
    // Here the token stays where it is and becomes part of the first group word, as "para" does in
    // "para butów,".
    problems.push_back(Where(line) + "no set number in front");
  }
  if (tokens.size() > (at == 1 ? kMaxTokens : kMaxTokens - 1))
    problems.push_back(Where(line) + std::to_string(tokens.size()) + " tokens");
  if (const auto options = ReadGroup(tokens, at, set)) ReadOptions(tokens, *options, set);
  return set;
}

// Checks one line before it is split. At most one byte fault is reported for a line, and finding
// one also skips the check of token lengths.
void CheckLineBytes(std::string_view line, int number, std::vector<std::string>& problems) {
  if (line.size() > kMaxLineLength) problems.push_back(Where(number) + "longer than 9998 characters");
  for (const unsigned char byte : line) {
    // Tested ahead of the other control bytes to get its own message. Lines are split at '\n'
    // alone, so one with a Windows ending keeps its '\r', which Tokens would silently treat as
    // white space.
    if (byte == '\r') {
      problems.push_back(Where(number) + "carriage return");
      return;
    }
    // The five codes have no character in Windows-1250; of the control bytes below 0x20 a tab
    // alone is let through.
    if (byte == 0x81 || byte == 0x83 || byte == 0x88 || byte == 0x90 || byte == 0x98 || (byte < 0x20 && byte != '\t')) {
      problems.push_back(Where(number) + "a byte that is no Windows-1250 text");
      return;
    }
  }
  // The length includes markup and commas, and in this code page one byte is one letter. A token
  // of 25 bytes passes and "kolorowezabawkiiinnerzeczy", with 26, does not.
  for (const std::string& token : Tokens(line))
    if (token.size() > kMaxTokenLength)
      problems.push_back(Where(number) + "token \"" + Utf8(token) + "\" is longer than 25 bytes");
}

Material ReadMaterial(std::string_view text) {
  Material material;
  int number = 0;
  for (std::size_t begin = 0; begin < text.size();) {
    // A last line without a newline makes find give npos, which the minimum turns into the end of
    // the text; begin then passes the size and the loop stops.
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string_view line = text.substr(begin, end - begin);
    begin = end + 1;
    // Blank lines are counted too, so that the numbers in messages match those of the file.
    ++number;
    CheckLineBytes(line, number, material.problems);
    const std::vector<std::string> tokens = Tokens(line);
    if (tokens.empty()) continue;
    // The rest of such a line is ignored, and the level begins with no sets.
    if (tokens.front() == "POZIOM") {
      material.levels.emplace_back();
      continue;
    }
    // The line is read even when no level is open, so its own faults are reported as well, though
    // the set itself is then dropped.
    ReadSet set = ReadSetLine(tokens, number, material.problems);
    if (material.levels.empty())
      material.problems.push_back(Where(number) + "a set before the first POZIOM line");
    else
      material.levels.back().sets.push_back(std::move(set));
  }
  return material;
}

bool EndsInPluralLetter(std::string_view word) {
  return !word.empty() && std::string_view("aeiy").find(word.back()) != std::string_view::npos;
}

// The phrase the screen shows before the answers: true for "są to:", false for "jest to:".
bool ShowsPlural(const ReadSet& set) {
  // An explicit mark decides ahead of the last letter. Any other mark falls through to the letter,
  // as if there were none.
  if (set.mark == 'M') return true;
  if (set.mark == 'P') return false;
  // The last letter of the whole category counts, not that of its first word: "środki transportu"
  // ends in "u" and is shown as singular unless it carries "$M".
  return EndsInPluralLetter(set.category);
}

// Singular nouns whose last letter the screen takes for a plural one; a category led by one of them needs "$P".
const std::set<std::string> kSingularNounsEndingLikePlurals = {"obuwie",      "bielizna",   "biżuteria", "odzież",
                                                               "elektronika", "galanteria", "ceramika",  "dziczyzna",
                                                               "chemia",      "komunikacja"};

// The category's first word is its head noun, and the phrase must agree with it in number.
bool HeadIsPlural(const std::string& category) {
  // The category must hold at least one word, or front() has nothing to give.
  const std::string head = Tokens(category).front();
  // The exceptions are UTF-8 literals while the head is Windows-1250, so it is converted before
  // the lookup.
  return EndsInPluralLetter(head) && !kSingularNounsEndingLikePlurals.contains(Utf8(head));
}

void CheckPhrase(const ReadSet& set, const std::string& where, std::vector<std::string>& problems) {
  if (set.mark != 0 && set.mark != 'P' && set.mark != 'M')
    problems.push_back(where + "grammar mark other than $P or $M");
  // True for "$M" after a plural letter and for "$P" after another one. "owoce $M" is redundant,
  // while "obuwie $P" is needed because its final "e" would otherwise give the plural phrase.
  if ((set.mark == 'P' || set.mark == 'M') && (set.mark == 'M') == EndsInPluralLetter(set.category))
    problems.push_back(where + "grammar mark that the last letter already implies");
  // Compares what the last letter or mark makes the screen show with what the head noun requires.
  // "środki transportu" without a mark shows the singular phrase beside a plural head, so it is
  // reported.
  if (ShowsPlural(set) != HeadIsPlural(set.category))
    problems.push_back(where + "phrase \"" + (ShowsPlural(set) ? "są to:" : "jest to:") + "\" does not agree with \"" +
                       Utf8(set.category) + "\"");
}

// A patient can pick the category by the phrase alone when no other name shares its grammatical number.
void CheckNumberGivesNothingAway(const ReadSet& set, const std::string& where, std::vector<std::string>& problems) {
  const bool plural = HeadIsPlural(set.category);
  // The category is normally among the options and counts itself, so two means that one other name
  // shares its number. Each option must hold a word, which CheckSet makes sure of before the call.
  const auto alike = std::count_if(set.options.begin(), set.options.end(),
                                   [&](const std::string& option) { return HeadIsPlural(option) == plural; });
  if (alike < 2)
    problems.push_back(where + "\"" + Utf8(set.category) + "\" is the only " + (plural ? "plural" : "singular") +
                       " name, so the phrase gives it away");
}

// A name's stem, lower-cased: its first word without a two-letter ending, or a one-letter one when two would
// leave fewer than four letters; empty when even that is too short to tell words apart.
std::string Stem(const std::string& name) {
  // The text must be in the one-byte code page for the lengths below to count letters; in UTF-8
  // "święta" would measure eight instead of six.
  const std::string word = LowerCaseCp1250(Tokens(name).front());
  if (word.size() >= 6) return word.substr(0, word.size() - 2);
  if (word.size() == 5) return word.substr(0, 4);
  return {};
}

// A group word holding the stem of any word of an offered name hints at that name ("Morze Czarne" beside
// "morza", "karta płatnicza" beside "środki płatnicze").
void CheckGroupHidesNames(const ReadSet& set, const std::string& where, std::vector<std::string>& problems) {
  // Wrong names are covered as well as the right one, since a hint at either steers the choice.
  // Each word gets its own stem: "środki płatnicze" gives "środ" and "płatnic", and the second is
  // found in "karta płatnicza".
  for (const std::string& option : set.options)
    for (const std::string& nameWord : Tokens(option)) {
      const std::string stem = Stem(nameWord);
      // An empty string is found in every text, so without this skip a short name such as "ryby"
      // would be reported against each group word.
      if (stem.empty()) continue;
      for (const std::string& word : set.groupWords)
        if (Contains(LowerCaseCp1250(word), stem))
          problems.push_back(where + "group word \"" + Utf8(word) + "\" contains \"" + Utf8(stem) + "\" of the name \"" +
                             Utf8(option) + "\"");
    }
}

// Applies the rules for one set in an order that matters: the wrong counts are reported and passed
// over, but the checks that need one bold option, a category or a first word are reached after
// those have been established.
void CheckSet(const ReadSet& set, const std::string& where, std::vector<std::string>& problems) {
  if (set.groupWords.size() != 3) problems.push_back(where + std::to_string(set.groupWords.size()) + " group words");
  if (set.options.size() != 4) problems.push_back(where + std::to_string(set.options.size()) + " options");
  const auto bold = std::count(set.bold.begin(), set.bold.end(), true);
  if (bold != 1) {
    problems.push_back(where + std::to_string(bold) + " bold options");
    // Without exactly one bold option there is no single name to compare with the category.
    return;
  }
  const auto boldAt = std::find(set.bold.begin(), set.bold.end(), true) - set.bold.begin();
  if (set.category.empty() || set.category != set.options[boldAt]) {
    problems.push_back(where + "the bold option \"" + Utf8(set.options[boldAt]) + "\" is not the category \"" +
                       Utf8(set.category) + "\"");
    // The phrase check takes the category's first word. An opening tag that is never closed leaves
    // one bold option and no category, and would fail there.
    if (set.category.empty()) return;
  }
  for (const std::string& word : set.groupWords) {
    if (word.empty()) problems.push_back(where + "empty group word");
    if (std::find(set.options.begin(), set.options.end(), word) != set.options.end())
      problems.push_back(where + "group word \"" + Utf8(word) + "\" is also an option");
  }
  if (std::set<std::string>(set.options.begin(), set.options.end()).size() != set.options.size())
    problems.push_back(where + "the same option twice");
  if (std::count(set.options.begin(), set.options.end(), std::string()) > 0)
    problems.push_back(where + "empty option");
  CheckPhrase(set, where, problems);
  // The empty option is already reported. CheckPhrase could still run because it looks at the
  // category alone, but the two checks below take words from the options.
  if (std::count(set.options.begin(), set.options.end(), std::string()) > 0) return;
  CheckNumberGivesNothingAway(set, where, problems);
  CheckGroupHidesNames(set, where, problems);
}

// Gives the index of the first bold option, counted from 0. With no bold option it gives the
// number of options, which is no valid index.
int CorrectPosition(const ReadSet& set) {
  return static_cast<int>(std::find(set.bold.begin(), set.bold.end(), true) - set.bold.begin());
}

void CheckLevel(const ReadLevel& level, std::size_t index, const Limits& limits, std::vector<std::string>& problems) {
  const std::string name = "level " + std::to_string(index + 1);
  if (level.sets.size() < limits.minSets)
    problems.push_back(name + ": " + std::to_string(level.sets.size()) + " sets");
  std::set<std::string> categories;
  // Keeps repeats, so that count() tells how often each place was used.
  std::multiset<int> positions;
  for (std::size_t i = 0; i < level.sets.size(); ++i) {
    const ReadSet& set = level.sets[i];
    const std::string where = name + ", set " + std::to_string(i + 1) + " (line " + std::to_string(set.line) + "): ";
    // Numbering starts at 1 in every level. A line without a readable number holds -1 and is
    // reported here as well.
    if (set.number != static_cast<int>(i + 1)) problems.push_back(where + "numbered " + std::to_string(set.number));
    CheckSet(set, where, problems);
    if (!set.category.empty() && !categories.insert(set.category).second)
      problems.push_back(name + ": category \"" + Utf8(set.category) + "\" twice");
    positions.insert(CorrectPosition(set));
  }
  // Copying into a plain set drops the repeats: places 0, 1 and 1 give two different ones.
  const std::size_t places = std::set<int>(positions.begin(), positions.end()).size();
  if (places < limits.minPositions)
    problems.push_back(name + ": the correct option takes only " + std::to_string(places) + " position(s)");
  // A place that is never used is left to the check above; this one reports those used at least
  // once but too rarely.
  for (int place = 0; place < 4; ++place)
    if (const std::size_t times = positions.count(place); times > 0 && times < limits.minEachPosition)
      problems.push_back(name + ": the correct option takes place " + std::to_string(place + 1) + " only " +
                         std::to_string(times) + " time(s)");
}

// A category whose name begins another's ("zawody" and "zawody medyczne") is the more general one and comes at a
// lower level, or a patient meets the parts before the whole.
void CheckGeneralBeforeNarrow(const Material& material, std::vector<std::string>& problems) {
  // Levels are stored counted from 0 and raised by one in the messages.
  std::vector<std::pair<std::string, std::size_t>> categories;
  for (std::size_t l = 0; l < material.levels.size(); ++l)
    for (const ReadSet& set : material.levels[l].sets)
      if (!set.category.empty()) categories.emplace_back(set.category, l);
  // Compares every ordered pair. The space added to the general name demands a whole word, so
  // "gry" does not match "gryzonie" and no category matches itself. An equal level is reported
  // too, since the general one must come strictly earlier.
  for (const auto& [general, generalLevel] : categories)
    for (const auto& [narrow, narrowLevel] : categories)
      if (narrow.starts_with(general + ' ') && generalLevel >= narrowLevel)
        problems.push_back("category \"" + Utf8(general) + "\" at level " + std::to_string(generalLevel + 1) +
                           " does not come before \"" + Utf8(narrow) + "\" at level " +
                           std::to_string(narrowLevel + 1));
}

// The one name with more words than each of the other three, or nothing when no name stands out so.
std::optional<std::size_t> LoneLongerName(const ReadSet& set) {
  // Length is counted in words, not letters, and the indexes match those of the options.
  std::vector<std::size_t> words;
  for (const std::string& option : set.options) words.push_back(Tokens(option).size());
  if (words.empty()) return std::nullopt;
  const auto longest = std::max_element(words.begin(), words.end());
  // A tie means that nothing stands out: word counts of 2, 1, 2 and 1 give no index, while 2, 1, 1
  // and 1 give index 0.
  if (std::count(words.begin(), words.end(), *longest) != 1) return std::nullopt;
  return static_cast<std::size_t>(longest - words.begin());
}

struct LoneLongerCount {
  std::size_t sets = 0;   // sets with a lone longer name
  std::size_t right = 0;  // of them, those where it is the category
};

// Where one name is longer than the others, a patient soon learns to pick it if it is often right: over the file
// it is the category in at most a third of such sets, and within a level in at most half.
void CheckLongerNameGivesNothingAway(const Material& material, std::vector<std::string>& problems) {
  LoneLongerCount file;
  for (std::size_t l = 0; l < material.levels.size(); ++l) {
    LoneLongerCount level;
    for (const ReadSet& set : material.levels[l].sets) {
      const std::optional<std::size_t> lone = LoneLongerName(set);
      // Malformed sets are reported by CheckSet and left out of the tally, as the share has
      // meaning for four names with one right answer.
      if (!lone || set.options.size() != 4 || std::count(set.bold.begin(), set.bold.end(), true) != 1) continue;
      ++level.sets;
      if (static_cast<int>(*lone) == CorrectPosition(set)) ++level.right;
    }
    // Multiplying avoids rounding: 1 of 2 gives 2 > 2 and passes, 2 of 3 gives 4 > 3 and is
    // reported. A level without such sets gives 0 > 0 and passes.
    if (level.right * 2 > level.sets)
      problems.push_back("level " + std::to_string(l + 1) + ": the lone longer name is the category in " +
                         std::to_string(level.right) + " of " + std::to_string(level.sets) + " sets");
    file.sets += level.sets;
    file.right += level.right;
  }
  // The file is held to a stricter share than a level, so levels that each pass can fail together:
  // two with 1 of 2 make 2 of 4, and 6 > 4.
  if (file.right * 3 > file.sets)
    problems.push_back("the lone longer name is the category in " + std::to_string(file.right) + " of " +
                       std::to_string(file.sets) + " sets");
}

// The same four names make the same task whatever the words; offered at two levels, they make one of the two
// levels wrong.
void CheckFourNamesAtOneLevel(const Material& material, std::vector<std::string>& problems) {
  std::vector<std::pair<std::vector<std::string>, std::size_t>> seen;  // sorted names, first level holding them
  for (std::size_t l = 0; l < material.levels.size(); ++l)
    for (const ReadSet& set : material.levels[l].sets) {
      // A sorted copy makes the order of the names irrelevant, while the set keeps its own order.
      std::vector<std::string> names = set.options;
      std::sort(names.begin(), names.end());
      const auto earlier = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == names; });
      if (earlier == seen.end()) {
        // Only the first level that holds the names is stored, so a repeat within that level
        // passes and a later level is always compared with the first.
        seen.emplace_back(names, l);
      } else if (earlier->second != l) {
        std::string list;
        for (const std::string& name : names) list += (list.empty() ? "" : " / ") + Utf8(name);
        problems.push_back("line " + std::to_string(set.line) + ": the names " + list + " are offered at level " +
                           std::to_string(earlier->second + 1) + " and again at level " + std::to_string(l + 1));
      }
    }
}

// Runs every check whatever the earlier ones found. The order of the messages is fixed: reading
// faults, then each level in turn, then the rules across levels. Tests that compare the joined
// text exactly depend on it.
std::vector<std::string> CheckMaterial(const Material& material, const Limits& limits) {
  std::vector<std::string> problems = material.problems;
  if (material.levels.size() < limits.minLevels)
    problems.push_back(std::to_string(material.levels.size()) + " levels");
  for (std::size_t i = 0; i < material.levels.size(); ++i) CheckLevel(material.levels[i], i, limits, problems);
  CheckGeneralBeforeNarrow(material, problems);
  CheckLongerNameGivesNothingAway(material, problems);
  CheckFourNamesAtOneLevel(material, problems);
  return problems;
}

// Test lines are written in UTF-8 and must pass through here, since the reader works on
// Windows-1250 bytes. value() throws when the conversion yields nothing, so a literal outside the
// code page fails its test.
std::string Stored(std::string_view utf8) { return Utf8ToCp1250(utf8).value(); }

// Every entry ends in a newline, the last included, and an empty list gives an empty string; the
// exact comparisons count on both.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + '\n';
  return out;
}

TEST(MaterialReader, SplitsASetLineIntoItsParts) {
  struct Case {
    const char* line;
    std::vector<std::string> groupWords, options;
    std::string category;
    int position;
    char mark;
  };
  // The rows put the category in each of the four places and cover names of two words, a missing
  // mark and a mark in lower case.
  const std::vector<Case> cases = {
      {"7. wróbel, kos, sikorka – ssaki, ryby, <b>ptaki</b>, owady $M",
       {"wróbel", "kos", "sikorka"}, {"ssaki", "ryby", "ptaki", "owady"}, "ptaki", 2, 'M'},
      {"1. kasza gryczana, ryż, proso – <b>zboża</b>, sery, owoce, napoje",
       {"kasza gryczana", "ryż", "proso"}, {"zboża", "sery", "owoce", "napoje"}, "zboża", 0, 0},
      {"2. statek, samolot, pociąg – meble, <b>środki transportu</b>, owady, ryby $m",
       {"statek", "samolot", "pociąg"}, {"meble", "środki transportu", "owady", "ryby"}, "środki transportu", 1, 'M'},
      {"3. mucha, osa, pszczoła – ssaki, ryby, ptaki, <b>owady</b>",
       {"mucha", "osa", "pszczoła"}, {"ssaki", "ryby", "ptaki", "owady"}, "owady", 3, 0},
  };
  for (const Case& c : cases) {
    // The level line comes first because a set before it would be dropped. Row numbers such as 7
    // cause no problem, for numbering is checked by CheckLevel, which is not called here.
    const Material material = ReadMaterial(Stored(std::string("POZIOM\n") + c.line + "\n"));
    ASSERT_EQ(material.levels.size(), 1u) << c.line;
    ASSERT_EQ(material.levels[0].sets.size(), 1u) << c.line;
    const ReadSet& set = material.levels[0].sets[0];
    std::vector<std::string> groupWords, options;
    for (const auto& word : set.groupWords) groupWords.push_back(Utf8(word));
    for (const auto& option : set.options) options.push_back(Utf8(option));
    EXPECT_EQ(groupWords, c.groupWords) << c.line;
    EXPECT_EQ(options, c.options) << c.line;
    EXPECT_EQ(Utf8(set.category), c.category) << c.line;
    EXPECT_EQ(CorrectPosition(set), c.position) << c.line;
    EXPECT_EQ(set.mark, c.mark) << c.line;
    EXPECT_TRUE(material.problems.empty()) << Joined(material.problems);
  }
}

// Three clean sets with the correct option in three places; each damage row replaces or adds one line.
const std::vector<std::string> kCleanLevel = {
    "POZIOM",
    "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, pojazdy, ubrania",
    "2. marchew, ziemniak, cebula – zabawki, <b>warzywa</b>, naczynia, kolory",
    "3. buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory $P",
};

Material ReadLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += Stored(line) + '\n';
  return ReadMaterial(text);
}

// Fits kCleanLevel exactly: one level, three sets, and three places used once each.
const Limits kSmall{.minLevels = 1, .minSets = 3, .minPositions = 3, .minEachPosition = 1};

// The baseline for the damage table: as these lines report nothing, what a row reports must come
// from its change.
TEST(MaterialRules, CleanLevelPassesWithSmallLimits) {
  const std::vector<std::string> problems = CheckMaterial(ReadLines(kCleanLevel), kSmall);
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(MaterialRules, ReportsEachKindOfDamage) {
  struct Case {
    std::size_t line;  // the line of kCleanLevel replaced; past its end: appended
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {1, "1. jabłko, gruszka – <b>owoce</b>, meble, pojazdy, ubrania", "2 group words"},
      {1, "1. jabłko, gruszka, śliwka, wiśnia – <b>owoce</b>, meble, pojazdy, ubrania", "4 group words"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, pojazdy", "3 options"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, pojazdy, ubrania,", "5 options"},
      {1, "1. jabłko, gruszka, śliwka <b>owoce</b>, meble, pojazdy, ubrania", "0 options"},
      {1, "1. jabłko, gruszka, śliwka – owoce, meble, pojazdy, ubrania", "0 bold options"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b>, <b>meble</b>, pojazdy, ubrania", "2 bold options"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b> świeże, meble, pojazdy, ubrania", "is not the category"},
      {1, "1. jabłko, gruszka, meble – <b>owoce</b>, meble, pojazdy, ubrania", "\"meble\" is also an option"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, meble, ubrania", "the same option twice"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, pojazdy, ubrania $P", "does not agree"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, pojazdy, ubrania $M", "already implies"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, pojazdy, ubrania $X", "other than $P or $M"},
      {3, "3. buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory", "does not agree with \"obuwie\""},
      {3, "3. pociąg, tramwaj, statek – meble, owoce, <b>środki transportu</b>, kolory", "does not agree"},
      {3, "3. buty, kapcie, sandały – meble, owoce, <b>owoce</b>, kolory $P", "the same option twice"},
      {3, "3. gruszka, śliwka, wiśnia – meble, ryby, <b>owoce</b>, kolory", "category \"owoce\" twice"},
      {3, "3. buty, kapcie, sandały – meble, <b>obuwie</b>, pieczywo, kolory $P", "only 2 position(s)"},
      {3, "3. buty, kapcie, sandały – meble, owoce, <b>obuwie</b>, kolory $P", "\"obuwie\" is the only singular name"},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce</b>, pieczywo, nabiał, obuwie", "\"owoce\" is the only plural name"},
      {1, "1. jabłko, gruszka, owoc leśny – <b>owoce</b>, meble, pojazdy, ubrania",
       "group word \"owoc leśny\" contains \"owoc\" of the name \"owoce\""},
      {2, "2. marchew, ziemniak, kolorowa papryka – zabawki, <b>warzywa</b>, naczynia, kolory",
       "contains \"kolo\" of the name \"kolory\""},
      {2, "2. Wielkanoc, Boże Narodzenie, Wszystkich Świętych – zabawki, <b>święta</b>, naczynia, kolory",
       "\"Wszystkich Świętych\" contains \"świę\""},
      {2, "2. Bałtyk, Adriatyk, Morze Czarne – zabawki, <b>morza</b>, naczynia, kolory", "contains \"morz\""},
      {1, "1. banknot, moneta, karta płatnicza – <b>środki płatnicze</b>, meble, środki czystości, ubrania",
       "\"karta płatnicza\" contains \"płatnic\" of the name \"środki płatnicze\""},
      {1, "1. jabłko, gruszka, śliwka – <b>owoce egzotyczne</b>, meble, pojazdy, ubrania",
       "level 1: the lone longer name is the category in 1 of 1 sets"},
      {3, "7. buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory $P", "numbered 7"},
      {3, "para butów, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory $P", "no set number in front"},
      {3, "buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory $P", "\"buty,\" is not a set number"},
      {3, "Trzy. buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory $P", "is not a set number"},
      {3, "3. buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory $P\r", "carriage return"},
      {3, "3. buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolorowezabawkiiinnerzeczy $P", "longer than 25"},
      {3, "3. buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory a b c d e f g h i j k $P", "21 tokens"},
      {3, "3. buty, kapcie, sandały – meble, pieczywo, <b>obuwie</b>, kolory $P " + std::string(9950, ' '),
       "longer than 9998"},
      {0, "1. jabłko, gruszka, śliwka – <b>owoce</b>, meble, pojazdy, ubrania", "before the first POZIOM"},
      {4, "POZIOM", "level 2: 0 sets"},
  };
  for (const Case& c : cases) {
    // Each row starts from a fresh copy, so damages do not add up.
    std::vector<std::string> lines = kCleanLevel;
    // Row 0 replaces the POZIOM line and leaves the sets without a level; row 4 equals the size
    // and is appended, which opens a second, empty level.
    if (c.line < lines.size())
      lines[c.line] = c.text;
    else
      lines.push_back(c.text);
    const std::string problems = Joined(CheckMaterial(ReadLines(lines), kSmall));
    // Looks for a part of the report, since one damage can break several rules: "buty," in place
    // of a number also gives two group words and the number -1.
    EXPECT_NE(problems.find(c.expected), std::string::npos) << c.text << "\nreported:\n" << problems;
  }
}

TEST(MaterialRules, ReportsBytesOutsideTheCodePageAndTooFewLevels) {
  std::string text;
  for (const std::string& line : kCleanLevel) text += Stored(line) + '\n';
  const Limits twoLevels{.minLevels = 2, .minSets = 3, .minPositions = 3, .minEachPosition = 1};
  EXPECT_EQ(Joined(CheckMaterial(ReadMaterial(text), twoLevels)), "1 levels\n");
  for (const char undefined : {'\x81', '\x83', '\x88', '\x90', '\x98'}) {
    // Built from raw bytes because Stored takes UTF-8. Starting from the string text makes each +
    // append, where a literal plus a char would be pointer arithmetic.
    const std::string damaged = text + "4. a" + undefined + ", b, c " + kDash + " <b>d</b>, e, f, g\n";
    EXPECT_NE(Joined(CheckMaterial(ReadMaterial(damaged), kSmall)).find("no Windows-1250 text"), std::string::npos);
  }
}

TEST(MaterialRules, StemIsTheFirstWordWithoutItsEnding) {
  // Covers six letters cut to four, five cut to four, four giving no stem, upper case, and names
  // of which just the first word counts.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"morza", "morz"},   {"święta", "świę"}, {"Środki transportu", "środ"}, {"ŻÓŁWIE", "żółw"},
      {"zboża", "zboż"},   {"ryby", ""},       {"przybory do szycia", "przybo"}, {"gry planszowe", ""},
  };
  for (const auto& [name, stem] : cases) EXPECT_EQ(Utf8(Stem(Stored(name))), stem) << name;
}

TEST(MaterialRules, ReportsAPlaceTheCorrectOptionTakesTooRarely) {
  std::vector<std::string> lines = kCleanLevel;
  // Brings the fourth place into use, so the four places are taken once each and differ only in
  // how often.
  lines.push_back("4. kos, wróbel, sikorka – meble, owoce, kolory, <b>ptaki</b>");
  const Material material = ReadLines(lines);
  const Limits twiceEach{.minLevels = 1, .minSets = 4, .minPositions = 4, .minEachPosition = 2};
  EXPECT_EQ(Joined(CheckMaterial(material, twiceEach)),
            "level 1: the correct option takes place 1 only 1 time(s)\n"
            "level 1: the correct option takes place 2 only 1 time(s)\n"
            "level 1: the correct option takes place 3 only 1 time(s)\n"
            "level 1: the correct option takes place 4 only 1 time(s)\n");
  // The same material passes once a single use is enough, which shows that the four messages came
  // from that limit.
  const Limits onceEach{.minLevels = 1, .minSets = 4, .minPositions = 4, .minEachPosition = 1};
  EXPECT_EQ(Joined(CheckMaterial(material, onceEach)), "");
}

TEST(MaterialRules, ReportsAGeneralCategoryNotBeforeItsNarrowerOne) {
  struct Case {
    std::string first, second;  // the categories of level 1 and level 2; empty: that level has none
    std::string third;          // a second category in level 1, or empty
    bool reported;
  };
  const std::vector<Case> cases = {
      {"zawody", "zawody medyczne", "", false},
      {"zawody medyczne", "zawody", "", true},
      {"ptaki wodne", "", "ptaki", true},  // both in one level
      {"gryzonie", "gry", "", false},      // a shared beginning that is not a whole word
      {"części mowy", "części", "", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"POZIOM", "1. a, b, c – <b>" + c.first + "</b>, meble, pojazdy, ubrania"};
    if (!c.third.empty()) lines.push_back("2. a, b, c – <b>" + c.third + "</b>, meble, pojazdy, ubrania");
    lines.push_back("POZIOM");
    if (!c.second.empty()) lines.push_back("1. a, b, c – <b>" + c.second + "</b>, meble, pojazdy, ubrania");
    // These short levels break other rules as well, such as the number of sets, so the test looks
    // for its own message alone.
    const std::string problems = Joined(CheckMaterial(ReadLines(lines), kSmall));
    EXPECT_EQ(problems.find("does not come before") != std::string::npos, c.reported)
        << c.first << " / " << c.second << c.third << "\n" << problems;
  }
}

TEST(MaterialRules, ReportsTheLoneLongerNameRightTooOften) {
  // Each level: sets whose one two-word name is the category, then sets where it is a wrong name.
  struct Case {
    std::vector<std::pair<int, int>> levels;  // per level: lone longer name right, wrong
    std::string expected;                     // empty: nothing reported
  };
  const std::vector<Case> cases = {
      {{{2, 1}}, "level 1: the lone longer name is the category in 2 of 3 sets\n"
                 "the lone longer name is the category in 2 of 3 sets"},
      {{{1, 1}, {0, 1}}, ""},  // half of a level, a third of the file
      {{{1, 1}, {1, 1}}, "the lone longer name is the category in 2 of 4 sets"},
  };
  // Both lines have one name of two words and the category in the first place. In the first that
  // name is the category; in the second it is "części ciała", a wrong answer.
  const std::string right = "<b>owoce egzotyczne</b>, meble, pojazdy, ubrania";
  const std::string wrong = "<b>owoce</b>, meble, pojazdy, części ciała";
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const auto& [rights, wrongs] : c.levels) {
      lines.push_back("POZIOM");
      int number = 0;
      for (int i = 0; i < rights + wrongs; ++i)
        lines.push_back(std::to_string(++number) + ". mango, papaja, kiwi – " + (i < rights ? right : wrong));
    }
    std::vector<std::string> reported;
    // The repeated categories and short levels give other messages, which are filtered out before
    // the exact comparison.
    for (const std::string& problem : CheckMaterial(ReadLines(lines), kSmall))
      if (Contains(problem, "lone longer")) reported.push_back(problem);
    EXPECT_EQ(Joined(reported), c.expected.empty() ? "" : c.expected + "\n") << Joined(lines);
  }
}

TEST(MaterialRules, ReportsTheSameFourNamesAtTwoLevels) {
  const std::string first = "1. a, b, c – <b>ptaki</b>, ssaki, ryby, owady";
  // The names are those of the first line in another order, with another one correct and other
  // group words, so a match must come from the names alone.
  const std::string reordered = "2. d, e, f – ssaki, <b>owady</b>, ryby, ptaki";
  const std::string other = "2. d, e, f – ssaki, <b>owady</b>, ryby, gady";
  struct Case {
    std::vector<std::string> lines;
    bool reported;
  };
  const std::vector<Case> cases = {
      {{"POZIOM", first, reordered}, false},  // one level may offer the same four names twice
      {{"POZIOM", first, "POZIOM", reordered}, true},
      {{"POZIOM", first, "POZIOM", other}, false},
  };
  for (const Case& c : cases) {
    const std::string problems = Joined(CheckMaterial(ReadLines(c.lines), kSmall));
    EXPECT_EQ(Contains(problems, "owady / ptaki / ryby / ssaki are offered at level 1 and again at level 2"), c.reported)
        << Joined(c.lines) << problems;
  }
}

std::string ReadShippedMaterial() {
  // Binary mode keeps the bytes as they are; text mode on Windows would hide the carriage returns
  // that the reader must report. A file that cannot be opened gives an empty string.
  std::ifstream in(ORLANTA_MATERIAL_FILE, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ShippedMaterial, FollowsTheAuthoringRules) {
  const std::string text = ReadShippedMaterial();
  // Stops with the path in the message when nothing was read, instead of reporting an empty
  // material.
  ASSERT_FALSE(text.empty()) << ORLANTA_MATERIAL_FILE;
  const Material material = ReadMaterial(text);
  const std::vector<std::string> problems = CheckMaterial(material, Limits{});
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// The module's own reader must see the same sets, and none of them incomplete.
TEST(ShippedMaterial, LoadsInTheModulesReaderAsReadHere) {
  const std::string text = ReadShippedMaterial();
  std::vector<std::string> messages;
  // Collects what the module would tell the user and answers each message with mbOK. The handler
  // refers to the local messages, so it must not outlive this test.
  SetMessageHandler([&](MsgKind, const std::string& message, const std::string&, int) {
    messages.push_back(Utf8(message));
    return mbOK;
  });
  CVektorPoziomow levels;
  MaterialParser parser(levels);
  const bool loaded = parser.ParseText(text);
  // Removed before the first assertion, because a failing ASSERT leaves the test at once and the
  // handler would then refer to a destroyed vector.
  SetMessageHandler({});
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(messages.empty()) << Joined(messages);

  const Material material = ReadMaterial(text);
  // The counts must agree before the loops, for the indexes taken from the module are used on the
  // reader's vectors too.
  ASSERT_EQ(levels.LevelCount(), static_cast<int>(material.levels.size()));
  for (int l = 0; l < levels.LevelCount(); ++l) {
    const std::vector<ReadSet>& sets = material.levels[l].sets;
    ASSERT_EQ(levels.SetsInLevel(l), static_cast<int>(sets.size())) << "level " << l + 1;
    for (int i = 0; i < levels.SetsInLevel(l); ++i) {
      const CZestaw loadedSet = levels.SetAt(l, i);
      const ReadSet& set = sets[i];
      const std::string where = "line " + std::to_string(set.line);
      // The module's number carries the level in its hundreds: set 7 of the third level, where l
      // is 2, is 307.
      EXPECT_EQ(loadedSet.number, set.number + 100 * (l + 1)) << where;
      // Both sides hold Windows-1250 bytes and are compared without conversion; copying into a
      // vector gives them the same type.
      EXPECT_EQ(std::vector<std::string>(loadedSet.groupWords.begin(), loadedSet.groupWords.end()), set.groupWords)
          << where;
      EXPECT_EQ(std::vector<std::string>(loadedSet.options.begin(), loadedSet.options.end()), set.options) << where;
      EXPECT_EQ(loadedSet.category, set.category) << where;
      EXPECT_EQ(loadedSet.correctIndex, CorrectPosition(set)) << where;
      // The expected value is 1 for "$P", 2 for "$M" and 0 when the last letter decides.
      EXPECT_EQ(loadedSet.grammaticalNumber, set.mark == 'P' ? 1 : set.mark == 'M' ? 2 : 0) << where;
    }
  }
}

}  // namespace
