// Windows-1250 at the widget edge, through Qt's converters.
#include "WinText.h"

#include <QStringDecoder>
#include <QStringEncoder>

// Converts text between Windows-1250 bytes and QString, with a new converter per call so no state
// carries over, and by explicit length so a zero byte does not end the text.
QString FromCp1250(std::string_view text) {
  QStringDecoder decoder("windows-1250");
  return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string ToCp1250(const QString& text) {
  QStringEncoder encoder("windows-1250", QStringConverter::Flag::Default);
  const QByteArray bytes = encoder.encode(text);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
