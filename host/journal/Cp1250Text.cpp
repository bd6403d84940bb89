// Windows-1250 bytes from the modules turned into Qt text.
#include "Cp1250Text.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

QString FromCp1250(QByteArrayView bytes) {
  // ASCII reads the same in the code page; Qt's codec for the rest is ICU's, whose code and tables (about 1 MB)
  // the start would otherwise read in for the modules' names alone.
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(bytes);
  // Made once per thread: opening the converter costs more than decoding a word, and the analysis of a patient's
  // tasks decodes tens of thousands. A single-byte code page leaves no state between calls.
  thread_local QStringDecoder decoder("windows-1250", QStringDecoder::Flag::ConvertInvalidToNull);
  decoder.resetState();
  return decoder.decode(bytes);
}

QString FromCp1250Field(const char* field, std::size_t width) {
  return FromCp1250(QByteArrayView(field, static_cast<qsizetype>(strnlen(field, width))));
}
