// Shared set-up for the print job tests: a private configuration folder (the settings file),
// a headless user interface whose script answers the file channel's save dialog, and the
// job test application as the module's application object.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "framework/ScriptedUi.h"
#include "framework/UiServices.h"
#include "platform/Platform.h"
#include "plugin/PluginExports.h"
#include "tests/plugin/JobHost.h"
#include "tests/plugin/JobTestApp.h"
#include "tests/support/TestSupport.h"

namespace vantor::test {

class JobFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    configDir = MakeTempDir("plugin-config");
    setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
    outDir = MakeTempDir("plugin-out");
    auto ui = std::make_unique<ScriptedUi>();
    ui->SetEcho(false);
    scripted = ui.get();
    previousUi = SetUi(std::move(ui));
    app = std::make_unique<JobTestApp>();
    ASSERT_EQ(ModuleApp(), app.get()) << "another application object is the module's";
  }
  void TearDown() override {
    app.reset();
    SetUi(std::move(previousUi));
    unsetenv("XDG_CONFIG_HOME");
  }

  // The save dialog of the next job answers with `path`.
  void AnswerSaveDialog(const std::string& path) { scripted->SetScript("save-as " + path + "\n"); }
  std::string SettingsPath() const { return platform::ConfigFilePath(".ini"); }

  std::string configDir;
  std::string outDir;
  ScriptedUi* scripted = nullptr;
  std::unique_ptr<UiServices> previousUi;
  std::unique_ptr<JobTestApp> app;
};

}  // namespace vantor::test
