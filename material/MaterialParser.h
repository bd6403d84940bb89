// The material text reader: level lines, blank lines and set lines into the level sequence, with set validation.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "CVektorPoziomow.h"

class MaterialParser {
 public:
  static constexpr std::size_t kMaxLineLength = 9998;  // a line buffer of 9999 with its terminating zero
  static constexpr std::size_t kMaxTokens = 20;
  static constexpr std::size_t kMaxTokenLength = 25;

  using LevelListener = std::function<void(int levelCount)>;  // called after every level line

  explicit MaterialParser(CVektorPoziomow& levels, LevelListener onLevel = {});

  // Reads the whole text line by line; false at the first line that ends the load (a set number that is not
  // decimal digits, a line beyond the limit, a set line's token or token count beyond them; a level line's tokens
  // after "POZIOM" are ignored). What was read before stays in the levels.
  bool ParseText(std::string_view text);
  bool ParseLine(std::string_view line);

  int LevelCount() const { return levelCount_; }

 private:
  bool ParseSetLine(const std::string_view* tokens, std::size_t count);
  void ParseElements(const std::string_view* tokens, std::size_t count);
  bool TakeGroupToken(std::string_view token);  // true when the token ends the group part
  void TakeOptionToken(std::string_view token);
  void TakeCategoryToken(std::string_view token);
  void FinishSet();
  void Validate() const;

  CVektorPoziomow& levels_;
  LevelListener onLevel_;
  int levelIndex_ = -1;
  int levelCount_ = 0;
  CZestaw set_;  // the set of the line being read; its number and correct index carry over to the next line
  // Elements the line gave; may exceed what the set holds, so that a surplus is reported as incomplete.
  int groupElements_ = 0;
  int optionElements_ = 0;
  std::string element_;
  std::string category_;
};
