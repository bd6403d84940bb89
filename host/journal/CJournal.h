// The results journal: patients, every training's record and each patient's last settings, in SQLite.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

#include "CPanelValues.h"
#include "CTrainingRecord.h"

struct CPatient {
  qint64 id = 0;  // stable: never reused, handed to the module as the first host value
  QString name;
  QString note;
};

struct CRecoveryImport {
  int imported = 0;    // records now in the database
  int waiting = 0;     // records still in the file because the database refused them
  int unreadable = 0;  // lines that are not records; they stay in the file
};

class CJournal {
 public:
  static constexpr int kSchemaVersion = 2;

  enum class CStoreOutcome { Stored, KeptInRecovery, Lost };

  // busyTimeoutMs: how long a write waits for another program holding the database.
  explicit CJournal(QString databasePath, int busyTimeoutMs = 3000);
  ~CJournal();
  CJournal(const CJournal&) = delete;
  CJournal& operator=(const CJournal&) = delete;

  // Creates the folder and the database, brings the schema up to date and imports the recovery file.
  bool Open();
  bool IsOpen() const { return open_; }
  QString LastError() const { return lastError_; }
  QString DatabasePath() const { return databasePath_; }
  QString RecoveryPath() const { return databasePath_ + ".recovery.jsonl"; }
  const CRecoveryImport& LastImport() const { return lastImport_; }

  std::optional<qint64> AddPatient(const QString& name, const QString& note);
  bool UpdatePatient(const CPatient& patient);
  QList<CPatient> Patients() const;

  // Stores the record in one transaction; when the database refuses, appends it to the recovery file.
  CStoreOutcome Store(const CTrainingRecord& record);
  // The patient's trainings, oldest first, together with any still waiting in the recovery file.
  QList<CTrainingRecord> Trainings(qint64 patientId) const;
  // The second host value for the patient's next training: one more than the highest used so far.
  qint32 NextTrainingNumber(qint64 patientId) const;

  std::optional<CPanelValues> LoadSettings(qint64 patientId, const QString& module) const;
  bool SaveSettings(qint64 patientId, const QString& module, const CPanelValues& values);

  CRecoveryImport ImportRecovery();

 private:
  bool Configure();
  bool Migrate();
  bool Insert(const CTrainingRecord& record);
  bool Fail(const QString& what, const QString& detail);
  QList<CTrainingRecord> WaitingRecords(qint64 patientId) const;

  QString databasePath_;
  QString connectionName_;
  int busyTimeoutMs_;
  bool open_ = false;
  QString lastError_;
  CRecoveryImport lastImport_;
};
