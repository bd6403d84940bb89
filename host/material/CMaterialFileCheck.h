// A material author's check of one file: a material text or a container, read and checked as the editor does.
#pragma once

#include <QString>
#include <QStringList>

struct CFileCheck {
  enum CResult { Clean = 0, Problems = 1, Unreadable = 2 };  // also the command line's exit status
  CResult result = Clean;
  QStringList lines;  // "LINE: reason", problems as they stand, hints marked as such, in line order
};

// Reads UTF-8 text (with or without a byte order mark), Windows-1250 text or a container (by its directory, not
// by its name), and runs the editor's checks, which read every line with the module's own parser.
CFileCheck CheckMaterialFile(const QString& path);
