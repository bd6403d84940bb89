// One exercise module loaded at run time through its eight exported functions.
#pragma once

#include <QLibrary>
#include <QString>
#include <functional>
#include <memory>

#include "CModuleIdentityCache.h"
#include "CPanelValues.h"
#include "TalveroModule.h"

class CModuleLibrary {
 public:
  // Loads the file; null when it is not a module (it cannot be loaded or does not export GetScriptInfo).
  static std::unique_ptr<CModuleLibrary> Load(const QString& path);
  // A module whose identity is known from an earlier start: listed at once, its file loaded when it starts. One that
  // no longer loads then is unavailable, with the reason, and tells loadFailed (which drops it from the cache).
  static std::unique_ptr<CModuleLibrary> Known(const QString& path, const CModuleIdentity& identity,
                                               std::function<void()> loadFailed = {});
  ~CModuleLibrary();
  CModuleLibrary(const CModuleLibrary&) = delete;
  CModuleLibrary& operator=(const CModuleLibrary&) = delete;

  // Calls InitializeScriptForms; on failure the module stays listed with a reason the therapist can act on.
  void Initialize(QApplication* application, QScreen* screen);
  // Keeps what InitializeScriptForms needs and calls it only when first asked for something it gives (its
  // availability, its panel, a training), or when Start is called: the program's window need not wait for it.
  void InitializeLater(QApplication* application, QScreen* screen);
  bool StartPending() const { return startPending_; }
  // The start kept for later, now; nothing when there is none.
  void Start() const;
  // Calls FinalizeScriptForms once; later calls do nothing.
  void Finalize();

  QString FilePath() const { return library_.fileName(); }
  QString Group() const { return group_; }
  QString DisplayName() const { return displayName_; }
  QString CodeName() const { return codeName_; }
  CModuleIdentity Identity() const { return {group_, displayName_, codeName_}; }
  // Loaded and exporting every function a host calls (a Known module counts until its start says otherwise).
  bool IsComplete() const { return reason_.isEmpty(); }
  // The module's container: "<library name without lib and .so>.dat" beside the program.
  QString ContainerPath() const;
  bool IsAvailable() const {
    Start();
    return available_;
  }
  QString UnavailableReason() const {
    Start();
    return reason_;
  }

  QWidget* PropForm() const;
  QWidget* Panel() const;
  // The panel's values right after initialisation: what a patient without saved settings starts from.
  const CPanelValues& DefaultValues() const {
    Start();
    return defaults_;
  }

  int SetCallback(TrainingCallback callback);
  // False when the module has no task callback: it hands on no tasks.
  bool SetTaskCallback(TaskCallback callback);
  int ShowExerForm(std::int32_t hostValue1, std::int32_t hostValue2);

 private:
  explicit CModuleLibrary(const QString& path);
  bool ResolveAll();
  QString LoadKnown();
  QString ReasonForFailedStart() const;

  QLibrary library_;
  QString group_, displayName_, codeName_;
  bool loaded_ = false;
  std::function<void()> loadFailed_;
  bool initialized_ = false;
  bool startPending_ = false;
  QApplication* application_ = nullptr;
  QScreen* screen_ = nullptr;
  bool available_ = false;
  QString reason_;
  CPanelValues defaults_;

  decltype(&::GetScriptInfo) getScriptInfo_ = nullptr;
  decltype(&::InitializeScriptForms) initializeScriptForms_ = nullptr;
  decltype(&::GetPropFormAddress) getPropFormAddress_ = nullptr;
  decltype(&::GetPanelAddress) getPanelAddress_ = nullptr;
  decltype(&::GetExerFormAddress) getExerFormAddress_ = nullptr;
  decltype(&::SetCallbackFunction) setCallbackFunction_ = nullptr;
  decltype(&::ShowExerForm) showExerForm_ = nullptr;
  decltype(&::FinalizeScriptForms) finalizeScriptForms_ = nullptr;
  decltype(&::SetTaskCallbackFunction) setTaskCallbackFunction_ = nullptr;  // optional
};
