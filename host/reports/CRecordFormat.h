// The texts the host shows for a training record: Polish numbers, durations, levels and yes/no.
#pragma once

#include <QList>
#include <QString>

#include "CTrainingRecord.h"

namespace CRecordFormat {

// The host's one date format, everywhere a date is shown.
inline constexpr const char* kDateFormat = "dd.MM.yyyy";
QString Date(QDate date);                         // "22.12.2026"
QString DateTime(const QDateTime& dateTime);      // "22.12.2026 14:05"
QString DateTime(const CTrainingRecord& record);  // "22.12.2026 14:05"
// "Pacjent: Żaneta Łężyńska (nr 3)": the name never inflected, the number always beside it.
QString PatientLine(const QString& name, qint64 patientId);
// "Pacjent: Żaneta Łężyńska (nr 3) — trening nr 2"
QString TrainingTitle(const QString& patientName, const CTrainingRecord& record);
QString Duration(qint64 seconds);                // "45 s", "12 min 05 s", "1 h 02 min 05 s"
QString Duration(std::optional<qint64> seconds);  // the same, "—" for none
QString Score(const CTrainingRecord& record);     // "60,0" or "—"
QString Levels(const CTrainingRecord& record);   // "3 – 5", "4", "—"
QString Seconds(double seconds);                 // "2,5 s"
QString Number(double value, int decimals = 1);  // "87,5"
QString Share(const CTrainingRecord& record);    // "80,0%" or "—"
QString Answers(const CTrainingRecord& record);  // "8 / 2 / 10"
QString Counted(const CTrainingRecord& record);  // whether the statistics count it: at least three tasks
QString Broken(const CTrainingRecord& record);
// One cell for both: "przerwany, w statystyce", "poza statystyką" (a training broken off after three tasks counts)
QString State(const CTrainingRecord& record);
QString Material(const CTrainingRecord& record);  // the material's name, "—" when the record has none
// The mean reaction of the right answers given in time, "—" when there was none.
QString MeanReaction(const CTrainingRecord& record);
// Whether the training ended because its time ran out: the task then on screen was judged but is not counted.
bool RanOutOfTime(const CTrainingRecord& record);

struct CRow {
  QString label;
  QString value;
};
// What the score's scale means, in one line.
extern const QString kScoreLegend;
// How the score and the mean reaction are worked out, for whoever asks (a tooltip, the manual).
extern const QString kScoreFormula;
// Said beside the results of a training that ran out of time.
extern const QString kLastTaskUncounted;

// Every figure of the results view, in its order.
QList<CRow> ResultRows(const CTrainingRecord& record);

}  // namespace CRecordFormat
