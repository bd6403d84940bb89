// Every module found beside the program, started and listed by group and name.
#pragma once

#include <QHash>
#include <memory>
#include <vector>

#include "CModuleLibrary.h"

class CModuleCatalog {
 public:
  enum class CStart { Now, Later };
  // Loads every lib*.so in the folder that exports GetScriptInfo and initialises it, at once or when it is first
  // needed (CModuleLibrary::InitializeLater). With an identity cache, a module whose file has not changed since it
  // was kept there is listed without loading it (CModuleLibrary::Known); the cache is brought up to date.
  void Discover(const QString& folder, QApplication* application, QScreen* screen, CStart start = CStart::Now,
                const QString& identityCache = {});
  // Whether some module's start is still kept for later; StartAll starts each such one.
  bool StartPending() const;
  void StartAll();
  // FinalizeScriptForms for every module, last listed first.
  void FinalizeAll();
  ~CModuleCatalog();

  // Sorted by Group, then DisplayName.
  const std::vector<std::unique_ptr<CModuleLibrary>>& Modules() const { return modules_; }
  CModuleLibrary* FindByCodeName(const QString& codeName) const;

  // CodeName → DisplayName of every module in the folder, read without starting them (no display needed).
  static QHash<QString, QString> DisplayNames(const QString& folder);

 private:
  std::vector<std::unique_ptr<CModuleLibrary>> modules_;
};
