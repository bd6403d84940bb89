// Windows-1250 at the widget edge, through the code page's own table.
#include "WinText.h"

#include <optional>

#include "Cp1250.h"

// Qt's converter for the code page is ICU's, whose code and tables (about 1 MB resident) a module's start mapped for
// its captions alone. These read and write every text as that converter does, so nothing stored changes.
namespace {

// The five bytes the code page leaves undefined, read as the C1 controls of the same numbers, are written back.
bool Undefined(char32_t c) { return c == 0x81 || c == 0x83 || c == 0x88 || c == 0x90 || c == 0x98; }

constexpr char kSubstitute = 0x1A;  // for a character without a form

// Unicode's default-ignorable code points (joiners, direction marks, variation selectors, tags): one without a form
// is left out rather than substituted.
bool Ignorable(char32_t c) {
  static constexpr char32_t kRanges[][2] = {
      {0x00AD, 0x00AD}, {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
      {0x180B, 0x180F}, {0x200B, 0x200F}, {0x202A, 0x202E},   {0x2060, 0x206F},   {0x3164, 0x3164},
      {0xFE00, 0xFE0F}, {0xFEFF, 0xFEFF}, {0xFFA0, 0xFFA0},   {0xFFF0, 0xFFF8},   {0x1BCA0, 0x1BCA3},
      {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF}};
  for (const auto& [first, last] : kRanges)
    if (c >= first && c <= last) return true;
  return false;
}

}  // namespace

QString FromCp1250(std::string_view text) { return QString::fromStdU16String(Cp1250ToUtf16(text)); }

std::string ToCp1250(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
      ++i;
    }
    if (Undefined(c)) {
      out += static_cast<char>(c);
    } else if (const std::optional<char> byte = Cp1250Byte(c)) {
      out += *byte;
    } else if (!Ignorable(c)) {
      out += kSubstitute;
    }
  }
  return out;
}
