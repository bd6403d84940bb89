// The file beside the journal that keeps results the database could not take: one JSON object per line.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "CTrainingRecord.h"

namespace CRecoveryFile {

QByteArray EncodeLine(const CTrainingRecord& record);
// None for a line that is not a complete record.
std::optional<CTrainingRecord> DecodeLine(const QByteArray& line);

// Appends one line under the file's lock and syncs it to the disk; false when the file cannot be written.
bool Append(const QString& path, const CTrainingRecord& record);

struct CLine {
  QByteArray text;
  std::optional<CTrainingRecord> record;
};
// Every non-empty line of the file, in order, read under its lock; empty when the file does not exist.
QList<CLine> ReadLines(const QString& path);

}  // namespace CRecoveryFile
