// The desktop dialogs for an interactive run, when the module was built with them.
#pragma once

namespace vantor {

// Installs the Qt dialogs when the host asked for an interactive run (no dialog script) and a
// display is available; otherwise the dialogs stay headless. Cheap to call on every host call.
void UseDesktopDialogsWhenInteractive();

}  // namespace vantor
