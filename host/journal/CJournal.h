// The results journal as the host sees it: patients, their trainings with notes, settings; back ends implement it.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "CPanelValueMap.h"
#include "CTrainingRecord.h"

struct CPatient {
  qint64 id = 0;  // stable: never reused, handed to the module as the first host value; the patient's number
  QString name;
  QString note;
  bool archived = false;
  QString material{};  // the own material the patient trains with, by name; empty: the shipped one
};

// How long a deleted patient waits in the bin ("Kosz") before being deleted for good.
constexpr int kBinDays = 30;

// A deleted patient in the bin, kept with every training, note, setting and task until the bin is emptied or
// kBinDays have passed.
struct CBinnedPatient {
  CPatient patient;
  QDateTime deleted;  // when it went to the bin
  int trainings = 0;
  QDateTime Expires() const { return deleted.addDays(kBinDays); }
  // Days until it is deleted for good, a part of a day counted as one; 0 once that time has come.
  int DaysLeft(const QDateTime& now) const {
    const qint64 seconds = now.secsTo(Expires());
    return seconds <= 0 ? 0 : int((seconds + 86399) / 86400);
  }
};

struct CRecoveryImport {
  int imported = 0;       // records that are new in the database
  int alreadyStored = 0;  // records the database had already (their answer was lost); they left the file too
  int waiting = 0;        // records still in the file because the database refused them
  int unreadable = 0;     // lines that are not records; they stay in the file
};

class CJournal {
 public:
  // KeptInMemory: neither the database nor any local file took it; the journal keeps it and tries again.
  enum class CStoreOutcome { Stored, KeptInRecovery, KeptInMemory };

  virtual ~CJournal() = default;

  // Connects, brings the schema up to date and imports the recovery file.
  virtual bool Open() = 0;
  virtual bool IsOpen() const = 0;
  virtual QString LastError() const = 0;
  // Where the journal lives, as a therapist would look for it.
  virtual QString DatabasePath() const = 0;
  virtual QString RecoveryPath() const = 0;
  virtual const CRecoveryImport& LastImport() const = 0;
  // Why the journal is only read (a read-only medium, a damaged file), as words for the therapist; empty when it
  // can be written. A read-only journal shows and exports what it holds; new results wait in the recovery file.
  virtual QString ReadOnlyReason() const { return QString(); }
  bool IsReadOnly() const { return !ReadOnlyReason().isEmpty(); }
  // What SQLite's check found wrong with the file; empty when nothing was found.
  virtual QString Damage() const { return QString(); }
  // A journal in a local file that SQLite checks and repairs: its path; empty for one on a server.
  virtual QString CheckableFile() const { return QString(); }
  // Whether that file was checked as it opened; a larger one is for the window to check in the background.
  virtual bool CheckedAtOpen() const { return true; }
  // A check found the file damaged: the journal opens it again, read-only.
  virtual void MarkDamaged(const QString& damage) { (void)damage; }
  // Lets go of the file, so that a repair can put a new one in its place.
  virtual void Release() {}
  // Opens the file now in its place, the damage forgotten; true when it opened.
  virtual bool OpenRepaired() { return false; }

  // When this computer's copy of a journal on a server was last brought up to date; none when there is none.
  // While the server is away the patients, their settings and recent trainings come from that copy.
  virtual std::optional<QDateTime> LocalCopyTime() const { return std::nullopt; }
  // Why patients cannot be added or changed just now (their data live on a server that does not answer), as words
  // for the therapist; empty when they can. May try to reach the server first.
  virtual QString PatientChangeRefusal() { return QString(); }
  // True while the first connection to a server is still being made in the background.
  virtual bool Connecting() const { return false; }

  virtual std::optional<qint64> AddPatient(const QString& name, const QString& note) = 0;
  virtual bool UpdatePatient(const CPatient& patient) = 0;
  // Sorted by name; archived patients only when asked for; never those in the bin.
  virtual QList<CPatient> Patients(bool withArchived = false) const = 0;
  // None for a patient in the bin.
  virtual std::optional<CPatient> Patient(qint64 patientId) const = 0;
  // An archived patient leaves the list and keeps every result.
  virtual bool SetArchived(qint64 patientId, bool archived) = 0;
  // Removes the patient with every training and setting for good, in one transaction.
  virtual bool DeletePatient(qint64 patientId) = 0;
  // Deleting as the window does it: the patient leaves every list, report and export and waits in the bin, its
  // name free for a new patient, until RestoreFromBin brings it back with everything it had.
  virtual bool MoveToBin(qint64 patientId, const QDateTime& when) = 0;
  virtual bool RestoreFromBin(qint64 patientId) = 0;
  // The patients in the bin, the last deleted first.
  virtual QList<CBinnedPatient> Bin() const = 0;
  // Deletes for good those of the patients given that are still in the bin (one restored meanwhile, on another
  // computer, stays), in one transaction; how many, none when it failed.
  virtual std::optional<int> EmptyBin(const QList<qint64>& patientIds) = 0;
  // Deletes for good every patient that went to the bin kBinDays or more before now; how many.
  virtual std::optional<int> ExpireBin(const QDateTime& now) = 0;
  virtual int TrainingCount(qint64 patientId) const = 0;

  // Makes the record safe in the recovery file first, then stores it in one transaction and takes it out of the
  // file again; when the database refuses, it waits in the file.
  virtual CStoreOutcome Store(const CTrainingRecord& record) = 0;
  // Records not yet in the database, wherever they wait.
  virtual int WaitingCount() const = 0;
  // Records that no file took yet (a full disk); kept in memory only.
  virtual int UnsafeCount() const = 0;
  // Tries again to write the records kept in memory to a file; true when none is left in memory.
  virtual bool SecureWaiting() = 0;
  // The patient's trainings, oldest first, together with any still waiting in the recovery file.
  virtual QList<CTrainingRecord> Trainings(qint64 patientId) const = 0;
  // The same trainings with none of their tasks read, for a table and a chart that need none: each that kept tasks
  // comes with an empty list; one still waiting in the recovery file may carry its own.
  virtual QList<CTrainingRecord> TrainingsWithoutTasks(qint64 patientId) const { return Trainings(patientId); }
  // The same trainings in the same order, handed to visit one at a time so that an export never holds them all;
  // with tasks, each with the tasks it kept. Stops when visit returns false; false when the journal could not read
  // them all (the error in LastError) or visit stopped it.
  using CVisit = std::function<bool(const CTrainingRecord&)>;
  virtual bool VisitTrainings(qint64 patientId, bool withTasks, const CVisit& visit) const {
    (void)withTasks;
    for (const CTrainingRecord& record : Trainings(patientId))
      if (!visit(record)) return false;
    return true;
  }
  // Runs job with a journal that reads what this one holds: on the journal's own thread when it has one, returning
  // at once (the job runs there after the calls asked for before it); else here, before returning.
  virtual void RunDetached(std::function<void(const CJournal&)> job) const { job(*this); }
  // The patient's trainings started on the days from..to (both included, local dates), oldest first, with notes.
  virtual QList<CTrainingRecord> Trainings(qint64 patientId, QDate from, QDate to) const = 0;
  // The second host value for the patient's next training: one more than the highest used so far.
  virtual qint32 NextTrainingNumber(qint64 patientId) const = 0;
  // The therapist's note to a stored training (found by its patient, module, start and number).
  virtual bool SetNote(const CTrainingRecord& training, const QString& note) = 0;

  virtual std::optional<CPanelValues> LoadSettings(qint64 patientId, const QString& module) const = 0;
  // Where the last LoadSettings found its answer: in the journal (also when it holds none for the patient), in
  // what this program last read or wrote (the database did not answer), or nowhere (nothing is known); or in the
  // copy this computer keeps of a journal on a server, as the server last answered.
  enum class CSettingsSource { Journal, LastKnown, Unknown, LocalCopy };
  virtual CSettingsSource LastSettingsSource() const { return CSettingsSource::Journal; }
  virtual bool SaveSettings(qint64 patientId, const QString& module, const CPanelValues& values) = 0;

  // A consistent copy of the whole journal in a new file, while other programs may be writing to it.
  virtual bool Backup(const QString& targetPath) = 0;

  virtual CRecoveryImport ImportRecovery() = 0;
  // True when the database answers, connecting again when it does not (then the recovery file is sent). When it
  // stays away the journal goes on as before and its records wait in the recovery file.
  virtual bool Reconnect() = 0;
};
