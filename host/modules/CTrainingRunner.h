// Runs one training of one module for one patient: settings in, the module's record stored, settings out.
#pragma once

#include <optional>

#include "CJournal.h"
#include "CModuleLibrary.h"
#include "CTrainingMaterial.h"

struct CTrainingOutcome {
  int showResult = -1;                    // what ShowExerForm returned
  std::optional<CTrainingRecord> record;  // the last record the module delivered, if any
  CJournal::CStoreOutcome stored = CJournal::CStoreOutcome::KeptInMemory;
  QString storeError;  // why the database refused the record
  bool settingsSaved = false;
  QString settingsError;
  // Why the patient's own material could not be read, when the training ran on the shipped one instead.
  QString materialProblem;
  // Why the training did not start (the patient's settings could not be read); empty when it did.
  QString notStarted;
  // Said after the training: it started from the settings this program last knew, the database not answering.
  QString settingsNote;
};

class CTrainingRunner {
 public:
  // `materials` gives the modules that read material the patient's one; without it they read what they have.
  explicit CTrainingRunner(CJournal& journal, CTrainingMaterial* materials = nullptr)
      : journal_(journal), materials_(materials) {}

  // Puts the patient's last settings (or the module's defaults for a new patient) into the panel; where they came
  // from, Unknown when the journal could not say (then the panel holds the defaults).
  static CJournal::CSettingsSource LoadPatientSettings(CJournal& journal, CModuleLibrary& module, qint64 patientId);

  CTrainingOutcome Run(CModuleLibrary& module, qint64 patientId);
  // The next Run reads the shipped material, not the patient's own one, and starts at the level left on it.
  void UseShippedInstead() { shippedInstead_ = true; }

 private:
  // The module calls a plain function; it reaches the runner of the training in progress through this.
  static void OnResults(TRN_RESULTS& results);
  static void OnTask(const TRN_TASK* task);
  void Receive(const TRN_RESULTS& results);
  void UsePatientMaterial(CModuleLibrary& module, qint64 patientId);

  static CTrainingRunner* active_;
  CJournal& journal_;
  CTrainingMaterial* materials_;
  bool shippedInstead_ = false;
  std::optional<CMaterialIdentity> material_;  // what the training read, for the modules that read material
  CModuleLibrary* module_ = nullptr;
  qint64 patientId_ = 0;
  CTrainingOutcome outcome_;
  bool collectingTasks_ = false;  // the module hands on its tasks
  QList<CTrainingTask> tasks_;    // of the training in progress, as they ended
};
