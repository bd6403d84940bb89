// The texts of a training's tasks, the same in the results view, the report and the CSV.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "CTrainingTask.h"

namespace CTaskFormat {

// What a training without its tasks says in their place.
inline const QString kNoTasks = QStringLiteral("brak szczegółów zadań");
// A training broken off before its first task.
inline const QString kNoTaskShown = QStringLiteral("żadne zadanie nie zostało pokazane");

QString Words(const CTrainingTask& task);  // "jabłko, gruszka, śliwka"
// The names in the order shown, the right one in brackets: "warzywa, [owoce], meble, pojazdy".
QString Names(const CTrainingTask& task);
// The answers confirmed, in order: "meble → owoce"; "—" when none. A confirmation of no name reads "(brak nazwy)".
QString Answers(const CTrainingTask& task);
// The first answer when it was wrong (what the view and the report strike through), else empty.
QString WrongFirstAnswer(const CTrainingTask& task);
QString Reaction(const CTrainingTask& task);  // "2,5 s", "—" when the patient did not answer
QString Late(const CTrainingTask& task);      // "tak" or empty

// The columns of the task table: number, words, names, answers, corrections, reaction, late, outcome.
QStringList Headers();
QStringList Cells(const CTrainingTask& task);

}  // namespace CTaskFormat
