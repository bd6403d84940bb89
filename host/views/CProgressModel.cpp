// A patient's trainings as the progress table shows them: one row a training, the cells formatted when asked for.
#include "CProgressModel.h"

#include <QFontMetrics>
#include <QHash>
#include <QSet>

#include "CRecordFormat.h"

namespace {

QString FirstLine(const QString& text) {
  const QString first = text.section(u'\n', 0, 0);
  return first.size() < text.size() ? first + "…" : first;
}

// Two-line headers keep the columns as narrow as their figures, so the exercise's name is not cut.
const QStringList kHeaders = {"Nr",         "Data",    "Ćwiczenie",         "Poziom\nod – do",
                              "Popr. / błędne\n/ razem", "Poprawne", "Wynik", "Śr. reakcja\n(poprawne)",
                              "Trening",    "Materiał", "Notatka"};

// Digits are as wide as one another in the table's fonts, so texts that differ only in their digits are as wide.
QString Pattern(const QString& text) {
  QString pattern = text;
  for (QChar& c : pattern)
    if (c.isDigit()) c = u'0';
  return pattern;
}

}  // namespace

CProgressModel::CProgressModel(CModuleName moduleName, QObject* parent)
    : QAbstractTableModel(parent), moduleName_(std::move(moduleName)) {}

void CProgressModel::SetTrainings(QList<CTrainingRecord> trainings) {
  beginResetModel();
  trainings_ = std::move(trainings);
  endResetModel();
}

QString CProgressModel::Text(int row, int column) const {
  const CTrainingRecord& r = trainings_[row];
  switch (column) {
    case kNumber: return QString::number(r.hostValue2);
    case kDate: return CRecordFormat::DateTime(r);
    case kModule: return moduleName_ ? moduleName_(r.module) : r.module;
    case kLevels: return CRecordFormat::Levels(r);
    case kAnswers: return CRecordFormat::Answers(r);
    case kShare: return CRecordFormat::Share(r);
    case kScore: return CRecordFormat::Score(r);
    case kMeanReaction: return CRecordFormat::MeanReaction(r);
    case kState: return CRecordFormat::State(r);
    case kMaterial: return CRecordFormat::Material(r);
    case kNote: return FirstLine(r.note);
    default: return QString();
  }
}

int CProgressModel::WidestText(int column, const QFontMetrics& metrics) const {
  // Every date has the same pattern; the module's name is asked for once for each exercise.
  if (column == kDate) return trainings_.isEmpty() ? 0 : metrics.horizontalAdvance(Text(0, column));
  QHash<QString, QString> byPattern;
  QSet<QString> modules;
  for (int row = 0; row < trainings_.size(); ++row) {
    if (column == kModule && modules.contains(trainings_[row].module)) continue;
    if (column == kModule) modules.insert(trainings_[row].module);
    const QString text = Text(row, column);
    byPattern.insert(Pattern(text), text);
  }
  int widest = 0;
  for (const QString& text : byPattern) widest = std::max(widest, metrics.horizontalAdvance(text));
  return widest;
}

int CProgressModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(trainings_.size());
}

int CProgressModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant CProgressModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= trainings_.size()) return {};
  if (role == Qt::DisplayRole) return Text(index.row(), index.column());
  if (role == Qt::ToolTipRole)
    return index.column() == kNote ? trainings_[index.row()].note : Text(index.row(), index.column());
  return {};
}

QVariant CProgressModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  if (role == Qt::DisplayRole) return kHeaders[section];
  if (role == Qt::ToolTipRole && (section == kScore || section == kMeanReaction)) return CRecordFormat::kScoreFormula;
  return {};
}
