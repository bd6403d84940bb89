// Every module found beside the program, started and listed by group and name.
#include "CModuleCatalog.h"

#include <QDir>
#include <algorithm>

// Loads the exercise modules of a folder, owns them in one sorted list and finds them by code
// name. Discover skips files that do not load as modules, initialises the others and sorts after
// adding them; the destructor finalises the whole list before it unloads the first library.
void CModuleCatalog::Discover(const QString& folder, QApplication* application, QScreen* screen) {
  const QDir dir(folder);
  for (const QString& name : dir.entryList({"lib*.so"}, QDir::Files | QDir::Readable, QDir::Name)) {
    std::unique_ptr<CModuleLibrary> module = CModuleLibrary::Load(dir.absoluteFilePath(name));
    if (!module) continue;
    module->Initialize(application, screen);
    modules_.push_back(std::move(module));
  }
  std::stable_sort(modules_.begin(), modules_.end(), [](const auto& a, const auto& b) {
    const int byGroup = QString::localeAwareCompare(a->Group(), b->Group());
    return byGroup != 0 ? byGroup < 0 : QString::localeAwareCompare(a->DisplayName(), b->DisplayName()) < 0;
  });
}

void CModuleCatalog::FinalizeAll() {
  for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) (*it)->Finalize();
}

CModuleCatalog::~CModuleCatalog() {
  // The Finalize in each module's own destructor then finds nothing left to do.
  FinalizeAll();
  while (!modules_.empty()) modules_.pop_back();
}

// Compares exactly and returns the first match or null; the catalog keeps ownership.
CModuleLibrary* CModuleCatalog::FindByCodeName(const QString& codeName) const {
  for (const auto& module : modules_)
    if (module->CodeName() == codeName) return module.get();
  return nullptr;
}

QHash<QString, QString> CModuleCatalog::DisplayNames(const QString& folder) {
  QHash<QString, QString> names;
  const QDir dir(folder);
  // Each module is unloaded again at the end of its pass. For a repeated code name the later
  // file's display name stays.
  for (const QString& name : dir.entryList({"lib*.so"}, QDir::Files | QDir::Readable, QDir::Name))
    if (const std::unique_ptr<CModuleLibrary> module = CModuleLibrary::Load(dir.absoluteFilePath(name)))
      names.insert(module->CodeName(), module->DisplayName());
  return names;
}
