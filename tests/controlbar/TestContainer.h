// Test helpers: small resource containers written on the fly, solid-colour bitmaps and a screen of a given size.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testcontainer {

// A whole bitmap file of one colour.
inline QByteArray SolidBitmap(const QColor& color, int width = 4, int height = 4) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes;
}

inline void AppendInt32(QByteArray& out, qint32 value) {
  const qint32 le = qToLittleEndian(value);
  out.append(reinterpret_cast<const char*>(&le), 4);
}

// Writes a container holding the entries (Windows-1250 names) and returns its path.
inline std::string WriteContainer(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& entries) {
  QByteArray directory;
  qint32 offset = 4;
  for (const auto& entry : entries) offset += static_cast<qint32>(entry.first.size()) + 17;
  AppendInt32(directory, static_cast<qint32>(entries.size()));
  for (const auto& [name, bytes] : entries) {
    AppendInt32(directory, 0);
    directory.append(name.data(), static_cast<qsizetype>(name.size()));
    directory.append('\0');
    AppendInt32(directory, offset);
    AppendInt32(directory, static_cast<qint32>(bytes.size()));
    AppendInt32(directory, 255);
    offset += static_cast<qint32>(bytes.size());
  }
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(directory);
  for (const auto& entry : entries) file.write(entry.second);
  return path.toStdString();
}

// A distinct colour for each (layer, number) so a test can tell which frame a layer shows.
inline QColor FrameColor(int layer, int number) { return QColor(20 * layer, 4 * number, 255 - 3 * number); }

// Every frame the clock can ask for, except the names left out; bytes replaced for the names given.
inline std::string WriteClockContainer(const QString& path, const std::vector<std::string>& leftOut = {},
                                       const std::map<std::string, QByteArray>& replaced = {}) {
  std::vector<std::pair<std::string, QByteArray>> entries;
  for (int layer = 0; layer < 8; ++layer) {
    for (int number = 0; number <= 0x3C; ++number) {
      char name[32];
      std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", layer, number);
      if (std::find(leftOut.begin(), leftOut.end(), name) != leftOut.end()) continue;
      auto it = replaced.find(name);
      entries.emplace_back(name, it != replaced.end() ? it->second : SolidBitmap(FrameColor(layer, number)));
    }
  }
  entries.emplace_back("std\\_g\xB3o\x9Cnik.bmp", SolidBitmap(Qt::darkCyan));
  return WriteContainer(path, entries);
}

}  // namespace testcontainer
