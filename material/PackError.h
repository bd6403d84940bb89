// The error every container tool operation throws on bad input; its text is the one-line message for the user.
#pragma once

#include <stdexcept>

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
