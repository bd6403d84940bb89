// Trainings as a CSV a Polish spreadsheet opens as it stands: UTF-8 with a BOM, semicolons, decimal commas.
#include "CCsvExport.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "CTaskFormat.h"

namespace {

// Turns training records and their tasks into the bytes of two tables, and builds the file names
// offered for them. A record becomes a list of cell texts, in Fields or in TasksCsvLines; Line
// then quotes, joins and encodes that list, so quoting comes after AsText and in one place. Cells
// meet their headings by position alone, so a header and the code filling its rows must change
// together. CCsvWriter uses the header and line functions to write a file record by record, while
// TrainingsCsv and TasksCsv gather a whole table in memory.
constexpr char16_t kSeparator = u';';

// Quotes a field only when it holds the separator, a double quote or a line break, since a bare
// one would end the cell or the row early. The text a;"b" becomes "a;""b""".
QString Quoted(const QString& field) {
  if (!field.contains(kSeparator) && !field.contains(u'"') && !field.contains(u'\n') && !field.contains(u'\r'))
    return field;
  QString escaped = field;
  // Doubled before the outer quotes go on; the other way round those would be doubled too.
  escaped.replace(u'"', QStringLiteral("\"\""));
  return u'"' + escaped + u'"';
}

// A text typed by a person that starts like a formula is shown as text, never run by the spreadsheet.
QString AsText(const QString& text) {
  static const QString formulaStarts = QStringLiteral("=+-@\t\r");
  // Only the first character decides: "-5 dni" gets the apostrophe, "5 - 3" does not. Numbers the
  // program formats itself skip this function, so a negative score is not turned into text.
  if (!text.isEmpty() && formulaStarts.contains(text[0])) return u'\'' + text;
  return text;
}

template <class T>
QString Optional(const std::optional<T>& value) {
  // An unknown value leaves the cell empty, which keeps it apart from a real 0.
  return value ? QString::number(*value) : QString();
}

QString Decimal(double value) {
  static const QLocale polish(QLocale::Polish, QLocale::Poland);
  QString text = polish.toString(value, 'f', 1);
  // A separator between the thousands could keep a spreadsheet from reading the cell as a number;
  // 12345.67 comes out as 12345,7.
  text.remove(polish.groupSeparator());
  return text;
}

QString YesNo(bool value) { return value ? QStringLiteral("tak") : QStringLiteral("nie"); }

// Fills the 22 cells in the order of TrainingsCsvHeader. Nothing checks the count, so a cell added
// here without its heading puts the ones after it under the wrong headings.
QStringList Fields(const CTrainingRecord& r, const QString& module, const QString& patient) {
  // Decides for the shortest and the longest reaction; the mean goes by HasMeanReaction instead.
  const bool reactions = r.HasReactions();
  return {QString::number(r.patientId), AsText(patient),
          // The local wall-clock time as stored; the blank instead of "T" is what spreadsheets read as a date.
          r.StartDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), AsText(module),
          Optional(r.WorkSeconds()), Optional(r.PauseSeconds()), Optional(r.LevelFrom()),
          Optional(r.LevelTo()), QString::number(r.correct), QString::number(r.incorrect), QString::number(r.total),
          QString::number(r.timeExp), QString::number(r.corrections), QString::number(r.pauses),
          r.ShownScore() ? Decimal(*r.ShownScore()) : QString(), reactions ? Decimal(r.minReaction) : QString(),
          // Empty, never 0, where no right answer came in time: a 0 would pull a spreadsheet's mean down.
          r.HasMeanReaction() ? Decimal(r.meanReaction) : QString(), reactions ? Decimal(r.maxReaction) : QString(),
          YesNo(r.Counted()), YesNo(r.usrBreak), AsText(r.note), AsText(r.material)};
}

// Each row carries its own line end, so rows can be appended to one another with nothing between
// them.
QByteArray Line(const QStringList& fields) {
  QStringList quoted;
  for (const QString& field : fields) quoted.append(Quoted(field));
  return quoted.join(kSeparator).toUtf8() + "\r\n";
}

}  // namespace

QByteArray TrainingsCsvHeader() {
  // The three bytes are the UTF-8 byte-order mark, by which a spreadsheet knows the encoding of
  // the Polish letters. It counts only at the very start of a file, so the header is written once,
  // before any row.
  return "\xEF\xBB\xBF" + Line({"nr pacjenta",
                                "pacjent",
                                "data i godzina",
                                "ćwiczenie",
                                "czas treningu z przerwami [s]",
                                "czas przerw [s]",
                                "poziom od",
                                "poziom do",
                                "poprawne",
                                "błędne",
                                "razem",
                                "przekroczony czas reakcji",
                                "poprawki",
                                "przerwy",
                                "wynik",
                                "najkrótsza reakcja [s]",
                                "średnia reakcja poprawnych [s]",
                                "najdłuższa reakcja [s]",
                                "w statystyce",
                                "przerwany",
                                "notatka",
                                "materiał"});
}

// The record holds only a code name and a patient number, so the caller looks up both names. They
// are passed as they are; the escaping happens here.
QByteArray TrainingsCsvLines(const CTrainingRecord& record, const QString& moduleName, const QString& patientName) {
  return Line(Fields(record, moduleName, patientName));
}

QByteArray TasksCsvHeader() {
  // The first five headings are for the cells repeated on each row of a training, the other
  // fifteen for the task itself.
  return "\xEF\xBB\xBF" + Line({"nr pacjenta",
                                "pacjent",
                                "nr treningu",
                                "data i godzina",
                                "ćwiczenie",
                                "nr zadania",
                                "poziom",
                                "nr zestawu",
                                "słowa",
                                "nazwy (w nawiasie prawidłowa)",
                                "prawidłowa",
                                "odpowiedzi",
                                "pierwsza odpowiedź",
                                "ostatnia odpowiedź",
                                "poprawki",
                                "reakcja [s]",
                                "po czasie",
                                "przerwy",
                                "wynik",
                                "w wyniku treningu"});
}

QByteArray TasksCsvLines(const CTrainingRecord& r, const QString& moduleName, const QString& patientName) {
  // These cells open each row of the training, so a task's row can be sorted or filtered on its
  // own. hostValue2 fills the "nr treningu" column.
  const QStringList training = {QString::number(r.patientId), AsText(patientName), QString::number(r.hostValue2),
                                r.StartDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), AsText(moduleName)};
  // A missing list gives one row with a notice; a list that is there but empty adds no row.
  if (!r.tasks) {
    // Thirteen blanks after the five cells bring the row to 18, so the notice lands in column 19,
    // "wynik", and the empty text after it fills column 20. A new column before "wynik" has to
    // raise the 18.
    QStringList fields = training;
    while (fields.size() < 18) fields.append(QString());
    fields += QStringList{CTaskFormat::kNoTasks, QString()};
    return Line(fields);
  }
  QByteArray lines;
  for (const CTrainingTask& t : *r.tasks) {
    // Without an answer to show, the reaction cell stays empty, so no 0 passes for a measured
    // time.
    const bool answered = !t.AnswersShown().isEmpty();
    QStringList fields = training;
    // Names come from the material, which a therapist may have written: they too stay text.
    fields += {QString::number(t.number),
               QString::number(t.level),
               QString::number(t.setNumber),
               AsText(CTaskFormat::Words(t)),
               AsText(CTaskFormat::Names(t)),
               AsText(t.Name(t.rightIndex)),
               AsText(CTaskFormat::Answers(t)),
               AsText(t.Name(t.firstAnswer)),
               AsText(t.Name(t.lastAnswer)),
               QString::number(t.corrections),
               answered ? Decimal(t.reaction) : QString(),
               YesNo(t.late),
               QString::number(t.pauses),
               t.OutcomeText(),
               YesNo(t.counted)};
    lines += Line(fields);
  }
  return lines;
}

QByteArray TrainingsCsv(const QList<CTrainingRecord>& records, const CModuleNames& moduleName,
                        const CPatientNames& patientName) {
  QByteArray csv = TrainingsCsvHeader();
  // Both lookups are called once for each record and must be set: an empty std::function throws
  // when called.
  for (const CTrainingRecord& record : records)
    csv += TrainingsCsvLines(record, moduleName(record.module), patientName(record.patientId));
  return csv;
}

QByteArray TasksCsv(const QList<CTrainingRecord>& records, const CModuleNames& moduleName,
                    const CPatientNames& patientName) {
  QByteArray csv = TasksCsvHeader();
  for (const CTrainingRecord& record : records)
    csv += TasksCsvLines(record, moduleName(record.module), patientName(record.patientId));
  return csv;
}

QString TasksCsvFileName(const QString& patientName, qint64 patientId) {
  // Swaps the ending that CsvFileName gave. The searched text has a dot, and dots in the patient's
  // name are "_" by now, so only the ending can match. If that ending changes there, it must
  // change here, or both tables get the same file name.
  QString name = CsvFileName(patientName, patientId);
  name.replace(QStringLiteral(" - treningi.csv"), QStringLiteral(" - zadania.csv"));
  return name;
}

QString CsvFileName(const QString& patientName, qint64 patientId) {
  // Unicode \w, or every Polish letter would turn into "_".
  static const QRegularExpression unsafe(QStringLiteral("[^\\w\\- ]"), QRegularExpression::UseUnicodePropertiesOption);
  QString name = patientName;
  // Replacing comes before simplified(), so a tab is already "_" and only plain blanks are trimmed
  // and run together: " a/b  c." becomes "a_b c_".
  name.replace(unsafe, QStringLiteral("_"));
  name = name.simplified();
  if (name.isEmpty()) name = QStringLiteral("pacjent");
  // A "%" in the name has become "_" above, so the second arg() cannot hit a placeholder brought
  // in by the name. The number keeps patients of the same name apart; an empty name gives "pacjent
  // nr 3 - treningi.csv".
  return QStringLiteral("%1 nr %2 - treningi.csv").arg(name).arg(patientId);
}
