// The plug-in's switch to the desktop dialogs on Windows: the Win32 view. A Windows session
// always has its desktop, so an interactive run always has its dialogs.
#include "plugin/QtHook.h"
#include "ui/win32/Win32Ui.h"

namespace vantor {

bool UseDesktopDialogsWhenInteractive() {
  try {
    InstallWin32UiWhenWanted();
  } catch (...) {
    // Without the windows the run goes on through the scripted view.
  }
  return true;
}

bool LastRunHadNoDisplay() { return false; }

}  // namespace vantor
