#include "plugin/QtHook.h"

#if VANTOR_WITH_QT
#include "ui/qt/QtInstall.h"
#endif

namespace vantor {

void UseDesktopDialogsWhenInteractive() {
#if VANTOR_WITH_QT
  try {
    InstallQtUiWhenInteractive();
  } catch (...) {
    // Without the desktop dialogs the run goes on headless.
  }
#endif
}

}  // namespace vantor
