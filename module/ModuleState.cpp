// The module-wide state, the forms' tie to the host application, and the library's unload notification.
#include "ModuleState.h"

#include <QGuiApplication>
#include <utility>

#include "TOrlantaMainForm.h"
#include "TOrlantaPanelForm.h"

namespace {

CModuleState* moduleState = nullptr;
bool postRoutineAdded = false;

// The forms belong to the host application: a host that ends its application without FinalizeScriptForms still
// has them destroyed while the application stands, instead of leaving widgets behind it.
void DestroyFormsWithApplication() {
  postRoutineAdded = false;
  Module().DestroyForms();
}

// The unload notification: give back what was adopted and leave no routine of this library inside Qt.
__attribute__((destructor)) void OnLibraryUnload() {
  if (!moduleState) return;
  moduleState->RestoreOwnObjects();
  delete std::exchange(moduleState, nullptr);
}

}  // namespace

CModuleState& Module() {
  if (!moduleState) moduleState = new CModuleState;
  return *moduleState;
}

QScreen* CModuleState::Screen() const { return screen_ ? screen_.data() : QGuiApplication::primaryScreen(); }

void CModuleState::AdoptHostObjects(QApplication* application, QScreen* screen) {
  if (!adopted_) {
    savedApplication_ = application_;
    savedScreen_ = screen_;
    adopted_ = true;
  }
  application_ = application;
  screen_ = screen;
  if (!postRoutineAdded) {
    qAddPostRoutine(DestroyFormsWithApplication);
    postRoutineAdded = true;
  }
}

void CModuleState::RestoreOwnObjects() {
  if (postRoutineAdded) {
    qRemovePostRoutine(DestroyFormsWithApplication);
    postRoutineAdded = false;
  }
  if (!adopted_) return;
  application_ = savedApplication_;
  screen_ = savedScreen_;
  adopted_ = false;
}

void CModuleState::DestroyForms() {
  delete std::exchange(mainForm_, nullptr);
  delete std::exchange(panelForm_, nullptr);
}
