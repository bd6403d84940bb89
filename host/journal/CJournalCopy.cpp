// Copies a whole journal into an empty one, numbers kept, and checks the counts: moving a practice to a server.
#include "CJournalCopy.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "CPostgresDialect.h"

namespace {

// Moves every listed table of one open journal into another, empty one, inside a single
// transaction on the target. CopyJournal counts the source, walks the table list in foreign-key
// order and has CopyTable send each row over, with AsColumn turning each value into the kind its
// column declares. The counts are compared before the commit, so a mismatch still rolls everything
// back, and taken again after it. Both journals must be open beforehand.
enum class CColumn { Integer, Real, Text, Bytes };

// The order of `columns` ties a copy together: it gives the SELECT list, the INSERT list and the
// index each value is bound at.
struct CTable {
  const char* name;
  QList<QPair<const char*, CColumn>> columns;
};

// In the order the foreign keys need; every column the schema has, ids included, so numbers stay.
const QList<CTable>& Tables() {
  using C = CColumn;
  // Patients come before the trainings and settings that point at them, and trainings before their
  // tasks. A column added to the schema must be added here too: the final comparison counts rows
  // and would not show that it was left out.
  static const QList<CTable> tables = {
      {"patients",
       {{"id", C::Integer}, {"name", C::Text}, {"note", C::Text}, {"archived", C::Integer}, {"material", C::Text},
        {"deleted_at", C::Integer}}},
      {"trainings",
       {{"id", C::Integer},           {"patient_id", C::Integer},   {"module", C::Text},
        {"start_time", C::Real},      {"work_time", C::Real},       {"pause_time", C::Real},
        {"host_value1", C::Integer},  {"host_value2", C::Integer},  {"level_start", C::Integer},
        {"level_stop", C::Integer},   {"correct", C::Integer},      {"incorrect", C::Integer},
        {"total", C::Integer},        {"time_exp", C::Integer},     {"pauses", C::Integer},
        {"reserved", C::Integer},     {"corrections", C::Integer},  {"score", C::Real},
        {"min_reaction", C::Real},    {"max_reaction", C::Real},    {"mean_reaction", C::Real},
        {"script", C::Bytes},         {"props", C::Bytes},          {"percent", C::Real},
        {"usr_break", C::Integer},    {"note", C::Text},            {"record_key", C::Text},
        {"material", C::Text},        {"material_checksum", C::Text}, {"tasks_kept", C::Integer}}},
      {"training_tasks",
       {{"training_id", C::Integer}, {"number", C::Integer},      {"level", C::Integer},
        {"set_number", C::Integer},  {"word1", C::Bytes},         {"word2", C::Bytes},
        {"word3", C::Bytes},         {"name1", C::Bytes},         {"name2", C::Bytes},
        {"name3", C::Bytes},         {"name4", C::Bytes},         {"right_index", C::Integer},
        {"first_answer", C::Integer}, {"last_answer", C::Integer}, {"corrections", C::Integer},
        {"outcome", C::Integer},     {"counted", C::Integer},     {"reaction", C::Real},
        {"pauses", C::Integer},      {"late", C::Integer}}},
      {"patient_settings",
       {{"patient_id", C::Integer}, {"module", C::Text}, {"control", C::Text}, {"value", C::Text}}},
  };
  return tables;
}

// SQLite keeps whatever type a value came with; the server wants the column's own.
QVariant AsColumn(const QVariant& value, CColumn column) {
  // An empty blob reads as a null one, which the server would take for NULL.
  if (column == CColumn::Bytes) {
    // Handled ahead of the general null test, so in a Bytes column a NULL and an empty blob both
    // arrive as an empty blob; QByteArray("") is empty but not null.
    const QByteArray bytes = value.toByteArray();
    return bytes.isNull() ? QByteArray("") : bytes;
  }
  if (value.isNull()) {
    // A null that carries the text type, so the driver binds NULL for a text column whatever type
    // the source value had.
    if (column == CColumn::Text) return QVariant(QMetaType::fromType<QString>());
    return value;
  }
  // The column decides, not the stored value: text "12" in an Integer column is sent as the number
  // 12. Bytes has already returned above, and its case only completes the switch.
  switch (column) {
    case CColumn::Integer: return value.toLongLong();
    case CColumn::Real: return value.toDouble();
    case CColumn::Text: return value.toString();
    case CColumn::Bytes: break;
  }
  return value;
}

// Gives -1 on failure, which no real count can be, so CopyJournal does not take a target it cannot
// count for an empty one.
int Count(const QSqlDatabase& db, const QString& sql) {
  QSqlQuery q(db);
  return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

// Stops at the first row the target refuses and leaves the earlier ones in place; undoing them is
// up to the caller's transaction.
bool CopyTable(const QSqlDatabase& from, QSqlDatabase& to, const CTable& table, QString& error) {
  QStringList names;
  for (const auto& column : table.columns) names.append(QLatin1String(column.first));
  // The table and column names are the program's own; every value goes in bound.
  QSqlQuery read(from);
  // Rows are passed on one by one, so Qt need not cache a whole table of trainings with their
  // blobs.
  read.setForwardOnly(true);
  if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY 1").arg(names.join(", "), QLatin1String(table.name)))) {
    error = read.lastError().text();
    return false;
  }
  QSqlQuery write(to);
  const QString marks = QStringList(names.size(), "?").join(", ");
  // Prepared once and run again for each row with new values bound.
  if (!write.prepare(
          QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QLatin1String(table.name), names.join(", "), marks))) {
    error = write.lastError().text();
    return false;
  }
  while (read.next()) {
    for (int c = 0; c < table.columns.size(); ++c) write.bindValue(c, AsColumn(read.value(c), table.columns[c].second));
    if (!write.exec()) {
      error = write.lastError().text();
      return false;
    }
  }
  return true;
}

}  // namespace

// The values fill CJournalCounts by position, so their order must follow its fields. A NULL note
// is not counted, since NULL <> '' is not true in SQL.
CJournalCounts CountJournal(const QSqlDatabase& db) {
  return {Count(db, "SELECT count(*) FROM patients"), Count(db, "SELECT count(*) FROM patient_settings"),
          Count(db, "SELECT count(*) FROM trainings"), Count(db, "SELECT count(*) FROM trainings WHERE note <> ''"),
          Count(db, "SELECT count(*) FROM training_tasks")};
}

CJournalCopyResult CopyJournal(CSqlJournal& source, CSqlJournal& target) {
  CJournalCopyResult result;
  if (!source.IsOpen() || !target.IsOpen()) {
    result.error = "Obie bazy muszą być otwarte";
    return result;
  }
  const QSqlDatabase from = source.Connection();
  QSqlDatabase to = target.Connection();
  // Taken before any row moves; both later comparisons measure the target against these figures.
  result.source = CountJournal(from);
  result.target = CountJournal(to);
  // Ids are copied as they are, so rows already there could clash with them. A failed count of -1
  // is refused here too.
  if (result.target.patients != 0 || result.target.settings != 0 || result.target.trainings != 0) {
    result.error = QStringLiteral("Baza %1 nie jest pusta (pacjentów: %2, treningów: %3); kopię można wgrać tylko do "
                                  "pustej bazy")
                       .arg(target.DatabasePath(), QString::number(result.target.patients),
                            QString::number(result.target.trainings));
    return result;
  }
  // One transaction spans all the tables, so a failure in the last one also takes back the first.
  if (!to.transaction()) {
    result.error = "Nie można rozpocząć kopiowania: " + to.lastError().text();
    return result;
  }
  QString error;
  bool ok = true;
  for (const CTable& table : Tables()) {
    ok = CopyTable(from, to, table, error);
    if (!ok) {
      error = QStringLiteral("Nie można skopiować tabeli %1: %2").arg(QLatin1String(table.name), error);
      break;
    }
  }
  // New patients on the server get numbers after the copied ones.
  if (ok && to.driverName() == "QPSQL" && !CPostgresDialect::ContinueIdentities(to, error)) {
    ok = false;
    error = "Nie można ustawić numeracji pacjentów: " + error;
  }
  if (ok) {
    // The connection sees its own uncommitted rows, so this count covers the copy while it can
    // still be undone: 40 patients in the source and 39 here end in a rollback.
    result.target = CountJournal(to);
    if (!(result.target == result.source)) {
      ok = false;
      error = "Liczby się nie zgadzają po kopiowaniu; nic nie zapisano";
    }
  }
  // The commit is tried only when all went well; if `ok` is still true inside the block, the
  // commit itself failed and there is no message yet.
  if (!ok || !to.commit()) {
    if (ok) error = "Nie można zakończyć kopiowania: " + to.lastError().text();
    to.rollback();
    result.error = error;
    // Counted after the rollback, because PostgreSQL refuses queries in a failed transaction until
    // it is rolled back, and so that the result shows what the target really holds.
    result.target = CountJournal(to);
    return result;
  }
  // Counted again after the commit, so the figures are what the server keeps.
  result.target = CountJournal(to);
  result.ok = result.target == result.source;
  if (!result.ok) result.error = "Liczby się nie zgadzają po kopiowaniu";
  return result;
}
