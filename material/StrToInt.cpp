// The class library's string-to-integer rule.
#include "StrToInt.h"

#include <cstdint>

namespace {

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // The sign is taken before the "$", so "-$10" gives -16, while "$-10" fails at the minus, which
  // is no digit.
  const bool hex = !text.empty() && text.front() == '$';
  if (hex) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;

  // Decimal: the magnitude may reach 2^31 for a negative value; hexadecimal: any 32-bit pattern.
  const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
  std::uint64_t magnitude = 0;
  for (char c : text) {
    const int digit = DigitValue(c, hex);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
    // Checking after every digit keeps the magnitude within 32 bits before the next
    // multiplication, so the 64-bit product cannot wrap, however long the text is.
    if (magnitude > limit) return std::nullopt;
  }
  // Negating in unsigned arithmetic avoids signed overflow: "-2147483648" has magnitude
  // 0x80000000, which negates to itself and converts to the lowest 32-bit value.
  const auto bits = static_cast<std::uint32_t>(negative ? 0u - static_cast<std::uint32_t>(magnitude)
                                                        : static_cast<std::uint32_t>(magnitude));
  return static_cast<std::int32_t>(bits);
}
