// The module's forms against the host application's lifetime: ended with it, and nothing of it left behind in Qt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>

#include "ModuleHost.h"

namespace {

int argc = 1;
char name[] = "e2e_application_lifetime";
char* argv[] = {name, nullptr};

// The module's log goes to a folder of the test's own.
class ApplicationLifetime : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(appData_.isValid());
    qputenv("APPDATA", appData_.path().toLocal8Bit());
  }
  QTemporaryDir appData_;
};

#ifndef ORLANTA_KEEP_MODULE_LOADED
// Only a build that unloads the module can ask whether it is gone.
bool MappedInThisProcess(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(path) != std::string::npos) return true;
  return false;
}
#endif

}  // namespace

// A host that ends its application without FinalizeScriptForms: the forms go with the application, like any form
// the application owns, and a late FinalizeScriptForms finds nothing left to do.
TEST_F(ApplicationLifetime, FormsEndWithTheApplication) {
  auto application = std::make_unique<QApplication>(argc, argv);
  QFile::remove(e2e::ContainerBesideUs());
  e2e::LoadedModule module;
  ASSERT_EQ(module.Load(ORLANTA_MODULE_PATH), "");
  EXPECT_EQ(module->InitializeScriptForms(application.get(), QGuiApplication::primaryScreen()), -1);
  QPointer<QWidget> propForm = module->GetPropFormAddress();
  QPointer<QWidget> exerForm = module->GetExerFormAddress();
  ASSERT_TRUE(propForm && exerForm);
  application.reset();
  EXPECT_TRUE(propForm.isNull());
  EXPECT_TRUE(exerForm.isNull());
  EXPECT_EQ(module->GetExerFormAddress(), nullptr);
  module->FinalizeScriptForms();
}

// Unloading gives back what was adopted and leaves no routine behind that the application would call at its end.
TEST_F(ApplicationLifetime, UnloadedModuleLeavesTheApplicationClean) {
  auto application = std::make_unique<QApplication>(argc, argv);
  {
    e2e::LoadedModule module;
    ASSERT_EQ(module.Load(ORLANTA_MODULE_PATH), "");
    module->InitializeScriptForms(application.get(), QGuiApplication::primaryScreen());
    module->FinalizeScriptForms();
  }
#ifndef ORLANTA_KEEP_MODULE_LOADED
  EXPECT_FALSE(MappedInThisProcess(ORLANTA_MODULE_PATH)) << "the module could not be unloaded";
#endif
  application.reset();  // would call into the unloaded library if it had left its routine registered
}
