// One task of a training as the host keeps it: the copy out of the module's record, and its words.
#include "CTrainingTask.h"

#include <cstddef>

#include "Cp1250Text.h"

namespace {

QByteArray CopyText(const char* text) { return text ? QByteArray(text) : QByteArray(""); }

}  // namespace

CTrainingTask CTrainingTask::FromHost(const TRN_TASK& t) {
  // A module built with a shorter record sends a smaller Size; what lies past it is not the module's.
  const std::size_t size = t.Size > 0 ? static_cast<std::size_t>(t.Size) : 0;
  const auto has = [size](std::size_t offset, std::size_t width) { return size >= offset + width; };
  CTrainingTask r;
  if (has(offsetof(TRN_TASK, Number), 4)) r.number = t.Number;
  if (has(offsetof(TRN_TASK, Level), 4)) r.level = t.Level;
  if (has(offsetof(TRN_TASK, SetNumber), 4)) r.setNumber = t.SetNumber;
  if (has(offsetof(TRN_TASK, Words), sizeof t.Words))
    for (std::size_t k = 0; k < 3; ++k) r.words[k] = CopyText(t.Words[k]);
  if (has(offsetof(TRN_TASK, Names), sizeof t.Names))
    for (std::size_t k = 0; k < 4; ++k) r.names[k] = CopyText(t.Names[k]);
  if (has(offsetof(TRN_TASK, RightIndex), 4)) r.rightIndex = t.RightIndex;
  if (has(offsetof(TRN_TASK, FirstAnswer), 4)) r.firstAnswer = t.FirstAnswer;
  if (has(offsetof(TRN_TASK, LastAnswer), 4)) r.lastAnswer = t.LastAnswer;
  if (has(offsetof(TRN_TASK, Corrections), 4)) r.corrections = t.Corrections;
  if (has(offsetof(TRN_TASK, Outcome), 4)) r.outcome = t.Outcome;
  if (has(offsetof(TRN_TASK, Counted), 4)) r.counted = t.Counted != 0;
  if (has(offsetof(TRN_TASK, Reaction), 4)) r.reaction = t.Reaction;
  if (has(offsetof(TRN_TASK, Pauses), 4)) r.pauses = t.Pauses;
  if (has(offsetof(TRN_TASK, Late), 4)) r.late = t.Late != 0;
  return r;
}

QString CTrainingTask::OutcomeText() const {
  switch (outcome) {
    case RightAtOnce: return QStringLiteral("dobrze");
    case RightAfterCorrection: return QStringLiteral("dobrze po poprawce");
    case Wrong: return QStringLiteral("źle");
    case Skipped: return QStringLiteral("pominięte");
    case Open: return QStringLiteral("nie liczone: trening przerwany");
    default: return QStringLiteral("nieznany wynik %1").arg(outcome);
  }
}

QString CTrainingTask::Name(int position) const {
  return position >= 0 && position < 4 ? FromCp1250(names[static_cast<std::size_t>(position)]) : QString();
}

QString CTrainingTask::Word(int index) const {
  return index >= 0 && index < 3 ? FromCp1250(words[static_cast<std::size_t>(index)]) : QString();
}

QList<int> CTrainingTask::AnswersShown() const {
  QList<int> answers;
  if (firstAnswer < 0 && lastAnswer < 0) return answers;
  answers.append(firstAnswer);
  // The same name confirmed twice reads as one answer: the record keeps only the first and the last.
  if (lastAnswer != firstAnswer) answers.append(lastAnswer);
  return answers;
}
