// Fuzzes the string-to-integer rule against a second, independent reading of the same rule, and its round trips.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "StrToInt.h"

namespace {

// Aborts on a mismatch. Each input is converted by the real function and by the reference below,
// which must agree on both refusal and value. A number that converts is then printed in decimal
// and in hexadecimal, and each text must convert back to it.
void Require(bool condition) {
  if (!condition) std::abort();
}

// Sign, then "$" and hexadecimal digits or decimal digits; decimal within 32 bits, hexadecimal any 32-bit pattern.
std::optional<std::int32_t> Reference(std::string_view text) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  const bool hex = at < text.size() && text[at] == '$';
  if (hex) ++at;
  const std::string_view digits = text.substr(at);
  // Refuses the empty text and a bare "-", "$" or "-$".
  if (digits.empty()) return std::nullopt;
  for (const char c : digits) {
    const bool decimal = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!decimal && !(hex && letter)) return std::nullopt;
  }
  // Leading zeros do not count toward the length limit. For "000" nothing remains, and the
  // magnitude stays 0.
  const std::string_view significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
  // At most 10 decimal or 8 hexadecimal digits always fit the 64-bit magnitude.
  if (significant.size() > (hex ? 8u : 10u)) return std::nullopt;
  std::uint64_t magnitude = 0;
  std::from_chars(significant.data(), significant.data() + significant.size(), magnitude, hex ? 16 : 10);
  if (hex) {
    const auto pattern = static_cast<std::uint32_t>(magnitude);
    // Negation wraps in unsigned arithmetic: "$FFFFFFFF" and "-$1" both give -1.
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
  }
  const std::int64_t value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  // Tested after the sign is applied, so "-2147483648" passes while "2147483648" does not.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

void CheckRoundTrips(std::int32_t value) {
  Require(TryStrToInt(std::to_string(value)) == value);
  char hex[16];
  // A negative value prints as its 32-bit pattern, so -1 becomes "$FFFFFFFF".
  std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(value));
  Require(TryStrToInt(hex) == value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int32_t> value = TryStrToInt(text);
  Require(value == Reference(text));
  if (value) CheckRoundTrips(*value);
  return 0;
}
