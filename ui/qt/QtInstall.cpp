#include "ui/qt/QtInstall.h"

#include <QtWidgets/QApplication>
#include <cstdlib>
#include <memory>

#include "framework/ScriptedUi.h"
#include "platform/Platform.h"
#include "ui/qt/QtUi.h"

namespace vantor {
namespace {

// The application object the plug-in makes when its host runs without Qt. It lives until the
// process ends: a host may call the plug-in again, and Qt keeps state for it that outlives any
// single call.
void EnsureApplication() {
  if (QApplication::instance()) return;
  static int argc = 1;
  static char name[] = "VantorPrint";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

bool IsQtUiInstalled() { return dynamic_cast<QtUi*>(&Ui()) != nullptr; }

}  // namespace

bool HasDisplay(std::string* reason) { return platform::CanReachDisplay(reason); }

bool InstallQtUiWhenInteractive(std::string* reason) {
  ScriptedUi* scripted = CurrentScriptedUi();
  if (!scripted || scripted->HasScript()) return IsQtUiInstalled();
  // Qt ends the process when its platform cannot connect: try the display first.
  if (!QApplication::instance() && !HasDisplay(reason)) return false;
  EnsureApplication();
  SetUi(std::make_unique<QtUi>());
  return true;
}

}  // namespace vantor
