// The texts of a training's tasks, the same in the results view, the report and the CSV.
#include "CTaskFormat.h"

#include "CRecordFormat.h"

namespace CTaskFormat {

namespace {

// A confirmed answer without a name still gets a text, so it keeps its place in the chain of
// answers.
QString AnswerName(const CTrainingTask& task, int position) {
  const QString name = task.Name(position);
  return name.isEmpty() ? QStringLiteral("(brak nazwy)") : name;
}

}  // namespace

QString Words(const CTrainingTask& task) {
  QStringList words;
  // Empty words are left out before joining, so no stray commas appear.
  for (int k = 0; k < 3; ++k)
    if (const QString word = task.Word(k); !word.isEmpty()) words.append(word);
  return words.join(QStringLiteral(", "));
}

QString Names(const CTrainingTask& task) {
  QStringList names;
  for (int k = 0; k < 4; ++k) {
    const QString name = task.Name(k);
    if (name.isEmpty()) continue;
    // The right name is told by its position, not its text, so the same name elsewhere stays
    // without brackets.
    names.append(k == task.rightIndex ? u'[' + name + u']' : name);
  }
  return names.join(QStringLiteral(", "));
}

QString Answers(const CTrainingTask& task) {
  const QList<int> answers = task.AnswersShown();
  if (answers.isEmpty()) return QStringLiteral("—");
  QStringList names;
  for (int position : answers) names.append(AnswerName(task, position));
  return names.join(QStringLiteral(" → "));
}

// Built with the same AnswerName as the start of Answers: the report strikes the text through only
// when the answers cell begins with it.
QString WrongFirstAnswer(const CTrainingTask& task) {
  const QList<int> answers = task.AnswersShown();
  if (answers.isEmpty() || answers.first() == task.rightIndex) return QString();
  return AnswerName(task, answers.first());
}

// Without an answer the stored reaction is not shown, whatever its value.
QString Reaction(const CTrainingTask& task) {
  return task.AnswersShown().isEmpty() ? QStringLiteral("—") : CRecordFormat::Seconds(task.reaction);
}

QString Late(const CTrainingTask& task) { return task.late ? QStringLiteral("tak") : QString(); }

QStringList Headers() {
  return {"Nr", "Słowa", "Nazwy (w nawiasie prawidłowa)", "Odpowiedzi", "Poprawki", "Reakcja", "Po czasie", "Wynik"};
}

// One cell for each column of Headers, in the same order; a column added to one must be added to
// the other.
QStringList Cells(const CTrainingTask& task) {
  return {QString::number(task.number), Words(task),  Names(task), Answers(task), QString::number(task.corrections),
          Reaction(task),              Late(task), task.OutcomeText()};
}

}  // namespace CTaskFormat
