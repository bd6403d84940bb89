// One exercise module loaded at run time through its eight exported functions.
#include "CModuleLibrary.h"

#include <QFileInfo>

#include "Cp1250Text.h"

namespace {

// Binds a module's exported functions and guards its life from loading to unloading. Load opens
// the file at once and asks it for its identity, while Known takes the identity from the caller
// and leaves the file until Initialize. Calls that need the forms go through Start first, which
// carries out a start kept by InitializeLater. A non-empty reason_ bars any further attempt to
// initialise.
QString IncompleteReason(const QString& path) {
  return "Plik " + path + " nie jest pełnym modułem ćwiczeń (brakuje w nim funkcji). Zainstaluj program ponownie.";
}

// Stores null when the symbol is missing, so an optional function can later be tested by its
// pointer.
template <typename Function>
bool Resolve(QLibrary& library, const char* name, Function& into) {
  into = reinterpret_cast<Function>(library.resolve(name));
  return into != nullptr;
}

}  // namespace

CModuleLibrary::CModuleLibrary(const QString& path) : library_(path) {}

std::unique_ptr<CModuleLibrary> CModuleLibrary::Load(const QString& path) {
  std::unique_ptr<CModuleLibrary> module(new CModuleLibrary(path));
  if (!module->library_.load() || !Resolve(module->library_, "GetScriptInfo", module->getScriptInfo_)) return nullptr;
  SCRIPT_INIT info{};
  module->getScriptInfo_(&info);
  module->group_ = FromCp1250Field(info.Group, sizeof info.Group);
  module->displayName_ = FromCp1250Field(info.DisplayName, sizeof info.DisplayName);
  module->codeName_ = FromCp1250Field(info.CodeName, sizeof info.CodeName);
  if (module->displayName_.isEmpty()) module->displayName_ = QFileInfo(path).fileName();
  module->loaded_ = true;
  // An incomplete module is still returned, with its identity; the reason makes Initialize turn
  // back before it calls a null pointer.
  if (!module->ResolveAll()) module->reason_ = IncompleteReason(path);
  return module;
}

std::unique_ptr<CModuleLibrary> CModuleLibrary::Known(const QString& path, const CModuleIdentity& identity,
                                                      std::function<void()> loadFailed) {
  std::unique_ptr<CModuleLibrary> module(new CModuleLibrary(path));
  module->loadFailed_ = std::move(loadFailed);
  module->group_ = identity.group;
  module->displayName_ = identity.displayName;
  module->codeName_ = identity.codeName;
  return module;
}

// The reason a Known module cannot start for, or none when it is loaded and complete.
QString CModuleLibrary::LoadKnown() {
  // Set even if loading fails below: the reason returned then ends all attempts.
  loaded_ = true;
  const QString path = library_.fileName();
  if (!library_.load())
    return "Nie udało się wczytać modułu ćwiczeń " + path + " (" + library_.errorString() +
           "). Zainstaluj program ponownie.";
  if (!Resolve(library_, "GetScriptInfo", getScriptInfo_) || !ResolveAll()) return IncompleteReason(path);
  return {};
}

bool CModuleLibrary::ResolveAll() {
  // Stops at the first missing function. The comma expression at the end yields true whatever the
  // lookup gives, so a module without SetTaskCallbackFunction still counts as complete.
  return Resolve(library_, "InitializeScriptForms", initializeScriptForms_) &&
         Resolve(library_, "GetPropFormAddress", getPropFormAddress_) &&
         Resolve(library_, "GetPanelAddress", getPanelAddress_) &&
         Resolve(library_, "GetExerFormAddress", getExerFormAddress_) &&
         Resolve(library_, "SetCallbackFunction", setCallbackFunction_) &&
         Resolve(library_, "ShowExerForm", showExerForm_) &&
         Resolve(library_, "FinalizeScriptForms", finalizeScriptForms_) &&
         (Resolve(library_, "SetTaskCallbackFunction", setTaskCallbackFunction_), true);
}

CModuleLibrary::~CModuleLibrary() {
  // Must come before unload, since finalizeScriptForms_ points into the library's code.
  Finalize();
  library_.unload();
}

void CModuleLibrary::Initialize(QApplication* application, QScreen* screen) {
  // Cleared first, so the Start inside Panel below finds nothing pending.
  startPending_ = false;
  if (initialized_ || !reason_.isEmpty()) return;
  if (!loaded_ && !(reason_ = LoadKnown()).isEmpty()) {
    if (loadFailed_) loadFailed_();
    return;
  }
  // Set before the outcome is known: Panel needs it to read the defaults, and a module whose start
  // failed is still finalised. Zero from the module means success.
  initialized_ = true;
  available_ = initializeScriptForms_(application, screen) == 0;
  if (available_)
    defaults_ = ReadPanelValues(Panel());
  else
    reason_ = ReasonForFailedStart();
}

void CModuleLibrary::InitializeLater(QApplication* application, QScreen* screen) {
  if (initialized_ || !reason_.isEmpty()) return;
  // Both pointers are kept as they are and must stay valid until the start takes place.
  application_ = application;
  screen_ = screen;
  startPending_ = true;
}

// A start kept for later is not seen from outside: whatever needs the forms has them started first.
void CModuleLibrary::Start() const {
  if (startPending_) const_cast<CModuleLibrary*>(this)->Initialize(application_, screen_);
}

void CModuleLibrary::Finalize() {
  // Drops a start still pending, so a module nobody asked for is not started while closing down.
  startPending_ = false;
  if (!initialized_) return;
  initialized_ = false;
  available_ = false;
  finalizeScriptForms_();
}

QString CModuleLibrary::ContainerPath() const {
  const QFileInfo file(library_.fileName());
  // Only the last suffix goes: "libabc.1.so" gives "libabc.1", and so "abc.1.dat" in the same
  // folder.
  QString stem = file.completeBaseName();
  if (stem.startsWith(QLatin1String("lib"))) stem = stem.mid(3);
  return file.absolutePath() + "/" + stem + ".dat";
}

// The module cannot tell why it failed; its container is the one thing a therapist can check and replace.
QString CModuleLibrary::ReasonForFailedStart() const {
  const QString container = ContainerPath();
  const QFileInfo file(container);
  // Existence is checked first, as a missing file is not readable either; damage is what remains
  // when both checks pass.
  if (!file.exists())
    return "Brak pliku z materiałem ćwiczenia: " + container +
           ". Skopiuj ten plik do folderu programu albo zainstaluj program ponownie.";
  if (!file.isReadable()) return "Brak uprawnień do odczytu pliku z materiałem ćwiczenia: " + container + ".";
  return "Nie udało się odczytać materiału z pliku " + container +
         " (plik jest uszkodzony lub niepełny). Zastąp go poprawną kopią albo zainstaluj program ponownie.";
}

QWidget* CModuleLibrary::PropForm() const {
  Start();
  // Asks for initialized_, not available_, so the form can be had even after a failed start; null
  // before a start and after Finalize.
  return initialized_ ? getPropFormAddress_() : nullptr;
}

QWidget* CModuleLibrary::Panel() const {
  Start();
  return initialized_ ? getPanelAddress_() : nullptr;
}

int CModuleLibrary::SetCallback(TrainingCallback callback) {
  Start();
  return initialized_ ? setCallbackFunction_(callback) : -1;
}

bool CModuleLibrary::SetTaskCallback(TaskCallback callback) {
  Start();
  if (!initialized_ || !setTaskCallbackFunction_) return false;
  setTaskCallbackFunction_(callback);
  return true;
}

int CModuleLibrary::ShowExerForm(std::int32_t hostValue1, std::int32_t hostValue2) {
  Start();
  // Stricter than the calls above: a module whose start failed gives -1 here, though its panel and
  // callbacks can still be reached.
  return available_ ? showExerForm_(hostValue1, hostValue2) : -1;
}
