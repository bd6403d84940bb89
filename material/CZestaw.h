// One set of the material: a group of words, the answer options, the category among them and the grammatical number.
#pragma once

#include <array>
#include <string>

struct CZestaw {
  int number = 0;  // the number written in the file + 100 x (level index + 1)
  std::array<std::string, 3> groupWords;
  std::string category;
  int correctIndex = 0;  // position of the category among the options
  std::array<std::string, 4> options;
  int groupWordCount = 0;  // never more than the three fields above hold
  int optionCount = 0;     // never more than the four fields above hold
  int reserved = 0;
  int grammaticalNumber = 0;  // 0 not given, 1 singular ("$P"), 2 plural ("$M")
};
