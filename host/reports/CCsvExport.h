// Trainings as a CSV a Polish spreadsheet opens as it stands: UTF-8 with a BOM, semicolons, decimal commas.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "CTrainingRecord.h"

using CModuleNames = std::function<QString(const QString& codeName)>;
using CPatientNames = std::function<QString(qint64 patientId)>;

// A file of trainings row by row: the byte-order mark with the header line, then each record's line (CR LF ended).
QByteArray TrainingsCsvHeader();
QByteArray TrainingsCsvLines(const CTrainingRecord& record, const QString& moduleName, const QString& patientName);
// The same for a file of tasks: one line for each task of the record, or one saying it kept none.
QByteArray TasksCsvHeader();
QByteArray TasksCsvLines(const CTrainingRecord& record, const QString& moduleName, const QString& patientName);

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
