// Windows-1250 text: lower-casing as the platform does it, and conversion to and from UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string LowerCaseCp1250(std::string_view text);  // every capital of the code page; length unchanged
std::string Cp1250ToUtf8(std::string_view text);     // undefined bytes become U+FFFD
// nullopt when the text is not valid UTF-8 or holds a character without a Windows-1250 form.
std::optional<std::string> Utf8ToCp1250(std::string_view text);
// One character at a time: the Unicode of a byte (U+FFFD for the five undefined ones), the byte of a character
// (nullopt when it has no form).
char32_t Cp1250Char(unsigned char byte);
std::optional<char> Cp1250Byte(char32_t c);
// The text in UTF-16 as the platforms' converters read it: the five undefined bytes as the C1 controls of their
// numbers.
std::u16string Cp1250ToUtf16(std::string_view text);
