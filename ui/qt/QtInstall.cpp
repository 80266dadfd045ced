#include "ui/qt/QtInstall.h"

#include <QtWidgets/QApplication>
#include <cstdlib>
#include <memory>

#include "framework/ScriptedUi.h"
#include "ui/qt/QtUi.h"

namespace vantor {
namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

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

bool HasDisplay() { return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

bool InstallQtUiWhenInteractive() {
  ScriptedUi* scripted = CurrentScriptedUi();
  if (!scripted || scripted->HasScript()) return IsQtUiInstalled();
  if (!HasDisplay()) return false;
  EnsureApplication();
  SetUi(std::make_unique<QtUi>());
  return true;
}

}  // namespace vantor
