// The progress table as CSV: UTF-8, a header line, ISO dates, comma-separated, dot decimals.
#pragma once

#include "CTrainingRecord.h"

#include <QByteArray>
#include <QList>
#include <functional>

// displayName gives the module's name for a CodeName.
QByteArray TrainingsCsv(const QList<CTrainingRecord>& records,
                        const std::function<QString(const QString&)>& displayName);
