// The journal for a window: every database call on a thread of its own, the window never waiting past a deadline.
#pragma once

#include <QHash>
#include <QSet>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "CLocalCopy.h"
#include "COutbox.h"
#include "CSqlJournal.h"

struct CJournalDeadlines {
  // How long the window waits for a record to be stored before it leaves it in the outbox.
  std::chrono::milliseconds store{60};
  // How long the window waits for any other answer before it goes on with what it knows.
  std::chrono::milliseconds answer{2000};
  // How long one call may wait on the server before its connection is cut and made again.
  std::chrono::milliseconds call{10000};
};

class CWorkerJournal final : public QObject, public CJournal {
  Q_OBJECT
 public:
  // Opens a twin of `journal` on the worker thread (the given one is closed: a connection belongs to its thread).
  // A journal whose Open failed already is not tried again at once: the next call connects. For a journal on a
  // server the worker keeps this computer's copy of it up to date, and while the server is away the answers come
  // from that copy.
  // With CStart::Now the twin opens on the worker while the caller goes on (building its window); the first call
  // that needs the journal or its state waits for that opening to end.
  // With CStart::InBackground the journal, given unopened, is opened on the worker while the window already works
  // from this computer's copy and the outbox, as it does while the server is away; connectEnded() says when that
  // try ended (IsOpen tells how).
  enum class CStart { Now, InBackground };
  explicit CWorkerJournal(std::unique_ptr<CSqlJournal> journal, CJournalDeadlines deadlines = CJournalDeadlines(),
                          CStart start = CStart::Now);
  ~CWorkerJournal() override;

  bool Open() override;
  bool IsOpen() const override;
  QString LastError() const override;
  QString DatabasePath() const override { return databasePath_; }
  QString RecoveryPath() const override { return recoveryPath_; }
  const CRecoveryImport& LastImport() const override;

  std::optional<QDateTime> LocalCopyTime() const override;
  bool Connecting() const override { return connecting_; }
  // Puts `journal` (unopened, on the same database and files, e.g. with a password asked for) in place of the
  // worker's and opens it in the background; connectEnded() follows.
  void ConnectInBackground(std::unique_ptr<CSqlJournal> journal);
  QString PatientChangeRefusal() override;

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
  int UnsafeCount() const override;
  bool SecureWaiting() override;
  QList<CTrainingRecord> Trainings(qint64 patientId) const override;
  QList<CTrainingRecord> TrainingsWithoutTasks(qint64 patientId) const override;
  QList<CTrainingRecord> Trainings(qint64 patientId, QDate from, QDate to) const override;
  // On the worker, after the calls asked for before it; the window does not wait for it (an export, however long).
  void RunDetached(std::function<void(const CJournal&)> job) const override;
  qint32 NextTrainingNumber(qint64 patientId) const override;
  bool SetNote(const CTrainingRecord& training, const QString& note) override;

  std::optional<CPanelValues> LoadSettings(qint64 patientId, const QString& module) const override;
  CSettingsSource LastSettingsSource() const override { return settingsSource_; }
  bool SaveSettings(qint64 patientId, const QString& module, const CPanelValues& values) override;

  bool Backup(const QString& targetPath) override;
  CRecoveryImport ImportRecovery() override;
  bool Reconnect() override;

  QString ReadOnlyReason() const override;
  QString Damage() const override;
  QString CheckableFile() const override { return checkableFile_; }
  bool CheckedAtOpen() const override;
  // These three wait for the worker: they change which file is open, and a local file answers at once.
  void MarkDamaged(const QString& damage) override;
  void Release() override;
  bool OpenRepaired() override;

  // True while a call of this journal waits on the server past its deadline.
  bool ServerAway() const { return away_; }
  // Waits until every call asked for so far has ended, however long the server takes.
  void Settle();
  // True while a call asked for has not ended yet.
  bool Busy() const { return outstanding_ > 0; }

 signals:
  // A connection tried in the background (a start that did not or could not wait for the server) ended.
  void connectEnded();

 private:
  using CJob = std::function<void(CSqlJournal&)>;
  void Post(CJob job) const;
  // Connects on the worker, the window meanwhile answered from what is known; connectEnded() when it ends.
  void PostConnect();
  // Opens the worker's journal; `before` is what the given journal imported at its own opening, reported with it.
  std::shared_future<bool> PostOpen(CRecoveryImport before);
  // Waits for the opening the constructor started, if it is still going on.
  void AwaitOpening() const;
  void Work();
  void Watch();
  // Runs the call on the worker; none when the answer did not come in time (the call goes on there). It connects
  // again first when the connection is gone, unless the call does that itself.
  template <class R>
  std::optional<R> Ask(std::function<R(CSqlJournal&)> call, std::optional<std::chrono::milliseconds> wait,
                       bool connectFirst = true) const;
  // What the worker's journal says after each call, for the window to read without asking.
  struct CState {
    bool open = false;
    QString lastError;
    CRecoveryImport lastImport;
    int unsafe = 0;
    QString readOnlyReason;
    QString damage;
    bool checkedAtOpen = true;
  };
  // Runs the job on the worker and waits for it to end.
  void RunAndWait(CJob job);
  void Note(CSqlJournal& journal) const;
  QString AwayText() const;
  QString PatientsWaitText() const;
  QList<CTrainingRecord> WaitingFor(qint64 patientId) const;
  // A change of patients or notes, refused with the reason when the server does not take it.
  template <class R>
  R Change(std::function<R(CSqlJournal&)> call);
  // This computer's copy, for the window's thread to read; none for a journal that needs none.
  const CLocalCopy* Copy() const;
  // What is known of the patients: read this session, else from the copy.
  const QList<CPatient>& KnownPatients() const;
  const QList<CTrainingRecord>& KnownTrainings(qint64 patientId) const;

  CJournalDeadlines deadlines_;
  QString databasePath_, recoveryPath_, checkableFile_;
  COutbox outbox_;
  std::unique_ptr<CSqlJournal> journal_;  // used only on the worker thread, but for cutting its connection
  QString copyPath_;
  std::unique_ptr<CLocalCopy> copyWriter_;          // on the worker thread: written after each answer
  mutable std::unique_ptr<CLocalCopy> copyReader_;  // on the window's thread: read while the server is away
  QList<CTrainingRecord> unsafe_;          // no file took them yet

  mutable std::mutex mutex_;
  mutable std::condition_variable wake_;
  mutable std::deque<CJob> jobs_;
  bool stopping_ = false;
  mutable CState state_;
  mutable CRecoveryImport shownImport_;
  std::atomic<qint64> callStarted_{0};  // steady-clock ms of the call in progress; 0 when idle
  mutable std::atomic<int> outstanding_{0};
  mutable std::atomic<bool> away_{false};
  std::atomic<bool> connecting_{false};  // the start's connection being made in the background
  // A call hangs on the server (or the start's connection is being tried): others would only wait behind it.
  bool Hanging() const { return (away_ || connecting_) && outstanding_ > 0; }
  std::thread worker_;
  QTimer watch_;
  mutable std::shared_future<bool> opening_;  // the constructor's; waited for on the window's thread only

  // What the window last read, or took from the copy, for when the server does not answer.
  mutable QList<CPatient> patients_;  // archived ones too
  mutable bool patientsKnown_ = false;
  mutable QList<CBinnedPatient> bin_;
  mutable QHash<qint64, QList<CTrainingRecord>> trainings_;
  mutable QHash<qint64, QList<CTrainingRecord>> withoutTasks_;  // read so this session; the copy keeps tasks
  mutable QHash<qint64, qint32> nextNumbers_;
  mutable QHash<QPair<qint64, QString>, std::optional<CPanelValues>> settings_;
  mutable QSet<QPair<qint64, QString>> settingsFromCopy_;
  mutable CSettingsSource settingsSource_ = CSettingsSource::Journal;
  // Why the last change was not made, when the server did not take it; LastError says it.
  mutable QString refusal_;
};
