// The progress table as CSV: UTF-8, a header line, ISO dates, comma-separated, dot decimals.
#pragma once

#include <QByteArray>
#include <QList>
#include <functional>

#include "CTrainingRecord.h"

// displayName gives the module's name for a CodeName.
QByteArray TrainingsCsv(const QList<CTrainingRecord>& records,
                        const std::function<QString(const QString&)>& displayName);
