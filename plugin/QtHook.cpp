#include "plugin/QtHook.h"

#include <string>

#include "framework/ScriptedUi.h"
#include "framework/UiServices.h"

#if VANTOR_WITH_QT
#include "ui/qt/QtInstall.h"
#endif

namespace vantor {
namespace {

bool gNoDisplay = false;

}  // namespace

bool UseDesktopDialogsWhenInteractive() {
  gNoDisplay = false;
  ScriptedUi* scripted = CurrentScriptedUi();
  if (!scripted || scripted->HasScript()) return true;  // scripted, or the desktop view already
  std::string reason = "this copy of VantorPrint was built without its desktop dialogs";
#if VANTOR_WITH_QT
  try {
    if (InstallQtUiWhenInteractive(&reason)) return true;
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "the desktop dialogs could not be started";
  }
#endif
  gNoDisplay = true;
  ShowMessage("VantorPrint cannot show its dialog: " + reason +
                  ".\nSet DISPLAY to a running X server, or print without the dialog.",
              MessageIcon::Error);
  return false;
}

bool LastRunHadNoDisplay() { return gNoDisplay; }

}  // namespace vantor
