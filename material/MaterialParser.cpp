// The material text reader: tokens, level lines, set lines with their group, options, category and grammar mark.
#include "MaterialParser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "MessageBox.h"
#include "Trim.h"

namespace {

// The material is Windows-1250 text; its non-ASCII bytes are written as escapes here.
constexpr std::string_view kLevelKeyword = "POZIOM";
constexpr std::string_view kEnDash = "\x96";
constexpr std::string_view kBoldOpen = "<b>";
constexpr std::string_view kBoldClose = "</b>";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

void Trim(std::string& text) {
  const std::string_view trimmed = Trimmed(text);
  if (trimmed.size() == text.size()) return;
  // The view points into text itself, so the trimmed piece is copied out before text is
  // overwritten.
  text = std::string(trimmed);
}

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

void RemoveAll(std::string& text, std::string_view part) {
  // The search resumes at the cut, where the following text has just moved, so adjacent
  // occurrences are found too.
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

void RemoveMarkup(std::string& text) {
  RemoveAll(text, kBoldOpen);
  RemoveAll(text, kBoldClose);
}

// The tokens are views into the line and hold only while its text lives; just the first count
// entries are meaningful.
struct TokenList {
  std::array<std::string_view, MaterialParser::kMaxTokens> tokens;
  std::size_t count = 0;
};

// The next white-space-free piece from `at` on, which moves past it; empty when the line has no more.
std::string_view NextToken(std::string_view line, std::size_t& at) {
  while (at < line.size() && IsBlank(line[at])) ++at;
  const std::size_t start = at;
  while (at < line.size() && !IsBlank(line[at])) ++at;
  // At the end of the line start equals the size, which substr accepts and answers with an empty
  // view, the stop sign for Tokenise.
  return line.substr(start, at - start);
}

// False when a token is longer than allowed or there are more tokens than the buffers hold.
bool Tokenise(std::string_view line, TokenList& list) {
  std::size_t at = 0;
  for (std::string_view token; !(token = NextToken(line, at)).empty();) {
    // The count is checked before the store, so a surplus token is refused rather than written
    // past the array.
    if (token.size() > MaterialParser::kMaxTokenLength || list.count == MaterialParser::kMaxTokens) return false;
    list.tokens[list.count++] = token;
  }
  return true;
}

// Needs a non-empty token; those from Tokenise always are.
bool EndsInNumberMark(std::string_view token) { return token.back() == '.' || token.back() == ','; }

// A set number is decimal digits only: no sign, no "$" hexadecimal.
std::optional<std::int64_t> SetNumber(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    // Checked after every digit, so value stays within 32 bits and the next multiplication by ten
    // can't overflow 64 bits.
    if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  }
  return value;
}

}  // namespace

MaterialParser::MaterialParser(CVektorPoziomow& levels, LevelListener onLevel)
    : levels_(levels), onLevel_(std::move(onLevel)) {}

// Stops at the first line that fails, leaving the levels and sets already read in levels_. Text
// after the last newline counts as a line too, so a closing newline just adds an empty one, which
// is accepted. A carriage return stays on its line and is skipped as a blank.
bool MaterialParser::ParseText(std::string_view text) {
  while (true) {
    const std::size_t end = text.find('\n');
    if (!ParseLine(text.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    text.remove_prefix(end + 1);
  }
}

bool MaterialParser::ParseLine(std::string_view line) {
  // Measured before the cut at a zero byte, so bytes behind the zero count towards the limit.
  if (line.size() > kMaxLineLength) return false;
  line = line.substr(0, line.find('\0'));  // the line buffer is a zero-terminated text
  // The first token decides; a level line's rest is ignored, however many or long its tokens.
  std::size_t afterFirst = 0;
  if (NextToken(line, afterFirst) == kLevelKeyword) {
    ++levelIndex_;
    ++levelCount_;
    levels_.AddLevel();
    // Called once the level exists in levels_, with a count that already includes it.
    if (onLevel_) onLevel_(levelCount_);
    return true;
  }
  TokenList list;
  if (!Tokenise(line, list)) return false;
  if (list.count == 0) return true;
  return ParseSetLine(list.tokens.data(), list.count);
}

bool MaterialParser::ParseSetLine(const std::string_view* tokens, std::size_t count) {
  // set_ is reused from line to line, so the words, options and counters of the previous set must
  // go before this one is read.
  for (std::string& word : set_.groupWords) word.clear();
  for (std::string& option : set_.options) option.clear();
  set_.category.clear();
  set_.groupWordCount = set_.optionCount = set_.reserved = set_.grammaticalNumber = 0;
  groupElements_ = optionElements_ = 0;
  category_.clear();

  if (EndsInNumberMark(tokens[0])) {
    // A first token ending in a dot or comma has to be a number: "7." passes, while "." or "kot,"
    // fails the whole line.
    const auto written = SetNumber(Trimmed(tokens[0].substr(0, tokens[0].size() - 1)));
    if (!written) return false;
    // With levelIndex_ 1, "7." is stored as 7 + 100 x 2 = 207. The sum is made in 64 bits so that
    // its range can be checked before narrowing.
    const std::int64_t stored = *written + 100 * (std::int64_t{levelIndex_} + 1);
    if (stored < std::numeric_limits<int>::min() || stored > std::numeric_limits<int>::max()) return false;
    set_.number = static_cast<int>(stored);
    ++tokens;
    --count;
  } else if (count == kMaxTokens) {
    return false;  // without a number token the last buffer must stay empty
  }

  ParseElements(tokens, count);
  // Order matters: AddSet takes a copy, so the counts and the correct index must be final first.
  // Validate only warns, and an incomplete set stays stored.
  FinishSet();
  levels_.AddSet(levelIndex_, set_);
  Validate();
  return true;
}

// The tokens up to a lone dash form the group; those after it are each read twice, once as option
// text and once in search of the bold category. The option reader goes first because the category
// reader uses its count.
void MaterialParser::ParseElements(const std::string_view* tokens, std::size_t count) {
  element_.clear();
  std::size_t i = 0;
  for (; i < count; ++i) {
    if (TakeGroupToken(tokens[i])) break;
  }
  if (i == count) return;  // no dash: the line ended within the group part
  for (++i; i < count; ++i) {
    TakeOptionToken(tokens[i]);
    TakeCategoryToken(tokens[i]);
  }
  // The last option has no comma behind it, so this empty token is what closes and stores it.
  TakeOptionToken({});  // the empty token that ends every line
  TakeCategoryToken({});
}

// Gathers words until a comma or the dash closes the element, so an element may hold several
// words. Returns true only for the dash, which closes the last element as well. A token with a
// comma is never taken as the dash.
bool MaterialParser::TakeGroupToken(std::string_view token) {
  const bool comma = Contains(token, ",");
  const bool dash = !comma && Trimmed(token) == kEnDash;
  if (!comma && !dash) {
    element_.append(token);
    element_.push_back(' ');
    return false;
  }
  if (comma) {
    element_.append(token);
    // Drops the token's last character, the comma in a token such as "kot,".
    element_.pop_back();
  }
  Trim(element_);
  if (groupElements_ < static_cast<int>(set_.groupWords.size())) set_.groupWords[groupElements_] = element_;
  // Counts beyond the stored three on purpose: the surplus is not kept, but Validate can still
  // tell that there were too many.
  ++groupElements_;
  element_.clear();
  return dash;
}

void MaterialParser::TakeOptionToken(std::string_view token) {
  const bool comma = Contains(token, ",");
  if (!comma && !token.empty()) {
    // A token with "$" is a grammar mark, not option text: "$M" sets 2, and an unknown letter
    // leaves the number as it was.
    if (const auto mark = token.find('$'); mark != std::string_view::npos) {
      const char kind = mark + 1 < token.size() ? token[mark + 1] : '\0';
      if (kind == 'P' || kind == 'p') set_.grammaticalNumber = 1;
      if (kind == 'M' || kind == 'm') set_.grammaticalNumber = 2;
    } else {
      element_.append(token);
      element_.push_back(' ');
    }
    return;
  }
  if (comma) {
    element_.append(token);
    element_.pop_back();
  }
  RemoveMarkup(element_);
  Trim(element_);
  if (optionElements_ < static_cast<int>(set_.options.size())) set_.options[optionElements_] = element_;
  ++optionElements_;
  element_.clear();
}

// Collects from the opening bold tag to the closing one, across tokens: "<b>duży" and "pies</b>,"
// give "duży pies". A new opening tag discards whatever was gathered before it.
void MaterialParser::TakeCategoryToken(std::string_view token) {
  const bool open = Contains(token, kBoldOpen);
  const bool close = Contains(token, kBoldClose);
  if (open)
    category_.assign(token);
  else
    category_.append(token);
  if (!close) {
    category_.push_back(' ');
    return;
  }
  std::string category = category_;
  RemoveAll(category, ",");
  RemoveMarkup(category);
  Trim(category);
  set_.category = std::move(category);
  // When the closing tag's token also has a comma, its option is already counted, so the index is
  // the count less one. A last option without a comma isn't counted yet; FinishSet corrects that
  // by comparing texts.
  set_.correctIndex = std::min(optionElements_, static_cast<int>(set_.options.size())) - 1;
}

void MaterialParser::FinishSet() {
  set_.groupWordCount = std::min(groupElements_, static_cast<int>(set_.groupWords.size()));
  set_.optionCount = std::min(optionElements_, static_cast<int>(set_.options.size()));
  // Searches from the end, so of several options equal to the category the last one wins. Without
  // a match the index from TakeCategoryToken stays.
  for (int i = set_.optionCount - 1; i >= 0; --i) {
    if (set_.options[i] == set_.category) {
      set_.correctIndex = i;
      break;
    }
  }
}

void MaterialParser::Validate() const {
  // Uses the uncapped counters, not those in set_, so a fourth group word or a fifth option is
  // reported as well as a missing one.
  const bool complete = groupElements_ == 3 && optionElements_ == 4 && !Trimmed(set_.category).empty();
  if (complete) return;
  // The literal is split after \xb3 because the "a" that follows would otherwise be read as one
  // more hexadecimal digit of the escape.
  ShowMessageBox(MsgKind::Warning,
                 "Niekompletny przyk\xb3"
                 "ad - poziom: " +
                     std::to_string(levelIndex_ + 1) + ", numer: " + std::to_string(set_.number));
}
