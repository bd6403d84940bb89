// Windows-1250 text: lower-casing like the platform, and conversion to and from UTF-8 through our own table.
#include "Cp1250.h"

#include <array>
#include <cstdint>

namespace {

// Maps bytes to characters and back through one 128-entry table for the upper half, while bytes
// below 0x80 pass straight through as ASCII. Decoding indexes the table directly; encoding
// searches it, so both directions agree by construction. UTF-8 input is read one sequence at a
// time and then encoded, and a failure in either step rejects the whole text. Lower-casing uses a
// separate byte-to-byte table and never goes through Unicode. The shared data is constant, so
// calls need no order.
constexpr char32_t kUndefined = 0xFFFD;

// Unicode of the bytes 0x80 to 0xFF; the five bytes the code page leaves undefined hold U+FFFD.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x20AC, kUndefined, 0x201A, kUndefined, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    kUndefined, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,      // 0x88
    kUndefined, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,      // 0x90
    kUndefined, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,      // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,          // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,          // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,          // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,          // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,          // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,          // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,          // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,          // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,          // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,          // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,          // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,          // 0xF8
};

// Capitals outside the regular 0xC0..0xDE block and their small letters (Š Ś Ť Ž Ź Ł Ą Ş Ż Ľ).
constexpr std::array<std::array<unsigned char, 2>, 10> kScatteredCapitals = {{
    {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
    {0xA3, 0xB3}, {0xA5, 0xB9}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xBC, 0xBE},
}};

// Starts from the identity mapping, so digits, signs, small letters and undefined bytes come out
// unchanged; the later steps overwrite only capitals.
constexpr std::array<unsigned char, 256> BuildLowerTable() {
  std::array<unsigned char, 256> table{};
  for (int b = 0; b < 256; ++b) table[b] = static_cast<unsigned char>(b);
  for (int b = 'A'; b <= 'Z'; ++b) table[b] = static_cast<unsigned char>(b + 0x20);
  // Stops at 0xDE because 0xDF is the small letter ß, and adding 0x20 would turn it into 0xFF, the
  // dot above.
  for (int b = 0xC0; b <= 0xDE; ++b)
    if (b != 0xD7) table[b] = static_cast<unsigned char>(b + 0x20);  // 0xD7 is the multiplication sign
  for (const auto& pair : kScatteredCapitals) table[pair[0]] = pair[1];
  return table;
}

constexpr std::array<unsigned char, 256> kLower = BuildLowerTable();

// Has no four-byte branch: the only caller passes ASCII or table values, the largest being U+FFFD.
// For example, U+0141 gives 0xC5 0x81.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Reads one strictly valid UTF-8 sequence at pos (no overlong forms, no surrogates, nothing past U+10FFFF).
bool ReadUtf8(std::string_view text, std::size_t& pos, char32_t& c) {
  // Needs pos inside the text. On failure pos stays where it was, but c may already hold a partial
  // value.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  int extra = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    c = lead;
    ++pos;
    return true;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, minimum = 0x80, c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, minimum = 0x800, c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, minimum = 0x10000, c = lead & 0x07;
  } else {
    // Catches stray continuation bytes, 0xC0 and 0xC1, which could only start overlong forms, and
    // leads above 0xF4.
    return false;
  }
  // The lead counts among the remaining bytes, hence <=: a three-byte sequence with two bytes left
  // gives 2 <= 2 and fails before reading past the end.
  if (text.size() - pos <= static_cast<std::size_t>(extra)) return false;
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return false;
    c = (c << 6) | (next & 0x3F);
  }
  // The lead alone does not exclude these: 0xE0 0x80 0x80 decodes to 0, below the minimum 0x800.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  pos += extra + 1;
  return true;
}

std::optional<char> EncodeCp1250(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  // Without this check U+FFFD would match the first undefined slot and come back as byte 0x81.
  if (c == kUndefined) return std::nullopt;
  for (std::size_t i = 0; i < kHighHalf.size(); ++i)
    if (kHighHalf[i] == c) return static_cast<char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

std::string LowerCaseCp1250(std::string_view text) {
  std::string lower(text);
  // The cast matters where char is signed: bytes from 0x80 up would otherwise give a negative
  // index.
  for (char& ch : lower) ch = static_cast<char>(kLower[static_cast<unsigned char>(ch)]);
  return lower;
}

std::string Cp1250ToUtf8(std::string_view text) {
  std::string out;
  // Only a starting size; a character such as U+20AC takes three bytes, and the string then grows.
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    AppendUtf8(out, b < 0x80 ? char32_t{b} : kHighHalf[b - 0x80]);
  }
  return out;
}

std::optional<std::string> Utf8ToCp1250(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // ReadUtf8 advances pos. Empty input skips the loop and gives an empty string, not nullopt.
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = 0;
    if (!ReadUtf8(text, pos, c)) return std::nullopt;
    const std::optional<char> encoded = EncodeCp1250(c);
    if (!encoded) return std::nullopt;
    out += *encoded;
  }
  return out;
}

char32_t Cp1250Char(unsigned char byte) { return byte < 0x80 ? char32_t{byte} : kHighHalf[byte - 0x80]; }

std::optional<char> Cp1250Byte(char32_t c) { return EncodeCp1250(c); }

std::u16string Cp1250ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    const char32_t c = Cp1250Char(byte);
    // Byte 0x81 becomes U+0081 here, whereas Cp1250ToUtf8 gives U+FFFD; each byte yields exactly
    // one UTF-16 unit, so positions match.
    out += static_cast<char16_t>(c == 0xFFFD ? char32_t{byte} : c);  // the code page's characters are all in the BMP
  }
  return out;
}
