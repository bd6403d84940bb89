// The module-wide state: the application and screen the forms belong to, the two forms, and the training flag.
#pragma once

class QApplication;
class QScreen;
class TOrlantaMainForm;
class TOrlantaPanelForm;

class CModuleState {
 public:
  // The module's own objects are none (a library brings no application of its own); they are saved on the first
  // adoption only, so a second initialisation cannot lose them, and put back when the library unloads.
  void AdoptHostObjects(QApplication* application, QScreen* screen);
  void RestoreOwnObjects();
  QApplication* Application() const { return application_; }
  QScreen* Screen() const { return screen_; }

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
  QScreen* screen_ = nullptr;
  QApplication* savedApplication_ = nullptr;
  QScreen* savedScreen_ = nullptr;
  bool adopted_ = false;
  TOrlantaPanelForm* panelForm_ = nullptr;
  TOrlantaMainForm* mainForm_ = nullptr;
  bool trainingRunning_ = false;
  bool teardownPending_ = false;
};

// The one state of the loaded library. It has no destructor of its own, so the unload notification can still
// read it after the library's other static objects are gone.
CModuleState& Module();
