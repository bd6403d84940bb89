// The module-wide state: the application and screen the forms belong to, the two forms, and the training flag.
#pragma once

#include <QPointer>
#include <QScreen>
#include <string>

#include "TalveroModule.h"

class QApplication;
class TOrlantaMainForm;
class TOrlantaPanelForm;

class CModuleState {
 public:
  // The module's own objects are none (a library brings no application of its own); they are saved on the first
  // adoption only, so a second initialisation cannot lose them, and put back when the library unloads.
  void AdoptHostObjects(QApplication* application, QScreen* screen);
  void RestoreOwnObjects();
  QApplication* Application() const { return application_; }
  // The adopted screen, or the primary one once Qt has removed it (a monitor unplugged).
  QScreen* Screen() const;

  // The container the next initialisation opens; empty means the one beside the host executable.
  const std::string& ResourceFile() const { return resourceFile_; }
  void SetResourceFile(std::string path) { resourceFile_ = std::move(path); }

  // The host's receiver of every task; kept across initialisations, read when a task ends.
  TaskCallback TaskReceiver() const { return taskCallback_; }
  void SetTaskReceiver(TaskCallback callback) { taskCallback_ = callback; }

  TOrlantaPanelForm* PanelForm() const { return panelForm_; }
  TOrlantaMainForm* MainForm() const { return mainForm_; }
  void SetPanelForm(TOrlantaPanelForm* form) { panelForm_ = form; }
  void SetMainForm(TOrlantaMainForm* form) { mainForm_ = form; }
  // Deletes the exercise screen before the settings form: the screen's engine reads the settings panel.
  void DestroyForms();

  // A training runs inside ShowExerForm's modal loop; the forms must outlive it, so a teardown asked for meanwhile
  // waits until the training is over.
  bool TrainingRunning() const { return trainingRunning_; }
  void SetTrainingRunning(bool running) { trainingRunning_ = running; }
  bool TeardownPending() const { return teardownPending_; }
  void SetTeardownPending(bool pending) { teardownPending_ = pending; }

 private:
  QApplication* application_ = nullptr;
  QPointer<QScreen> screen_;
  QApplication* savedApplication_ = nullptr;
  QPointer<QScreen> savedScreen_;
  std::string resourceFile_;
  TaskCallback taskCallback_ = nullptr;
  bool adopted_ = false;
  TOrlantaPanelForm* panelForm_ = nullptr;
  TOrlantaMainForm* mainForm_ = nullptr;
  bool trainingRunning_ = false;
  bool teardownPending_ = false;
};

// The one state of the loaded library. It lives until the unload notification has given back what was adopted, so
// that notification never reads an object the library's static destructors have already ended.
CModuleState& Module();
