// The functions a host calls: identity, forms, settings panel, results callback, one training, teardown, and the
// optional choice of the container and receiver of every task.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QGuiApplication>
#include <cstring>
#include <string>

#include "ExportGuard.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "QtMessageHandler.h"
#include "RegularFile.h"
#include "TOrlantaMainForm.h"
#include "TOrlantaPanelForm.h"
#include "TalveroModule.h"
#include "WinText.h"

namespace {

constexpr SCRIPT_INIT kScriptInfo{"Czytanie", "Orlanta - Czytanie", "Orlanta"};  // the rest of each field is zero

constexpr const char* kNoApplication = "Modu\xb3 Orlanta wymaga obiektu aplikacji programu g\xb3\xf3wnego.";
constexpr const char* kNoScreen =
    "Brak ekranu, na kt\xf3rym modu\xb3 Orlanta m\xf3g\xb3"
    "by pokaza\xe6 \xe6wiczenie.";

// What the host application does with an exception escaping from one of its forms: a box with the text.
void ShowHostException(const std::string& text) {
  ShowMessageBox(MsgKind::Error, text, ToCp1250(QApplication::applicationDisplayName()));
}

// A host or a test may have installed its own message door; otherwise the module's messages become message boxes.
void InstallMessageDisplay() {
  if (!HasMessageHandler()) InstallQtMessageHandler();
}

QApplication* HostApplication(QApplication* given) {
  return given ? given : qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The engine's record of a task in the host's layout; its texts stay the engine's, valid during the call.
TRN_TASK ToHostTask(const CTaskRecord& record) {
  TRN_TASK task{};
  task.Size = static_cast<std::int32_t>(sizeof(TRN_TASK));
  task.Number = record.number;
  task.Level = record.level;
  task.SetNumber = record.setNumber;
  for (int k = 0; k < 3; ++k) task.Words[k] = record.words[k].c_str();
  for (int k = 0; k < 4; ++k) task.Names[k] = record.names[k].c_str();
  task.RightIndex = record.rightIndex;
  task.FirstAnswer = record.firstAnswer;
  task.LastAnswer = record.lastAnswer;
  task.Corrections = record.corrections;
  task.Outcome = static_cast<std::int32_t>(record.outcome);
  task.Counted = record.counted ? 1 : 0;
  task.Reaction = static_cast<float>(record.reaction);
  task.Pauses = record.pauses;
  task.Late = record.late;
  return task;
}

void HandTaskToHost(const CTaskRecord& record) {
  if (TaskCallback receiver = Module().TaskReceiver()) {
    const TRN_TASK task = ToHostTask(record);
    receiver(&task);
  }
}

void CreateForms(QScreen* screen) {
  // The settings form comes first: loading the material tells its panel how many levels there are.
  CModuleState& module = Module();
  module.SetPanelForm(new TOrlantaPanelForm(nullptr));
  module.PanelForm()->setScreen(screen);
  module.SetMainForm(new TOrlantaMainForm(module.PanelForm(), screen, nullptr, module.ResourceFile()));
  module.MainForm()->setScreen(screen);
  module.MainForm()->Engine().SetTaskSink(HandTaskToHost);
}

// A named pipe or a device at the path must not hold the host up; only a regular file that opens for reading is a
// container.
bool IsReadableRegularFile(const std::string& path) {
  const int fd = OpenRegularFile(path, O_RDONLY | O_NOCTTY);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool CanTrain(TOrlantaMainForm& form) { return form.Engine().Container().Status() == 0 && !form.LoadFailed(); }

void RunTraining(TOrlantaMainForm& form, std::int32_t hostValue1, std::int32_t hostValue2) {
  form.Engine().ResetResults();
  form.Engine().SetHostValues(hostValue1, hostValue2);
  form.SetDisplay(Module().Screen());  // the whole screen the host gave at initialisation
  form.ShowModal();
}

}  // namespace

extern "C" {

void GetScriptInfo(SCRIPT_INIT* info) {
  if (info) std::memcpy(info, &kScriptInfo, sizeof kScriptInfo);
}

int InitializeScriptForms(QApplication* application, QScreen* screen) {
  CModuleState& module = Module();
  if (module.TrainingRunning()) return -1;  // the forms are in use by the training on screen
  module.DestroyForms();                    // a second initialisation starts from fresh forms
  application = HostApplication(application);
  if (!application) {
    ShowMessageBox(MsgKind::Error, kNoApplication);
    return -1;
  }
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) {
    ShowMessageBox(MsgKind::Error, kNoScreen);
    return -1;
  }
  module.AdoptHostObjects(application, screen);
  InstallMessageDisplay();
  return RunGuarded(
      [&] {
        CreateForms(screen);
        return CanTrain(*module.MainForm()) ? 0 : -1;
      },
      ShowHostException);
}

QWidget* GetPropFormAddress() { return Module().PanelForm(); }

QWidget* GetPanelAddress() {
  TOrlantaPanelForm* form = Module().PanelForm();
  return form ? form->Panel_Orlanta() : nullptr;
}

QWidget* GetExerFormAddress() { return Module().MainForm(); }

int SetCallbackFunction(TrainingCallback callback) {
  // Without an exercise screen there is nowhere to keep the callback; the call is then without effect.
  if (TOrlantaMainForm* form = Module().MainForm()) form->SetCallback(callback);
  return 0;
}

int SetTaskCallbackFunction(TaskCallback callback) {
  Module().SetTaskReceiver(callback);
  return 0;
}

int SetResourceFile(const char* path) {
  return RunGuarded(
      [&] {
        const std::string chosen = path ? path : "";
        if (!chosen.empty() && !IsReadableRegularFile(chosen)) return -1;
        Module().SetResourceFile(chosen);  // empty: the container beside the host executable
        return 0;
      },
      [](const std::string& text) { ShowMessageBox(MsgKind::Plain, text); });
}

int ShowExerForm(std::int32_t hostValue1, std::int32_t hostValue2) {
  CModuleState& module = Module();
  TOrlantaMainForm* form = module.MainForm();
  if (!form || module.TrainingRunning()) return -1;
  module.SetTrainingRunning(true);
  const int result = RunGuarded(
      [&] {
        RunTraining(*form, hostValue1, hostValue2);
        return 0;
      },
      [&](const std::string& text) {
        ShowMessageBox(MsgKind::Plain, text);
        form->Close();
      });
  module.SetTrainingRunning(false);
  if (module.TeardownPending()) FinalizeScriptForms();
  return result;
}

void FinalizeScriptForms() {
  CModuleState& module = Module();
  if (module.TrainingRunning()) {
    // Called from the results callback or from a host event during the training: the screen is still in use.
    module.SetTeardownPending(true);
    if (TOrlantaMainForm* form = module.MainForm()) form->Close();
    return;
  }
  module.SetTeardownPending(false);
  module.DestroyForms();
}

}  // extern "C"
