// The journal for a window: every database call on a thread of its own, the window never waiting past a deadline.
#include "CWorkerJournal.h"

#include <QSet>
#include <QUuid>
#include <algorithm>
#include <utility>

namespace {

qint64 NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

const QDate kDayZero(1899, 12, 30);

// Each record once, by its key, oldest first.
QList<CTrainingRecord> Merged(QList<CTrainingRecord> records, const QList<CTrainingRecord>& more) {
  QSet<QString> seen;
  for (const CTrainingRecord& record : records)
    if (!record.key.isEmpty()) seen.insert(record.key);
  for (const CTrainingRecord& record : more)
    if (record.key.isEmpty() || !seen.contains(record.key)) {
      seen.insert(record.key);
      records.append(record);
    }
  std::stable_sort(records.begin(), records.end(),
                   [](const CTrainingRecord& a, const CTrainingRecord& b) { return a.startTime < b.startTime; });
  return records;
}

// The database itself answered the read, so the answer is news about the patients.
bool Fresh(const CSqlJournal& journal) { return journal.IsOpen() && journal.LastReadOk(); }

// The call reached the database: it was connected when the call ended.
bool Reached(const CSqlJournal& journal) { return journal.IsOpen() && journal.Connection().isOpen(); }

QSet<QString> WaitingKeys(const COutbox& outbox) {
  QSet<QString> keys;
  for (const COutbox::CEntry& entry : outbox.Read())
    if (entry.record) keys.insert(entry.key);
  return keys;
}

}  // namespace

CWorkerJournal::CWorkerJournal(std::unique_ptr<CSqlJournal> journal, CJournalDeadlines deadlines, CStart start)
    : deadlines_(deadlines),
      databasePath_(journal->DatabasePath()),
      recoveryPath_(journal->RecoveryPath()),
      checkableFile_(journal->CheckableFile()),
      outbox_(journal->Outbox()),
      copyPath_(journal->LocalCopyPath()) {
  // The twin connects on the worker; the given journal's connection belongs to this thread and goes now.
  journal_ = journal->Twin();
  // What the given journal brought back from the outbox at its start, for the window to report.
  const CRecoveryImport first = journal->LastImport();
  // A server that did not answer it a moment ago would only make the start wait its connect time-out again.
  const bool failedAlready = !journal->IsOpen() && !journal->LastError().isEmpty();
  if (failedAlready) Note(*journal);
  journal.reset();
  worker_ = std::thread([this] { Work(); });
  watch_.setInterval(1000);
  connect(&watch_, &QTimer::timeout, this, &CWorkerJournal::Watch);
  watch_.start();
  if (failedAlready || start == CStart::InBackground) {
    // Tried (once more) in the background, so that the window's first reads answer at once from what is known
    // (this computer's copy) instead of each waiting its deadline on a server that does not answer.
    PostConnect();
    return;
  }
  // The window is built meanwhile; its first call waits for the opening, however long it takes.
  opening_ = PostOpen(first);
}

CWorkerJournal::~CWorkerJournal() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    // A call still waiting on a server that does not answer would keep the program from ending.
    if (callStarted_ != 0 && journal_) journal_->AbortConnection();
  }
  wake_.notify_all();
  worker_.join();
}

void CWorkerJournal::Post(CJob job) const {
  ++outstanding_;
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void CWorkerJournal::PostConnect() {
  connecting_ = true;
  Post([this](CSqlJournal& j) {
    // Opened as at a start that waits: the records waiting in the outbox go as it opens.
    j.EnsureConnected();
    Note(j);
    connecting_ = false;
    QMetaObject::invokeMethod(this, &CWorkerJournal::connectEnded, Qt::QueuedConnection);
  });
}

void CWorkerJournal::ConnectInBackground(std::unique_ptr<CSqlJournal> journal) {
  auto given = std::make_shared<std::unique_ptr<CSqlJournal>>(std::move(journal));
  connecting_ = true;
  Post([this, given](CSqlJournal&) {
    std::unique_ptr<CSqlJournal> old;
    {
      const std::lock_guard lock(mutex_);
      old = std::exchange(journal_, std::move(*given));
    }
    // Its connection belongs to this thread.
    old.reset();
  });
  PostConnect();
}

void CWorkerJournal::Work() {
  // Its connection belongs to this thread, as the journal's does.
  if (!copyPath_.isEmpty()) copyWriter_ = std::make_unique<CLocalCopy>(copyPath_);
  for (;;) {
    CJob job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Left over at the end: the records among them are safe in the outbox and go at the next start.
      if (stopping_) break;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    callStarted_ = NowMs();
    job(*journal_);
    Note(*journal_);
    callStarted_ = 0;
    --outstanding_;
  }
  // Its connection belongs to this thread.
  copyWriter_.reset();
  const std::lock_guard lock(mutex_);
  journal_.reset();
}

void CWorkerJournal::Watch() {
  const qint64 started = callStarted_;
  if (started == 0 || NowMs() - started <= deadlines_.call.count()) return;
  const std::lock_guard lock(mutex_);
  if (journal_) journal_->AbortConnection();
}

void CWorkerJournal::Note(CSqlJournal& journal) const {
  const std::lock_guard lock(mutex_);
  state_.open = journal.IsOpen();
  state_.lastError = journal.LastError();
  state_.lastImport = journal.LastImport();
  state_.unsafe = journal.UnsafeCount();
  state_.readOnlyReason = journal.ReadOnlyReason();
  state_.damage = journal.Damage();
  state_.checkedAtOpen = journal.CheckedAtOpen();
}

template <class R>
std::optional<R> CWorkerJournal::Ask(std::function<R(CSqlJournal&)> call,
                                     std::optional<std::chrono::milliseconds> wait, bool connectFirst) const {
  AwaitOpening();
  refusal_.clear();
  // A call that hangs already would hold this one up as well: the window goes on with what it knows.
  if (Hanging()) return std::nullopt;
  auto promise = std::make_shared<std::promise<R>>();
  std::future<R> answer = promise->get_future();
  Post([this, call = std::move(call), promise, connectFirst](CSqlJournal& journal) {
    // Before every read and write: a connection the server dropped is made again first.
    if (connectFirst) journal.EnsureConnected();
    R result = call(journal);
    // What the window reads next (open, the last error) is this call's, before it has the answer.
    Note(journal);
    promise->set_value(std::move(result));
  });
  if (wait && answer.wait_for(*wait) != std::future_status::ready) {
    away_ = true;
    return std::nullopt;
  }
  away_ = false;
  return answer.get();
}

QString CWorkerJournal::AwayText() const {
  return "Serwer bazy " + databasePath_ + " nie odpowiada w porę; program pracuje dalej na tym, co już ma";
}

QString CWorkerJournal::PatientsWaitText() const {
  return "Serwer bazy " + databasePath_ +
         " nie odpowiada. Dane pacjentów (także archiwum i notatki do treningów) zmienia się tylko w bazie na "
         "serwerze, więc trzeba z tym poczekać, aż serwer znów odpowie. Do tego czasu program pracuje na kopii danych "
         "z tego komputera: treningi można prowadzić, a ich wyniki trafią do bazy, gdy serwer odpowie";
}

const CLocalCopy* CWorkerJournal::Copy() const {
  if (copyPath_.isEmpty()) return nullptr;
  if (!copyReader_) copyReader_ = std::make_unique<CLocalCopy>(copyPath_, false);
  return copyReader_.get();
}

std::optional<QDateTime> CWorkerJournal::LocalCopyTime() const {
  return Copy() ? Copy()->Refreshed() : std::nullopt;
}

QString CWorkerJournal::PatientChangeRefusal() {
  if (copyPath_.isEmpty()) return QString();
  // One try within the usual deadline: the server may be back since the window last asked.
  if (!Hanging() && Reconnect()) return QString();
  return PatientsWaitText();
}

template <class R>
R CWorkerJournal::Change(std::function<R(CSqlJournal&)> call) {
  // Not even sent while a call hangs: it would wait behind it, and the therapist would not know whether it went.
  if (Hanging()) {
    if (!copyPath_.isEmpty()) refusal_ = PatientsWaitText();
    return R{};
  }
  using CDone = std::pair<R, bool>;
  const std::optional<CDone> done = Ask<CDone>(
      [call = std::move(call)](CSqlJournal& j) {
        R result = call(j);
        return CDone{std::move(result), Reached(j)};
      },
      deadlines_.answer);
  if (!done) {
    // Sent, so it may still arrive; the list read once the server answers tells.
    if (!copyPath_.isEmpty())
      refusal_ = "Serwer bazy " + databasePath_ +
                 " nie odpowiedział w porę. Zmiana może jeszcze dotrzeć do bazy; lista pacjentów pokaże to, gdy "
                 "serwer znów odpowie";
    return R{};
  }
  if (!bool(done->first) && !done->second && !copyPath_.isEmpty()) refusal_ = PatientsWaitText();
  return done->first;
}

std::shared_future<bool> CWorkerJournal::PostOpen(CRecoveryImport before) {
  away_ = false;
  auto promise = std::make_shared<std::promise<bool>>();
  Post([this, promise, before](CSqlJournal& journal) {
    const bool open = journal.Open();
    Note(journal);
    {
      const std::lock_guard lock(mutex_);
      state_.lastImport.imported += before.imported;
      state_.lastImport.alreadyStored += before.alreadyStored;
    }
    promise->set_value(open);
  });
  return promise->get_future().share();
}

void CWorkerJournal::AwaitOpening() const {
  if (!opening_.valid()) return;
  opening_.wait();
  opening_ = {};
}

bool CWorkerJournal::Open() {
  AwaitOpening();
  // At the start or when asked to open again; the driver's connect time-out bounds it.
  return PostOpen(CRecoveryImport()).get();
}

void CWorkerJournal::RunAndWait(CJob job) {
  AwaitOpening();
  auto promise = std::make_shared<std::promise<void>>();
  std::future<void> done = promise->get_future();
  Post([this, job = std::move(job), promise](CSqlJournal& journal) {
    job(journal);
    Note(journal);
    promise->set_value();
  });
  done.wait();
}

QString CWorkerJournal::ReadOnlyReason() const {
  AwaitOpening();
  const std::lock_guard lock(mutex_);
  return state_.readOnlyReason;
}

QString CWorkerJournal::Damage() const {
  AwaitOpening();
  const std::lock_guard lock(mutex_);
  return state_.damage;
}

bool CWorkerJournal::CheckedAtOpen() const {
  AwaitOpening();
  const std::lock_guard lock(mutex_);
  return state_.checkedAtOpen;
}

void CWorkerJournal::MarkDamaged(const QString& damage) {
  RunAndWait([damage](CSqlJournal& journal) { journal.MarkDamaged(damage); });
}

void CWorkerJournal::Release() {
  RunAndWait([](CSqlJournal& journal) { journal.Release(); });
}

bool CWorkerJournal::OpenRepaired() {
  RunAndWait([](CSqlJournal& journal) { journal.OpenRepaired(); });
  return IsOpen();
}

void CWorkerJournal::Settle() {
  auto promise = std::make_shared<std::promise<void>>();
  std::future<void> done = promise->get_future();
  Post([promise](CSqlJournal&) { promise->set_value(); });
  done.wait();
  away_ = false;
}

bool CWorkerJournal::IsOpen() const {
  AwaitOpening();
  const std::lock_guard lock(mutex_);
  return state_.open;
}

QString CWorkerJournal::LastError() const {
  AwaitOpening();
  if (!refusal_.isEmpty()) return refusal_;
  if (away_) return AwayText();
  const std::lock_guard lock(mutex_);
  return state_.lastError;
}

const CRecoveryImport& CWorkerJournal::LastImport() const {
  AwaitOpening();
  const std::lock_guard lock(mutex_);
  shownImport_ = state_.lastImport;
  return shownImport_;
}

std::optional<qint64> CWorkerJournal::AddPatient(const QString& name, const QString& note) {
  return Change<std::optional<qint64>>([=](CSqlJournal& j) { return j.AddPatient(name, note); });
}

bool CWorkerJournal::UpdatePatient(const CPatient& patient) {
  return Change<bool>([=](CSqlJournal& j) { return j.UpdatePatient(patient); });
}

const QList<CPatient>& CWorkerJournal::KnownPatients() const {
  // Nothing read from the server yet this session: what it said the last time it answered.
  if (!patientsKnown_ && Copy()) {
    patients_ = Copy()->Patients();
    patientsKnown_ = !patients_.isEmpty();
  }
  return patients_;
}

QList<CPatient> CWorkerJournal::Patients(bool withArchived) const {
  using CRead = std::pair<QList<CPatient>, bool>;
  // All of them, so that the copy holds the archived ones too and forgets the deleted ones.
  const auto read = Ask<CRead>(
      [this](CSqlJournal& j) {
        QList<CPatient> all = j.Patients(true);
        const bool fresh = Fresh(j);
        if (fresh && copyWriter_) copyWriter_->SavePatients(all);
        return CRead{std::move(all), fresh};
      },
      deadlines_.answer);
  if (read && read->second) {
    patients_ = read->first;
    patientsKnown_ = true;
  }
  QList<CPatient> shown = KnownPatients();
  if (!withArchived) shown.removeIf([](const CPatient& p) { return p.archived; });
  return shown;
}

std::optional<CPatient> CWorkerJournal::Patient(qint64 patientId) const {
  using CRead = std::pair<std::optional<CPatient>, bool>;
  if (const auto read = Ask<CRead>([=](CSqlJournal& j) { return CRead{j.Patient(patientId), Fresh(j)}; },
                                   deadlines_.answer);
      read && read->second)
    return read->first;
  for (const CPatient& patient : KnownPatients())
    if (patient.id == patientId) return patient;
  return std::nullopt;
}

bool CWorkerJournal::SetArchived(qint64 patientId, bool archived) {
  return Change<bool>([=](CSqlJournal& j) { return j.SetArchived(patientId, archived); });
}

bool CWorkerJournal::DeletePatient(qint64 patientId) {
  return Change<bool>([=, this](CSqlJournal& j) {
    const bool deleted = j.DeletePatient(patientId);
    // Nothing of a deleted patient stays on this computer.
    if (deleted && copyWriter_) copyWriter_->ForgetPatient(patientId);
    return deleted;
  });
}

bool CWorkerJournal::MoveToBin(qint64 patientId, const QDateTime& when) {
  return Change<bool>([=, this](CSqlJournal& j) {
    const bool binned = j.MoveToBin(patientId, when);
    // A patient in the bin leaves every list, so this computer's copy too.
    if (binned && copyWriter_) copyWriter_->ForgetPatient(patientId);
    return binned;
  });
}

bool CWorkerJournal::RestoreFromBin(qint64 patientId) {
  return Change<bool>([=](CSqlJournal& j) { return j.RestoreFromBin(patientId); });
}

QList<CBinnedPatient> CWorkerJournal::Bin() const {
  if (const auto read = Ask<QList<CBinnedPatient>>([](CSqlJournal& j) { return j.Bin(); }, deadlines_.answer)) {
    if (IsOpen()) bin_ = *read;
    return *read;
  }
  return bin_;
}

std::optional<int> CWorkerJournal::EmptyBin(const QList<qint64>& patientIds) {
  return Change<std::optional<int>>([=](CSqlJournal& j) { return j.EmptyBin(patientIds); });
}

std::optional<int> CWorkerJournal::ExpireBin(const QDateTime& now) {
  return Ask<std::optional<int>>([=](CSqlJournal& j) { return j.ExpireBin(now); }, deadlines_.answer)
      .value_or(std::nullopt);
}

int CWorkerJournal::TrainingCount(qint64 patientId) const {
  using CRead = std::pair<int, bool>;
  if (const auto read = Ask<CRead>([=](CSqlJournal& j) { return CRead{j.TrainingCount(patientId), Reached(j)}; },
                                   deadlines_.answer);
      read && read->second)
    return read->first;
  return int(Trainings(patientId).size());
}

CJournal::CStoreOutcome CWorkerJournal::Store(const CTrainingRecord& received) {
  CTrainingRecord record = received;
  if (record.key.isEmpty()) record.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
  SecureWaiting();
  // Safe on this computer first, on this thread: a local write, never the network.
  const bool safe = outbox_.Append(record).has_value();
  if (!safe) unsafe_.append(record);
  const QString key = record.key;
  std::function<CStoreOutcome(CSqlJournal&)> call;
  if (safe)
    call = [key](CSqlJournal& j) {
      j.ImportRecovery();
      return WaitingKeys(j.Outbox()).contains(key) ? CStoreOutcome::KeptInRecovery : CStoreOutcome::Stored;
    };
  else
    call = [record](CSqlJournal& j) { return j.Store(record); };
  const std::optional<CStoreOutcome> outcome = Ask<CStoreOutcome>(call, deadlines_.store);
  if (outcome == CStoreOutcome::Stored) {
    unsafe_.removeIf([&](const CTrainingRecord& r) { return r.key == key; });
    return CStoreOutcome::Stored;
  }
  return safe ? CStoreOutcome::KeptInRecovery : CStoreOutcome::KeptInMemory;
}

QList<CTrainingRecord> CWorkerJournal::WaitingFor(qint64 patientId) const {
  QList<CTrainingRecord> waiting;
  for (const COutbox::CEntry& entry : outbox_.Read())
    if (entry.record && entry.record->patientId == patientId) {
      CTrainingRecord record = *entry.record;
      record.key = entry.key;
      waiting.append(record);
    }
  for (const CTrainingRecord& record : unsafe_)
    if (record.patientId == patientId) waiting.append(record);
  return Merged({}, waiting);
}

int CWorkerJournal::WaitingCount() const {
  QSet<QString> keys = WaitingKeys(outbox_);
  for (const CTrainingRecord& record : unsafe_) keys.insert(record.key);
  return int(keys.size());
}

int CWorkerJournal::UnsafeCount() const { return int(unsafe_.size()); }

bool CWorkerJournal::SecureWaiting() {
  const bool hadUnsafe = !unsafe_.isEmpty();
  while (!unsafe_.isEmpty() && outbox_.Append(unsafe_.first())) unsafe_.removeFirst();
  // Now in a file: the worker sends them on, the window does not wait for it.
  if (hadUnsafe && !Hanging())
    Post([](CSqlJournal& j) {
      if (j.EnsureConnected()) j.ImportRecovery();
    });
  return unsafe_.isEmpty();
}

const QList<CTrainingRecord>& CWorkerJournal::KnownTrainings(qint64 patientId) const {
  if (!trainings_.contains(patientId) && Copy()) trainings_.insert(patientId, Copy()->Trainings(patientId));
  return trainings_[patientId];
}

QList<CTrainingRecord> CWorkerJournal::Trainings(qint64 patientId) const {
  using CRead = std::pair<QList<CTrainingRecord>, bool>;
  const auto read = Ask<CRead>(
      [=, this](CSqlJournal& j) {
        QList<CTrainingRecord> trainings = j.Trainings(patientId);
        const bool fresh = Fresh(j);
        if (fresh && copyWriter_) copyWriter_->SaveTrainings(patientId, trainings);
        return CRead{std::move(trainings), fresh};
      },
      deadlines_.answer);
  if (read && read->second) {
    trainings_[patientId] = read->first;
    return read->first;
  }
  return Merged(KnownTrainings(patientId), WaitingFor(patientId));
}

QList<CTrainingRecord> CWorkerJournal::TrainingsWithoutTasks(qint64 patientId) const {
  using CRead = std::pair<QList<CTrainingRecord>, bool>;
  const auto read = Ask<CRead>(
      [=](CSqlJournal& j) {
        QList<CTrainingRecord> trainings = j.TrainingsWithoutTasks(patientId);
        return CRead{std::move(trainings), Fresh(j)};
      },
      deadlines_.answer);
  // Neither the copy nor the trainings known with their tasks take it: it would lose the tasks they keep.
  if (read && read->second) {
    withoutTasks_[patientId] = read->first;
    return read->first;
  }
  // While the server is away, the longer of what is known: the copy holds only the most recent trainings.
  const QList<CTrainingRecord>& known = KnownTrainings(patientId);
  const auto figures = withoutTasks_.constFind(patientId);
  const bool figuresLonger = figures != withoutTasks_.constEnd() && figures->size() > known.size();
  return Merged(figuresLonger ? *figures : known, WaitingFor(patientId));
}

QList<CTrainingRecord> CWorkerJournal::Trainings(qint64 patientId, QDate from, QDate to) const {
  using CRead = std::pair<QList<CTrainingRecord>, bool>;
  if (const auto read = Ask<CRead>(
          [=](CSqlJournal& j) { return CRead{j.Trainings(patientId, from, to), Fresh(j)}; }, deadlines_.answer);
      read && read->second)
    return read->first;
  const double first = double(kDayZero.daysTo(from)), end = double(kDayZero.daysTo(to.addDays(1)));
  QList<CTrainingRecord> known = Trainings(patientId);
  known.removeIf([&](const CTrainingRecord& r) { return r.startTime < first || r.startTime >= end; });
  return known;
}

void CWorkerJournal::RunDetached(std::function<void(const CJournal&)> job) const {
  Post([job = std::move(job)](CSqlJournal& journal) {
    journal.EnsureConnected();
    job(journal);
  });
}

qint32 CWorkerJournal::NextTrainingNumber(qint64 patientId) const {
  using CRead = std::pair<qint32, bool>;
  const auto read = Ask<CRead>(
      [=, this](CSqlJournal& j) {
        const qint32 next = j.NextTrainingNumber(patientId);
        const bool fresh = Fresh(j);
        if (fresh && copyWriter_) copyWriter_->SaveNextNumber(patientId, next);
        return CRead{next, fresh};
      },
      deadlines_.answer);
  if (read && read->second) {
    nextNumbers_[patientId] = std::max(nextNumbers_.value(patientId), read->first);
    return nextNumbers_[patientId];
  }
  // Never "nr 1" again while the server is away: the highest number known here, and one more.
  qint32 highest = 0;
  for (const CTrainingRecord& record : Trainings(patientId)) highest = std::max(highest, record.hostValue2);
  const qint32 copied = Copy() ? Copy()->NextNumber(patientId) : 0;
  return std::max({nextNumbers_.value(patientId), highest + 1, copied});
}

bool CWorkerJournal::SetNote(const CTrainingRecord& training, const QString& note) {
  return Change<bool>([=](CSqlJournal& j) { return j.SetNote(training, note); });
}

std::optional<CPanelValues> CWorkerJournal::LoadSettings(qint64 patientId, const QString& module) const {
  using CRead = std::pair<std::optional<CPanelValues>, CSettingsSource>;
  const auto read = Ask<CRead>(
      [=, this](CSqlJournal& j) {
        std::optional<CPanelValues> values = j.LoadSettings(patientId, module);
        const CSettingsSource source = j.LastSettingsSource();
        if (source == CSettingsSource::Journal && copyWriter_) copyWriter_->SaveSettings(patientId, module, values);
        return CRead{values, source};
      },
      deadlines_.answer);
  const QPair<qint64, QString> which{patientId, module};
  if (read && read->second == CSettingsSource::Journal) {
    settings_[which] = read->first;
    settingsFromCopy_.remove(which);
    settingsSource_ = CSettingsSource::Journal;
    return read->first;
  }
  // Never the defaults in silence: what this program last read or wrote for the patient, what the server said
  // the last time it answered, or nothing known.
  if (!settings_.contains(which) && Copy())
    if (const std::optional<CPanelValues> copied = Copy()->Settings(patientId, module)) {
      settings_[which] = copied->isEmpty() ? std::nullopt : copied;
      settingsFromCopy_.insert(which);
    }
  if (settings_.contains(which)) {
    settingsSource_ = settingsFromCopy_.contains(which) ? CSettingsSource::LocalCopy : CSettingsSource::LastKnown;
    return settings_.value(which);
  }
  settingsSource_ = CSettingsSource::Unknown;
  return std::nullopt;
}

bool CWorkerJournal::SaveSettings(qint64 patientId, const QString& module, const CPanelValues& values) {
  // The patient's next training in this program starts from them, saved or not.
  settings_[{patientId, module}] = values;
  settingsFromCopy_.remove({patientId, module});
  return Ask<bool>([=](CSqlJournal& j) { return j.SaveSettings(patientId, module, values); }, deadlines_.answer)
      .value_or(false);
}

bool CWorkerJournal::Backup(const QString& targetPath) {
  // Asked for by the therapist, who waits for the file; a copy on this computer has no server to wait on.
  return Ask<bool>([=](CSqlJournal& j) { return j.Backup(targetPath); }, std::nullopt).value_or(false);
}

CRecoveryImport CWorkerJournal::ImportRecovery() {
  SecureWaiting();
  if (const auto import = Ask<CRecoveryImport>([](CSqlJournal& j) { return j.ImportRecovery(); }, deadlines_.answer))
    return *import;
  CRecoveryImport waiting;
  waiting.waiting = WaitingCount();
  return waiting;
}

bool CWorkerJournal::Reconnect() {
  SecureWaiting();
  // It connects by itself, and so says how many waiting results it sent on.
  return Ask<bool>([](CSqlJournal& j) { return j.Reconnect(); }, deadlines_.answer, false).value_or(false);
}
