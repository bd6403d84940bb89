// Trainings as a CSV a Polish spreadsheet opens as it stands: UTF-8 with a BOM, semicolons, decimal commas.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "CTrainingRecord.h"

using CModuleNames = std::function<QString(const QString& codeName)>;
using CPatientNames = std::function<QString(qint64 patientId)>;

// One header line, then one line per record in the given order.
QByteArray TrainingsCsv(const QList<CTrainingRecord>& records, const CModuleNames& moduleName,
                        const CPatientNames& patientName);

// One header line, then one line per task of each record in the given order, with the training's number and date;
// a training that kept no tasks has one line saying so.
QByteArray TasksCsv(const QList<CTrainingRecord>& records, const CModuleNames& moduleName,
                    const CPatientNames& patientName);

// The file name offered for a patient's table: the name with its letters (Polish ones too), digits, blanks and
// dashes, anything else (a slash, a dot) as "_", so it can never point into another folder; then the number.
QString CsvFileName(const QString& patientName, qint64 patientId);
QString TasksCsvFileName(const QString& patientName, qint64 patientId);  // "... nr 3 - zadania.csv"
