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

#include "ContainerBytes.h"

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

// Writes a container holding the entries (Windows-1250 names) and returns its path.
inline std::string WriteContainer(const QString& path, const std::vector<std::pair<std::string, QByteArray>>& entries) {
  std::vector<testbytes::StoredFile> files;
  for (const auto& [name, bytes] : entries) files.push_back({name, bytes.toStdString()});
  return testbytes::WriteContainerFile(path.toStdString(), files);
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
