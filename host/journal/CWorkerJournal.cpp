// The journal for a window: every database call on a thread of its own, the window never waiting past a deadline.
#include "CWorkerJournal.h"

#include <QSet>
#include <QUuid>
#include <algorithm>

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

QSet<QString> WaitingKeys(const COutbox& outbox) {
  QSet<QString> keys;
  for (const COutbox::CEntry& entry : outbox.Read())
    if (entry.record) keys.insert(entry.key);
  return keys;
}

}  // namespace

CWorkerJournal::CWorkerJournal(std::unique_ptr<CSqlJournal> journal, CJournalDeadlines deadlines)
    : deadlines_(deadlines),
      databasePath_(journal->DatabasePath()),
      recoveryPath_(journal->RecoveryPath()),
      checkableFile_(journal->CheckableFile()),
      outbox_(journal->Outbox()) {
  // The twin connects on the worker; the given journal's connection belongs to this thread and goes now.
  journal_ = journal->Twin();
  // What the given journal brought back from the outbox at its start, for the window to report.
  const CRecoveryImport first = journal->LastImport();
  journal.reset();
  worker_ = std::thread([this] { Work(); });
  watch_.setInterval(1000);
  connect(&watch_, &QTimer::timeout, this, &CWorkerJournal::Watch);
  watch_.start();
  Open();
  const std::lock_guard lock(mutex_);
  state_.lastImport.imported += first.imported;
  state_.lastImport.alreadyStored += first.alreadyStored;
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

void CWorkerJournal::Work() {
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
                                     std::optional<std::chrono::milliseconds> wait) const {
  // A call that hangs already would hold this one up as well: the window goes on with what it knows.
  if (away_ && outstanding_ > 0) return std::nullopt;
  auto promise = std::make_shared<std::promise<R>>();
  std::future<R> answer = promise->get_future();
  Post([this, call = std::move(call), promise](CSqlJournal& journal) {
    // Before every read and write: a connection the server dropped is made again first.
    journal.EnsureConnected();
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

bool CWorkerJournal::Open() {
  away_ = false;
  auto promise = std::make_shared<std::promise<bool>>();
  std::future<bool> answer = promise->get_future();
  Post([this, promise](CSqlJournal& journal) {
    const bool open = journal.Open();
    Note(journal);
    promise->set_value(open);
  });
  // Only at the start, before the window is shown; the driver's connect time-out bounds it.
  return answer.get();
}

void CWorkerJournal::RunAndWait(CJob job) {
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
  const std::lock_guard lock(mutex_);
  return state_.readOnlyReason;
}

QString CWorkerJournal::Damage() const {
  const std::lock_guard lock(mutex_);
  return state_.damage;
}

bool CWorkerJournal::CheckedAtOpen() const {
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
  const std::lock_guard lock(mutex_);
  return state_.open;
}

QString CWorkerJournal::LastError() const {
  if (away_) return AwayText();
  const std::lock_guard lock(mutex_);
  return state_.lastError;
}

const CRecoveryImport& CWorkerJournal::LastImport() const {
  const std::lock_guard lock(mutex_);
  shownImport_ = state_.lastImport;
  return shownImport_;
}

std::optional<qint64> CWorkerJournal::AddPatient(const QString& name, const QString& note) {
  return Ask<std::optional<qint64>>([=](CSqlJournal& j) { return j.AddPatient(name, note); }, deadlines_.answer)
      .value_or(std::nullopt);
}

bool CWorkerJournal::UpdatePatient(const CPatient& patient) {
  return Ask<bool>([=](CSqlJournal& j) { return j.UpdatePatient(patient); }, deadlines_.answer).value_or(false);
}

QList<CPatient> CWorkerJournal::Patients(bool withArchived) const {
  if (const auto read =
          Ask<QList<CPatient>>([=](CSqlJournal& j) { return j.Patients(withArchived); }, deadlines_.answer)) {
    // An empty answer from a journal that could not read is no news about the patients.
    if (!read->isEmpty() || IsOpen()) patients_[withArchived] = *read;
    return *read;
  }
  return patients_.value(withArchived);
}

std::optional<CPatient> CWorkerJournal::Patient(qint64 patientId) const {
  if (const auto read =
          Ask<std::optional<CPatient>>([=](CSqlJournal& j) { return j.Patient(patientId); }, deadlines_.answer))
    return *read;
  for (bool archived : {false, true})
    for (const CPatient& patient : patients_.value(archived))
      if (patient.id == patientId) return patient;
  return std::nullopt;
}

bool CWorkerJournal::SetArchived(qint64 patientId, bool archived) {
  return Ask<bool>([=](CSqlJournal& j) { return j.SetArchived(patientId, archived); }, deadlines_.answer)
      .value_or(false);
}

bool CWorkerJournal::DeletePatient(qint64 patientId) {
  return Ask<bool>([=](CSqlJournal& j) { return j.DeletePatient(patientId); }, deadlines_.answer).value_or(false);
}

bool CWorkerJournal::MoveToBin(qint64 patientId, const QDateTime& when) {
  return Ask<bool>([=](CSqlJournal& j) { return j.MoveToBin(patientId, when); }, deadlines_.answer).value_or(false);
}

bool CWorkerJournal::RestoreFromBin(qint64 patientId) {
  return Ask<bool>([=](CSqlJournal& j) { return j.RestoreFromBin(patientId); }, deadlines_.answer).value_or(false);
}

QList<CBinnedPatient> CWorkerJournal::Bin() const {
  if (const auto read = Ask<QList<CBinnedPatient>>([](CSqlJournal& j) { return j.Bin(); }, deadlines_.answer)) {
    if (IsOpen()) bin_ = *read;
    return *read;
  }
  return bin_;
}

std::optional<int> CWorkerJournal::EmptyBin(const QList<qint64>& patientIds) {
  return Ask<std::optional<int>>([=](CSqlJournal& j) { return j.EmptyBin(patientIds); }, deadlines_.answer)
      .value_or(std::nullopt);
}

std::optional<int> CWorkerJournal::ExpireBin(const QDateTime& now) {
  return Ask<std::optional<int>>([=](CSqlJournal& j) { return j.ExpireBin(now); }, deadlines_.answer)
      .value_or(std::nullopt);
}

int CWorkerJournal::TrainingCount(qint64 patientId) const {
  if (const auto read = Ask<int>([=](CSqlJournal& j) { return j.TrainingCount(patientId); }, deadlines_.answer))
    return *read;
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
  if (hadUnsafe && !(away_ && outstanding_ > 0))
    Post([](CSqlJournal& j) {
      if (j.EnsureConnected()) j.ImportRecovery();
    });
  return unsafe_.isEmpty();
}

QList<CTrainingRecord> CWorkerJournal::Trainings(qint64 patientId) const {
  if (const auto read =
          Ask<QList<CTrainingRecord>>([=](CSqlJournal& j) { return j.Trainings(patientId); }, deadlines_.answer)) {
    if (IsOpen()) trainings_[patientId] = *read;
    return *read;
  }
  return Merged(trainings_.value(patientId), WaitingFor(patientId));
}

QList<CTrainingRecord> CWorkerJournal::Trainings(qint64 patientId, QDate from, QDate to) const {
  if (const auto read = Ask<QList<CTrainingRecord>>(
          [=](CSqlJournal& j) { return j.Trainings(patientId, from, to); }, deadlines_.answer))
    return *read;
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
  if (const auto read =
          Ask<qint32>([=](CSqlJournal& j) { return j.NextTrainingNumber(patientId); }, deadlines_.answer)) {
    nextNumbers_[patientId] = std::max(nextNumbers_.value(patientId), *read);
    return nextNumbers_[patientId];
  }
  // Never "nr 1" again while the server is away: the highest number known here, and one more.
  qint32 highest = 0;
  for (const CTrainingRecord& record : Trainings(patientId)) highest = std::max(highest, record.hostValue2);
  return std::max(nextNumbers_.value(patientId), highest + 1);
}

bool CWorkerJournal::SetNote(const CTrainingRecord& training, const QString& note) {
  return Ask<bool>([=](CSqlJournal& j) { return j.SetNote(training, note); }, deadlines_.answer).value_or(false);
}

std::optional<CPanelValues> CWorkerJournal::LoadSettings(qint64 patientId, const QString& module) const {
  using CRead = std::pair<std::optional<CPanelValues>, CSettingsSource>;
  const auto read = Ask<CRead>(
      [=](CSqlJournal& j) {
        std::optional<CPanelValues> values = j.LoadSettings(patientId, module);
        return CRead{values, j.LastSettingsSource()};
      },
      deadlines_.answer);
  const QPair<qint64, QString> which{patientId, module};
  if (read && read->second == CSettingsSource::Journal) {
    settings_[which] = read->first;
    settingsSource_ = CSettingsSource::Journal;
    return read->first;
  }
  // Never the defaults in silence: what this program last read or wrote for the patient, or nothing known.
  if (settings_.contains(which)) {
    settingsSource_ = CSettingsSource::LastKnown;
    return settings_.value(which);
  }
  settingsSource_ = CSettingsSource::Unknown;
  return std::nullopt;
}

bool CWorkerJournal::SaveSettings(qint64 patientId, const QString& module, const CPanelValues& values) {
  // The patient's next training in this program starts from them, saved or not.
  settings_[{patientId, module}] = values;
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
  return Ask<bool>([](CSqlJournal& j) { return j.Reconnect(); }, deadlines_.answer).value_or(false);
}
