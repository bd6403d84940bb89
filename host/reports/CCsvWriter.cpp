// Trainings written into a CSV file row by row as they are read, so a practice's whole journal never sits in memory.
#include "CCsvWriter.h"

#include <QSaveFile>

#include "CCsvExport.h"

namespace {

// Hands each patient's trainings, with the patient's name, to the visit; false when reading broke off.
using CNamedVisit = std::function<bool(const CTrainingRecord&, const QString& patientName)>;
using CSource = std::function<bool(const CNamedVisit&)>;

CCsvWritten Write(const CSource& source, const CJournal* journal, CCsvKind kind,
                  const QHash<QString, QString>& moduleNames, const QString& path, const CCsvGoOn& goOn) {
  CCsvWritten written;
  QSaveFile file(path);
  const auto put = [&file](const QByteArray& bytes) { return file.write(bytes) == bytes.size(); };
  const bool tasks = kind == CCsvKind::Tasks;
  if (!file.open(QIODevice::WriteOnly) || !put(tasks ? TasksCsvHeader() : TrainingsCsvHeader())) {
    written.detail = file.errorString();
    return written;
  }
  bool allPut = true, stopped = false;
  const bool read = source([&](const CTrainingRecord& record, const QString& patientName) {
    const QString module = moduleNames.value(record.module, record.module);
    allPut = put(tasks ? TasksCsvLines(record, module, patientName) : TrainingsCsvLines(record, module, patientName));
    if (!allPut) return false;
    ++written.trainings;
    stopped = goOn && !goOn(written.trainings);
    return !stopped;
  });
  // Not committed, the file at path stays as it was and the part written goes.
  if (!allPut) {
    written.detail = file.errorString();
  } else if (stopped) {
    written.outcome = CCsvWritten::COutcome::Stopped;
  } else if (!read) {
    written.outcome = CCsvWritten::COutcome::NotRead;
    written.detail = journal ? journal->LastError() : QString();
  } else if (!file.commit()) {
    written.detail = file.errorString();
  } else {
    written.outcome = CCsvWritten::COutcome::Written;
  }
  return written;
}

}  // namespace

CCsvWritten WriteCsv(const CJournal& journal, const QList<CPatient>& patients, CCsvKind kind,
                     const QHash<QString, QString>& moduleNames, const QString& path, const CCsvGoOn& goOn) {
  const CSource source = [&](const CNamedVisit& visit) {
    for (const CPatient& patient : patients)
      if (!journal.VisitTrainings(patient.id, kind == CCsvKind::Tasks,
                                  [&](const CTrainingRecord& record) { return visit(record, patient.name); }))
        return false;
    return true;
  };
  return Write(source, &journal, kind, moduleNames, path, goOn);
}

CCsvWritten WriteCsv(const QList<CTrainingRecord>& trainings, const QString& patientName, CCsvKind kind,
                     const QHash<QString, QString>& moduleNames, const QString& path, const CCsvGoOn& goOn) {
  const CSource source = [&](const CNamedVisit& visit) {
    for (const CTrainingRecord& record : trainings)
      if (!visit(record, patientName)) return false;
    return true;
  };
  return Write(source, nullptr, kind, moduleNames, path, goOn);
}
