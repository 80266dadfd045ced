#include "ui/qt/QtInstall.h"

#include <QtWidgets/QApplication>
#include <memory>

#include "framework/UiServices.h"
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

}  // namespace
}  // namespace vantor

extern "C" int VantorInstallQtUi() {
  using namespace vantor;
  try {
    if (dynamic_cast<QtUi*>(&Ui())) return 1;
    EnsureApplication();
    SetUi(std::make_unique<QtUi>());
    return 1;
  } catch (...) {
    return 0;
  }
}
