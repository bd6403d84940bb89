// Runs one training of one module for one patient: settings in, the module's record stored, settings out.
#include "CTrainingRunner.h"

CTrainingRunner* CTrainingRunner::active_ = nullptr;

CJournal::CSettingsSource CTrainingRunner::LoadPatientSettings(CJournal& journal, CModuleLibrary& module,
                                                               qint64 patientId) {
  // A new patient starts from the module's defaults, never from the previous patient's level.
  CPanelValues values = module.DefaultValues();
  const auto saved = journal.LoadSettings(patientId, module.CodeName());
  const CJournal::CSettingsSource source = journal.LastSettingsSource();
  if (saved)
    for (auto it = saved->constBegin(); it != saved->constEnd(); ++it) values.insert(it.key(), it.value());
  ApplyPanelValues(module.Panel(), values);
  return source;
}

CTrainingOutcome CTrainingRunner::Run(CModuleLibrary& module, qint64 patientId) {
  module_ = &module;
  patientId_ = patientId;
  outcome_ = CTrainingOutcome{};
  // First, as a change of material starts the module's forms again.
  UsePatientMaterial(module, patientId);
  const CJournal::CSettingsSource source = LoadPatientSettings(journal_, module, patientId);
  // Defaults in place of settings that could not be read would set the patient back without a word.
  if (source == CJournal::CSettingsSource::Unknown) {
    outcome_.notStarted = "Nie udało się odczytać ustawień pacjenta (" + journal_.LastError() +
                          "). Trening nie zaczął się, żeby nie ruszyć od ustawień domyślnych; spróbuj ponownie, gdy "
                          "baza odpowie.";
    module_ = nullptr;
    return outcome_;
  }
  if (source == CJournal::CSettingsSource::LastKnown)
    outcome_.settingsNote = "Serwer bazy nie odpowiedział w porę, więc trening zaczął się od ustawień pacjenta, "
                            "które program zna z tej sesji.";
  if (source == CJournal::CSettingsSource::LocalCopy)
    outcome_.settingsNote = "Serwer bazy nie odpowiada, więc trening zaczął się od ustawień pacjenta z kopii danych "
                            "na tym komputerze (takich, jakie serwer podał, gdy ostatnio odpowiadał).";
  if (material_) {
    materials_->KeepLevelOfMaterial(module, journal_.Trainings(patientId));
    materials_->FitLevels(module);
  }
  const qint32 trainingNumber = journal_.NextTrainingNumber(patientId);

  CTrainingRunner* const previous = active_;
  active_ = this;
  module.SetCallback(&CTrainingRunner::OnResults);
  tasks_.clear();
  collectingTasks_ = module.SetTaskCallback(&CTrainingRunner::OnTask);
  outcome_.showResult = module.ShowExerForm(static_cast<std::int32_t>(patientId), trainingNumber);
  module.SetCallback(nullptr);
  if (collectingTasks_) module.SetTaskCallback(nullptr);
  collectingTasks_ = false;
  active_ = previous;

  // The module writes the level reached back into its panel; that is where the next training starts.
  outcome_.settingsSaved = journal_.SaveSettings(patientId, module.CodeName(), ReadPanelValues(module.Panel()));
  if (!outcome_.settingsSaved) outcome_.settingsError = journal_.LastError();
  module_ = nullptr;
  return outcome_;
}

void CTrainingRunner::UsePatientMaterial(CModuleLibrary& module, qint64 patientId) {
  material_.reset();
  if (!materials_ || !materials_->Serves(module)) return;
  const std::optional<CPatient> patient = journal_.Patient(patientId);
  // The therapist chose the shipped material for this training when asked about the patient's own one.
  const QString own = patient && !shippedInstead_ ? patient->material : QString();
  QString problem = materials_->Use(module, own);
  // A material whose file went away never costs the patient a training: the shipped one stands in.
  if (!problem.isEmpty() && !own.isEmpty()) {
    outcome_.materialProblem = problem;
    materials_->Use(module, QString());
  }
  material_ = materials_->Current();
}

void CTrainingRunner::OnResults(TRN_RESULTS& results) {
  // Nothing may escape into the module's frames.
  try {
    if (active_) active_->Receive(results);
  } catch (...) {
  }
}

void CTrainingRunner::OnTask(const TRN_TASK* task) {
  try {
    if (active_ && task && active_->collectingTasks_) active_->tasks_.append(CTrainingTask::FromHost(*task));
  } catch (...) {
  }
}

// The tasks came before the record and are stored with it. Stores at once, inside the call: the record's texts are valid only until the callback returns.
void CTrainingRunner::Receive(const TRN_RESULTS& results) {
  CTrainingRecord record = CTrainingRecord::FromResults(results, patientId_, module_->CodeName());
  if (material_) {
    record.material = material_->name;
    record.materialChecksum = material_->checksum;
  }
  if (collectingTasks_) record.tasks = std::exchange(tasks_, {});
  outcome_.stored = journal_.Store(record);
  if (outcome_.stored != CJournal::CStoreOutcome::Stored) outcome_.storeError = journal_.LastError();
  outcome_.record = std::move(record);
}
