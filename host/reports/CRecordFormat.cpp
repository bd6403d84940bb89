// The texts the host shows for a training record: Polish numbers, durations, levels and yes/no.
#include "CRecordFormat.h"

#include <QLocale>

#include "CSnapshot.h"

namespace CRecordFormat {

namespace {

// Puts the fields of a training record into the short Polish texts of the view and the report.
// Where a value may be missing, its function returns the dash below, so callers need no test of
// their own. Fractions go through Number and its Polish locale, whole seconds through Duration.
// ResultRows gathers the texts into one table and asks RanOutOfTime, which works out from the
// settings snapshot whether the time limit ended the training.
const QString kNone = QStringLiteral("—");

QLocale Polish() {
  QLocale locale(QLocale::Polish, QLocale::Poland);
  // The default options keep the separator between thousands, which suits reading; the CSV export
  // strips it.
  locale.setNumberOptions(QLocale::DefaultNumberOptions);
  return locale;
}

// Pads to two digits, 5 to "05"; a longer number is not cut.
QString TwoDigits(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

QString Date(QDate date) { return date.toString(QLatin1String(kDateFormat)); }

QString DateTime(const QDateTime& dateTime) {
  return dateTime.toString(QLatin1String(kDateFormat) + QStringLiteral(" HH:mm"));
}

// The stored wall-clock reading, without a detour through the time zone.
QString DateTime(const CTrainingRecord& record) {
  // Date and time are formatted apart and joined, in the same layout as the overload above.
  return Date(record.StartDate()) + record.StartTimeOfDay().toString(QStringLiteral(" HH:mm"));
}

QString PatientLine(const QString& name, qint64 patientId) {
  return QStringLiteral("Pacjent: %1 (nr %2)").arg(name).arg(patientId);
}

QString TrainingTitle(const QString& patientName, const CTrainingRecord& record) {
  return PatientLine(patientName, record.patientId) + QStringLiteral(" — trening nr %1").arg(record.hostValue2);
}

const QString kScoreLegend = QStringLiteral(
    "Wynik: 100 – wszystkie odpowiedzi poprawne od razu, 0 – połowa poprawnych, poniżej 0 – mniej "
    "niż połowa; poprawki i odpowiedzi po czasie obniżają wynik.");

// Text only: the score shown comes from the record's ShownScore, so a change of the calculation
// has to be carried over here by hand. With P = 0.8, K = 0.5 and C = 0.25 the formula gives 0.3 /
// 1.3 · 200, about 46.2.
const QString kScoreFormula = QStringLiteral(
    "Wynik = (P − 0,5) / (1 + 0,2 · K + 0,8 · C) · 200, gdzie P to udział odpowiedzi poprawnych, K – poprawki na "
    "zadanie, C – zadania z przekroczonym czasem reakcji na zadanie; liczony dla każdego poziomu z osobna i "
    "uśredniany.\n"
    "Średnia reakcja: suma czasów odpowiedzi poprawnych udzielonych w czasie, podzielona przez liczbę wszystkich "
    "odpowiedzi udzielonych w czasie, uśredniona jak wynik.");

const QString kLastTaskUncounted = QStringLiteral("ostatnie zadanie nie liczone: minął czas treningu");

// Leaves out leading units that are zero and pads those after the first: 3725 gives "1 h 02 min 05
// s", 65 gives "1 min 05 s". A negative span counts as 0.
QString Duration(qint64 seconds) {
  if (seconds < 0) seconds = 0;
  const qint64 hours = seconds / 3600, minutes = seconds / 60 % 60, rest = seconds % 60;
  if (hours > 0) return QStringLiteral("%1 h %2 min %3 s").arg(hours).arg(TwoDigits(minutes), TwoDigits(rest));
  if (minutes > 0) return QStringLiteral("%1 min %2 s").arg(minutes).arg(TwoDigits(rest));
  return QStringLiteral("%1 s").arg(rest);
}

// The unwrapped value is a plain qint64, so this calls the overload above and not itself. A known
// 0 shows as "0 s", not as the dash.
QString Duration(std::optional<qint64> seconds) { return seconds ? Duration(*seconds) : kNone; }

QString Score(const CTrainingRecord& record) {
  const auto score = record.ShownScore();
  return score ? Number(*score) : kNone;
}

// Keeps the order from start to end, so a fall reads "5 – 3"; an unchanged level is shown once.
QString Levels(const CTrainingRecord& record) {
  const auto from = record.LevelFrom(), to = record.LevelTo();
  if (!from || !to) return kNone;
  if (*from == *to) return QString::number(*to);
  return QStringLiteral("%1 – %2").arg(*from).arg(*to);
}

QString Number(double value, int decimals) { return Polish().toString(value, 'f', decimals); }

QString Seconds(double seconds) { return Number(seconds) + " s"; }

// Nothing is scaled here: the share has to arrive in percent already.
QString Share(const CTrainingRecord& record) {
  const auto share = record.CorrectShare();
  return share ? Number(*share) + "%" : kNone;
}

QString Answers(const CTrainingRecord& record) {
  return QStringLiteral("%1 / %2 / %3").arg(record.correct).arg(record.incorrect).arg(record.total);
}

QString Counted(const CTrainingRecord& record) {
  // The record makes the decision; the 3 stands here only in words and must follow the rule in
  // Counted().
  return record.Counted() ? QStringLiteral("tak (wykonano co najmniej 3 zadania)")
                          : QStringLiteral("nie (wykonano mniej niż 3 zadania)");
}

// The record says only that the training was broken off, not how: Esc, closing the window or the system's end.
QString Broken(const CTrainingRecord& record) {
  return record.usrBreak ? QStringLiteral("tak") : QStringLiteral("nie");
}

QString State(const CTrainingRecord& record) {
  // Broken off and counted are independent, so "przerwany, w statystyce" is a possible result.
  const QString counted = record.Counted() ? QStringLiteral("w statystyce") : QStringLiteral("poza statystyką");
  return record.usrBreak ? "przerwany, " + counted : counted;
}

QString Material(const CTrainingRecord& record) { return record.material.isEmpty() ? kNone : record.material; }

QString MeanReaction(const CTrainingRecord& record) {
  return record.HasMeanReaction() ? Seconds(record.meanReaction) : kNone;
}

// Infers the end by time from the settings and the durations, and answers false whenever one of
// them is missing or unreadable.
bool RanOutOfTime(const CTrainingRecord& record) {
  if (record.usrBreak) return false;
  // The exercise ends at the first task finished after the limit: in minutes when switched on, else 1380.
  QString limited, minutes;
  // Names carry the module's code name in front, so it is part of each comparison. Should a name
  // occur twice, the later pair wins.
  for (const CSnapshotPair& pair : DecodeSnapshot(record.props, record.module)) {
    if (pair.name == record.module + "CkCzasTreningu") limited = pair.value;
    if (pair.name == record.module + "ECzasTreningu") minutes = pair.value;
  }
  bool known = false;
  // With the switch at "0" the edit is not read and known stays false, which is why the next test
  // looks at known only for other switch values.
  const int limit = limited == "0" ? 1380 : minutes.toInt(&known);
  // An empty text means the snapshot has no value for the switch, so no limit can be told.
  if (limited.isEmpty() || (limited != "0" && (!known || limit <= 0))) return false;
  const auto work = record.WorkSeconds(), pause = record.PauseSeconds();
  // Pauses do not use up the limit. With 30 minutes (1800 s), 1900 s of work with 60 s of pause
  // leaves 1840 and counts as run out; with 120 s of pause it leaves 1780 and does not. The
  // product is taken in 64 bits, so a huge number typed as minutes cannot overflow.
  return work && pause && *work - *pause >= qint64(limit) * 60;
}

QList<CRow> ResultRows(const CTrainingRecord& r) {
  // Without reactions the shortest and the longest show the dash, as the stored numbers would then
  // mean nothing.
  const bool reactions = r.HasReactions();
  // The start's date and time stand above the figures already, in the title of the view and of the report.
  QList<CRow> rows = {
      {"Materiał", Material(r)},
      {"Czas treningu (z przerwami)", Duration(r.WorkSeconds())},
      {"Czas przerw", Duration(r.PauseSeconds())},
      {"Poziom od – do", Levels(r)},
      {"Poprawne / błędne / razem", Answers(r)},
      {"Odsetek poprawnych", Share(r)},
      {"Przekroczony czas reakcji", QString::number(r.timeExp)},
      {"Poprawki", QString::number(r.corrections)},
      {"Przerwy", QString::number(r.pauses)},
      {"Wynik", Score(r)},
      {"Najkrótsza reakcja", reactions ? Seconds(r.minReaction) : kNone},
      // In the CSV's order: shortest, mean, longest.
      {"Średnia reakcja (poprawne odpowiedzi)", MeanReaction(r)},
      {"Najdłuższa reakcja", reactions ? Seconds(r.maxReaction) : kNone},
      {"Liczony w statystyce", Counted(r)},
      {"Przerwany", Broken(r)},
  };
  // The one row that is not always there, so the table's length varies and callers should not
  // count on a fixed number of rows.
  if (RanOutOfTime(r)) rows.append({"Koniec treningu", kLastTaskUncounted});
  return rows;
}

}  // namespace CRecordFormat
