// This computer's copy of what it needs to train from a journal on a server: patients, settings, recent trainings.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "CJournal.h"

// One SQLite file beside the outbox, written after each answer of the server and read while the server is away.
// It only ever follows the server: nothing in it is sent back. A connection belongs to the thread that first uses
// it, so the writer and a reader on another thread each have a CLocalCopy of their own.
class CLocalCopy {
 public:
  // Trainings kept per patient, the most recent ones: enough for the level, the next number and a look back.
  static constexpr int kKeptTrainings = 100;

  // writes: the one that follows the server (it makes the file); otherwise a reader that only looks into a file
  // made already.
  explicit CLocalCopy(QString path, bool writes = true);
  ~CLocalCopy();
  CLocalCopy(const CLocalCopy&) = delete;
  CLocalCopy& operator=(const CLocalCopy&) = delete;

  // The copy that belongs to an outbox: the same name, another ending.
  static QString PathBeside(const QString& recoveryPath);
  const QString& Path() const { return path_; }

  // Every patient, archived too, in place of what the copy held; what it held of patients gone goes with them.
  bool SavePatients(const QList<CPatient>& all);
  void ForgetPatient(qint64 patientId);
  // none: the server holds no settings of the patient for the module.
  void SaveSettings(qint64 patientId, const QString& module, const std::optional<CPanelValues>& values);
  // The patient's stored trainings, oldest first; the most recent kKeptTrainings are kept.
  void SaveTrainings(qint64 patientId, const QList<CTrainingRecord>& trainings);
  void SaveNextNumber(qint64 patientId, qint32 next);

  // When the patients were last copied; none while the copy holds none.
  std::optional<QDateTime> Refreshed() const;
  QList<CPatient> Patients() const;
  // None when the copy knows nothing; empty values when the server held none for the patient.
  std::optional<CPanelValues> Settings(qint64 patientId, const QString& module) const;
  QList<CTrainingRecord> Trainings(qint64 patientId) const;
  // The next training number the server last gave, at least one more than any kept training's; 0 when unknown.
  qint32 NextNumber(qint64 patientId) const;

 private:
  // Opens the file on first use: the writer makes it 0600 with its tables; false when it cannot be used.
  bool Ready() const;
  bool OpenToWrite() const;
  bool OpenToRead() const;
  bool CreateTables() const;

  QString path_;
  bool writes_;
  QString connection_;
  mutable bool opened_ = false;
  mutable bool failed_ = false;
};
