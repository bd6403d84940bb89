// The texts the host shows for a training record: Polish numbers, durations, levels and yes/no.
#pragma once

#include <QList>
#include <QString>

#include "CTrainingRecord.h"

namespace CRecordFormat {

QString DateTime(const CTrainingRecord& record);  // "22.12.2026 14:05:09"
QString Duration(qint64 seconds);                 // "45 s", "12 min 05 s", "1 h 02 min 05 s"
QString Levels(const CTrainingRecord& record);    // "3 – 5", "4", "—"
QString Seconds(double seconds);                  // "2,5 s"
QString Number(double value, int decimals = 1);   // "87,5"
QString Share(const CTrainingRecord& record);     // "80,0%" or "—"
QString Answers(const CTrainingRecord& record);   // "8 / 2 / 10"
QString Counted(const CTrainingRecord& record);
QString Broken(const CTrainingRecord& record);

struct CRow {
  QString label;
  QString value;
};
// Every figure of the results view, in its order.
QList<CRow> ResultRows(const CTrainingRecord& record);

}  // namespace CRecordFormat
