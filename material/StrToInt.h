// The class library's string-to-integer rule: optional sign, then decimal digits or "$" and hexadecimal digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// nullopt for anything else (blanks, empty text, a lone sign or "$", other characters) and for decimal values
// outside 32 bits; hexadecimal takes up to 32 bits as a bit pattern ("$FFFFFFFF" is -1), as the class library does.
std::optional<std::int32_t> TryStrToInt(std::string_view text);
