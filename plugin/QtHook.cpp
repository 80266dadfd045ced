#include "plugin/QtHook.h"

#include <string>

#include "framework/ScriptedUi.h"
#include "framework/UiServices.h"
#include "platform/Platform.h"

namespace vantor {
namespace {

bool gNoDisplay = false;

#if VANTOR_WITH_QT
// The desktop dialogs module beside the plug-in and its one entry: makes the QApplication when
// the host has none and installs the Qt view; nonzero when it did.
constexpr char kDesktopModule[] = "libVNTRQT.so";
constexpr char kInstallEntry[] = "VantorInstallQtUi";
using InstallQtUi = int (*)();

bool InstallDesktopDialogs(std::string& reason) {
  // Qt ends the process when its platform cannot connect: the display is tried first.
  if (!platform::CanReachDisplay(&reason)) return false;
  static void* module = nullptr;  // loaded once, kept to the end of the process as Qt needs
  if (!module) {
    std::string error;
    module = platform::LoadLibrary(platform::JoinPath(platform::ModuleDir(), kDesktopModule), &error);
    if (!module) {
      reason = "its desktop dialogs could not be loaded (" + error + ")";
      return false;
    }
  }
  auto install = reinterpret_cast<InstallQtUi>(platform::GetProcAddress(module, kInstallEntry));
  if (!install || !install()) {
    reason = "its desktop dialogs could not be started";
    return false;
  }
  return true;
}
#endif

}  // namespace

bool UseDesktopDialogsWhenInteractive() {
  gNoDisplay = false;
  ScriptedUi* scripted = CurrentScriptedUi();
  if (!scripted || scripted->HasScript()) return true;  // scripted, or the desktop view already
  std::string reason = "this copy of VantorPrint was built without its desktop dialogs";
#if VANTOR_WITH_QT
  try {
    if (InstallDesktopDialogs(reason)) return true;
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
