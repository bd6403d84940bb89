// How an export turns an exception escaping from its steps into a message and the result -1.
#pragma once

#include <exception>
#include <string>

// Only the std::exception family carries a text; any other exception is shown with an empty one.
// Call it inside a catch block.
inline std::string CurrentExceptionText() {
  try {
    throw;
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return {};
  }
}

// Runs `step` and returns its result; an exception escaping from it is handed to `onException` as its text, and the
// result is then -1.
template <class Step, class OnException>
int RunGuarded(Step&& step, OnException&& onException) {
  try {
    return step();
  } catch (...) {
    onException(CurrentExceptionText());
    return -1;
  }
}
