// Windows-1250 bytes from the modules turned into Qt text.
#include "Cp1250Text.h"

#include <cstring>

#include "Cp1250.h"

// By the code page's own table, as the module reads its texts: Qt's converter for it is ICU's, whose code and tables
// (about 1 MB) the program would otherwise map for the modules' names and the tasks' words.
QString FromCp1250(QByteArrayView bytes) {
  const std::string_view text(bytes.data(), static_cast<std::size_t>(bytes.size()));
  return QString::fromStdU16String(Cp1250ToUtf16(text));
}

QString FromCp1250Field(const char* field, std::size_t width) {
  return FromCp1250(QByteArrayView(field, static_cast<qsizetype>(strnlen(field, width))));
}
