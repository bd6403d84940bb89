// Windows-1250 bytes from the modules turned into Qt text.
#pragma once

#include <QByteArrayView>
#include <QString>

QString FromCp1250(QByteArrayView bytes);

// A fixed-width, NUL-padded text field of a module record; a field without its NUL ends at its width.
QString FromCp1250Field(const char* field, std::size_t width);
