// An exception escaping from an export's steps becomes its message and the result -1; other results pass through.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "ExportGuard.h"

namespace {

struct Case {
  const char* name;
  std::function<int()> step;
  int result;
  // Kept distinct from an empty text: the thrown int must show an empty message, while a plainly
  // returned -1 must show none.
  std::optional<std::string> message;  // none: nothing is shown
};

const Case kCases[] = {
    {"success", [] { return 0; }, 0, std::nullopt},
    {"failure without exception", [] { return -1; }, -1, std::nullopt},
    {"runtime error",
     []() -> int {
       // The literal is split after \xea because a hex escape takes in all hex digits that follow
       // it, and the c of "ci" is one.
       throw std::runtime_error(
           "Brak pami\xea"
           "ci");
     },
     -1,
     "Brak pami\xea"
     "ci"},
    {"logic error", []() -> int { throw std::out_of_range("poza zakresem"); }, -1, "poza zakresem"},
    {"exception without text", []() -> int { throw std::exception(); }, -1, std::exception().what()},
    {"not an exception class", []() -> int { throw 42; }, -1, ""},
};

TEST(ExportGuard, ExceptionsBecomeTheirMessageAndMinusOne) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starts without a value for each case, so the callback can tell a second call from the first.
    std::optional<std::string> shown;
    const int result = RunGuarded(c.step, [&](const std::string& text) {
      EXPECT_FALSE(shown.has_value()) << "shown twice";
      shown = text;
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(shown, c.message);
  }
}

}  // namespace
