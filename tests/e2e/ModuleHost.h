// The test host's side of the module: the library loaded with dlopen, its functions, a container beside us.
#pragma once

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ContainerBytes.h"
#include "TalveroModule.h"

namespace e2e {

// The eight functions and the optional ones, looked up by their plain names as a host looks them up.
struct ModuleFunctions {
  decltype(&::GetScriptInfo) GetScriptInfo = nullptr;
  decltype(&::InitializeScriptForms) InitializeScriptForms = nullptr;
  decltype(&::GetPropFormAddress) GetPropFormAddress = nullptr;
  decltype(&::GetPanelAddress) GetPanelAddress = nullptr;
  decltype(&::GetExerFormAddress) GetExerFormAddress = nullptr;
  decltype(&::SetCallbackFunction) SetCallbackFunction = nullptr;
  decltype(&::ShowExerForm) ShowExerForm = nullptr;
  decltype(&::FinalizeScriptForms) FinalizeScriptForms = nullptr;
  decltype(&::SetResourceFile) SetResourceFile = nullptr;  // optional: null when the module has no such export
  decltype(&::SetTaskCallbackFunction) SetTaskCallbackFunction = nullptr;  // optional as well
};

class LoadedModule {
 public:
  LoadedModule() = default;
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  ~LoadedModule() { Unload(); }

  // Empty on success, otherwise what went wrong.
  std::string Load(const char* path) {
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) return dlerror();
    std::string missing;
    Resolve("GetScriptInfo", f_.GetScriptInfo, missing);
    Resolve("InitializeScriptForms", f_.InitializeScriptForms, missing);
    Resolve("GetPropFormAddress", f_.GetPropFormAddress, missing);
    Resolve("GetPanelAddress", f_.GetPanelAddress, missing);
    Resolve("GetExerFormAddress", f_.GetExerFormAddress, missing);
    Resolve("SetCallbackFunction", f_.SetCallbackFunction, missing);
    Resolve("ShowExerForm", f_.ShowExerForm, missing);
    Resolve("FinalizeScriptForms", f_.FinalizeScriptForms, missing);
    std::string optional;
    Resolve("SetResourceFile", f_.SetResourceFile, optional);
    Resolve("SetTaskCallbackFunction", f_.SetTaskCallbackFunction, optional);
    return missing.empty() ? std::string() : "missing exports:" + missing;
  }

  // The sanitizer build keeps the library loaded, so its leak report can still name the module's frames.
  void Unload() {
#ifndef ORLANTA_KEEP_MODULE_LOADED
    if (handle_) dlclose(handle_);
#endif
    handle_ = nullptr;
    f_ = {};
  }

  const ModuleFunctions* operator->() const { return &f_; }

 private:
  template <typename Function>
  void Resolve(const char* name, Function& into, std::string& missing) {
    into = reinterpret_cast<Function>(dlsym(handle_, name));
    if (!into) missing += std::string(" ") + name;
  }

  void* handle_ = nullptr;
  ModuleFunctions f_;
};

// A container of the stored files (Windows-1250 names).
inline std::string ContainerBytes(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<testbytes::StoredFile> stored;
  for (const auto& [name, bytes] : files) stored.push_back({name, bytes});
  return testbytes::ContainerBytes(stored);
}

// Where the module looks for its container: beside the running executable.
inline QString ContainerBesideUs() { return QCoreApplication::applicationDirPath() + "/vmx_Orlanta.dat"; }

inline bool WriteContainerBesideUs(const std::string& bytes) {
  QFile file(ContainerBesideUs());
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
         file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

}  // namespace e2e
