// The journal in an SQL database through Qt SQL: the same statements for every dialect, the differences asked of it.
#pragma once

#include <QSqlDatabase>
#include <atomic>
#include <memory>

#include "CJournal.h"
#include "COutbox.h"
#include "CSqlDialect.h"

class CSqlJournal : public CJournal {
 public:
  // databaseName and connectOptions as the dialect's Qt driver takes them; recoveryPath a local file.
  CSqlJournal(std::unique_ptr<CSqlDialect> dialect, QString databaseName, QString connectOptions,
              QString recoveryPath);
  ~CSqlJournal() override;
  CSqlJournal(const CSqlJournal&) = delete;
  CSqlJournal& operator=(const CSqlJournal&) = delete;

  bool Open() override;
  bool IsOpen() const override { return open_; }
  QString LastError() const override { return lastError_; }
  QString DatabasePath() const override { return databaseName_; }
  QString RecoveryPath() const override { return recoveryPath_; }
  const CRecoveryImport& LastImport() const override { return lastImport_; }
  QString ReadOnlyReason() const override { return readOnlyReason_; }
  QString Damage() const override { return damage_; }
  // Lets go of the database, so that a repair can put another file in its place; Open connects again.
  void Close();

  std::optional<qint64> AddPatient(const QString& name, const QString& note) override;
  bool UpdatePatient(const CPatient& patient) override;
  QList<CPatient> Patients(bool withArchived = false) const override;
  std::optional<CPatient> Patient(qint64 patientId) const override;
  bool SetArchived(qint64 patientId, bool archived) override;
  bool DeletePatient(qint64 patientId) override;
  bool MoveToBin(qint64 patientId, const QDateTime& when) override;
  bool RestoreFromBin(qint64 patientId) override;
  QList<CBinnedPatient> Bin() const override;
  std::optional<int> EmptyBin(const QList<qint64>& patientIds) override;
  std::optional<int> ExpireBin(const QDateTime& now) override;
  int TrainingCount(qint64 patientId) const override;

  CStoreOutcome Store(const CTrainingRecord& record) override;
  int WaitingCount() const override;
  int UnsafeCount() const override { return int(unsafe_.size()); }
  bool SecureWaiting() override;
  // A second file that takes the records when the recovery file cannot (another folder, maybe another disk).
  void AddSecondRecoveryPath(const QString& path) { outbox_.AddPlace(path); }
  const COutbox& Outbox() const { return outbox_; }
  QList<CTrainingRecord> Trainings(qint64 patientId) const override;
  QList<CTrainingRecord> TrainingsWithoutTasks(qint64 patientId) const override;
  bool VisitTrainings(qint64 patientId, bool withTasks, const CVisit& visit) const override;
  QList<CTrainingRecord> Trainings(qint64 patientId, QDate from, QDate to) const override;
  qint32 NextTrainingNumber(qint64 patientId) const override;
  bool SetNote(const CTrainingRecord& training, const QString& note) override;

  std::optional<CPanelValues> LoadSettings(qint64 patientId, const QString& module) const override;
  bool SaveSettings(qint64 patientId, const QString& module, const CPanelValues& values) override;
  CSettingsSource LastSettingsSource() const override { return lastSettingsSource_; }

  bool Backup(const QString& targetPath) override;

  // Open calls this itself; a direct call returns its own result and leaves LastImport as it was.
  CRecoveryImport ImportRecovery() override;
  bool Reconnect() override;

  // Connects again when the connection is gone (the server restarted, a call failed on it); true when open.
  bool EnsureConnected();
  // Ends a call that waits on a server that stopped answering, from any thread: the call fails at once.
  void AbortConnection();
  // A journal on the same database and files, not yet open: one for another thread.
  virtual std::unique_ptr<CSqlJournal> Twin() const { return nullptr; }

  // Whether the last read of patients, trainings or numbers was answered by the database; an empty list from a
  // query that failed is no news about the patients.
  bool LastReadOk() const { return lastReadOk_; }
  // Where this computer keeps its copy of the journal for when the database is away; empty when it needs none.
  virtual QString LocalCopyPath() const { return QString(); }

  // The open connection, for copying a whole journal table by table.
  QSqlDatabase Connection() const { return Database(); }

 protected:
  bool Fail(const QString& what, const QString& detail);
  // The twin writes to the same recovery files.
  std::unique_ptr<CSqlJournal> WithPlaces(std::unique_ptr<CSqlJournal> twin) const {
    for (const QString& place : outbox_.Places().mid(1)) twin->AddSecondRecoveryPath(place);
    return twin;
  }
  // From the next Open on the journal is only read, through the driver's name and options given: no schema
  // step, no recovery import, every write refused with the reason. An empty reason makes it writable again.
  void SetReadOnly(const QString& reason, const QString& driverName = QString(), const QString& options = QString());
  void SetDamage(const QString& damage) { damage_ = damage; }

 private:
  QSqlDatabase Database() const;
  bool Migrate();
  bool OpenForReading(QSqlDatabase& db);
  enum class CInserted { New, AlreadyThere, Refused };
  CInserted Insert(const CTrainingRecord& record);
  // Deletes the patients for good, in one transaction; with binnedBy only those that went to the bin by then
  // (seconds since 1970) and are still there. How many.
  std::optional<int> DeleteForGood(const QList<qint64>& patientIds, std::optional<qint64> binnedBy);
  bool InsertTasks(QSqlDatabase& db, const CTrainingRecord& record, QString& detail);
  QList<CTrainingRecord> Select(const QString& where, const QVariantList& values, bool withTasks = true) const;
  QList<CTrainingRecord> WaitingRecords(qint64 patientId) const;

  std::unique_ptr<CSqlDialect> dialect_;
  QString databaseName_;
  QString connectOptions_;
  QString recoveryPath_;
  QString connectionName_;
  bool open_ = false;
  mutable QString lastError_;  // a read that breaks off says why as well
  CRecoveryImport lastImport_;
  COutbox outbox_;
  QList<CTrainingRecord> unsafe_;  // kept in memory until a file takes them
  mutable CSettingsSource lastSettingsSource_ = CSettingsSource::Journal;
  mutable bool lastReadOk_ = false;
  std::atomic<int> socket_{-1};
  QString readOnlyReason_;
  QString readOnlyName_;
  QString readOnlyOptions_;
  QString damage_;
};
