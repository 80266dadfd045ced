// The plug-in's switch to the desktop dialogs on Windows: the Win32 view.
#include "plugin/QtHook.h"
#include "ui/win32/Win32Ui.h"

namespace vantor {

void UseDesktopDialogsWhenInteractive() {
  try {
    InstallWin32UiWhenWanted();
  } catch (...) {
    // Without the windows the run goes on headless.
  }
}

}  // namespace vantor
