// The progress table as CSV: UTF-8, a header line, ISO dates, comma-separated, dot decimals.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

#include "CTrainingRecord.h"

// displayName gives the module's name for a CodeName.
QByteArray TrainingsCsv(const QList<CTrainingRecord>& records,
                        const std::function<QString(const QString&)>& displayName);

// The file name offered for a patient's table: the name with its letters (Polish ones too), digits, blanks and
// dashes, anything else (a slash, a dot) as "_", so it can never point into another folder.
QString CsvFileName(const QString& patientName);
