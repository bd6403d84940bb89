// Every module found beside the program, started and listed by group and name.
#include "CModuleCatalog.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <algorithm>

namespace {

// The lib*.so files of the folder, by name; matched by hand, as QDir's wildcards would compile a regular expression
// (and map its library) at every start.
QStringList ModuleFiles(const QDir& dir) {
  QStringList files;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Readable, QDir::Name))
    if (name.startsWith(QLatin1String("lib"), Qt::CaseInsensitive) &&
        name.endsWith(QLatin1String(".so"), Qt::CaseInsensitive))
      files.append(name);
  return files;
}

}  // namespace

void CModuleCatalog::Discover(const QString& folder, QApplication* application, QScreen* screen, CStart start,
                              const QString& identityCache) {
  const QDir dir(folder);
  std::optional<CModuleIdentityCache> cache;
  if (!identityCache.isEmpty()) cache.emplace(identityCache);
  for (const QString& name : ModuleFiles(dir)) {
    const QString path = dir.absoluteFilePath(name);
    const QFileInfo file(path);
    std::unique_ptr<CModuleLibrary> module;
    if (cache)
      if (const std::optional<CModuleIdentity> known = cache->Find(file))
        module = CModuleLibrary::Known(path, *known, [identityCache, path] {
          CModuleIdentityCache now(identityCache);
          now.Forget(path);
          now.Save();
        });
    if (!module) module = CModuleLibrary::Load(path);
    if (!module) continue;
    // Only a module that loaded whole is kept: an incomplete one is read at every start, with its reason.
    if (cache && module->IsComplete()) cache->Keep(file, module->Identity());
    if (start == CStart::Now)
      module->Initialize(application, screen);
    else
      module->InitializeLater(application, screen);
    modules_.push_back(std::move(module));
  }
  if (cache) cache->Save();
  std::stable_sort(modules_.begin(), modules_.end(), [](const auto& a, const auto& b) {
    const int byGroup = QString::localeAwareCompare(a->Group(), b->Group());
    return byGroup != 0 ? byGroup < 0 : QString::localeAwareCompare(a->DisplayName(), b->DisplayName()) < 0;
  });
}

bool CModuleCatalog::StartPending() const {
  return std::any_of(modules_.begin(), modules_.end(), [](const auto& module) { return module->StartPending(); });
}

void CModuleCatalog::StartAll() {
  for (const auto& module : modules_) module->Start();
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
  for (const QString& name : ModuleFiles(dir))
    if (const std::unique_ptr<CModuleLibrary> module = CModuleLibrary::Load(dir.absoluteFilePath(name)))
      names.insert(module->CodeName(), module->DisplayName());
  return names;
}
