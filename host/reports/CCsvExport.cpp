// The progress table as CSV: UTF-8, a header line, ISO dates, comma-separated, dot decimals.
#include "CCsvExport.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

QString Quoted(const QString& field) {
  if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r')) return field;
  QString escaped = field;
  escaped.replace(u'"', QStringLiteral("\"\""));
  return u'"' + escaped + u'"';
}

QString Optional(const std::optional<int>& value) { return value ? QString::number(*value) : QString(); }

QString Decimal(double value, int decimals) { return QString::number(value, 'f', decimals); }

QStringList Fields(const CTrainingRecord& r, const QString& module) {
  const auto share = r.CorrectShare();
  return {r.StartDateTime().toString(Qt::ISODate),
          module,
          Optional(r.LevelFrom()),
          Optional(r.LevelTo()),
          QString::number(r.correct),
          QString::number(r.incorrect),
          QString::number(r.total),
          share ? Decimal(*share, 1) : QString(),
          r.total > 0 ? Decimal(r.score, 1) : QString(),
          r.HasReactions() ? Decimal(r.meanReaction, 1) : QString(),
          r.Counted() ? "tak" : "nie",
          r.usrBreak ? "tak" : "nie"};
}

QByteArray Line(const QStringList& fields) {
  QStringList quoted;
  for (const QString& field : fields) quoted.append(Quoted(field));
  return quoted.join(u',').toUtf8() + "\r\n";
}

}  // namespace

QByteArray TrainingsCsv(const QList<CTrainingRecord>& records,
                        const std::function<QString(const QString&)>& displayName) {
  QByteArray csv = Line({"data", "moduł", "poziom od", "poziom do", "poprawne", "błędne", "razem", "poprawne %",
                         "wynik", "średnia reakcja [s]", "zaliczony", "przerwany"});
  for (const CTrainingRecord& record : records) csv += Line(Fields(record, displayName(record.module)));
  return csv;
}

QString CsvFileName(const QString& patientName) {
  // Unicode \w, or every Polish letter would turn into "_".
  static const QRegularExpression unsafe(QStringLiteral("[^\\w\\- ]"), QRegularExpression::UseUnicodePropertiesOption);
  QString name = patientName;
  name.replace(unsafe, QStringLiteral("_"));
  name = name.trimmed();
  return (name.isEmpty() ? QStringLiteral("pacjent") : name) + " - treningi.csv";
}
