// Switching the plug-in to the desktop dialogs. Free of Qt, so the plug-in can call it.
#pragma once

namespace vantor {

// True when a window system can be reached: QT_QPA_PLATFORM is set, or DISPLAY or
// WAYLAND_DISPLAY is.
bool HasDisplay();

// When the host asked for an interactive run (the scripted view is installed without a script)
// and a display is available, makes the QApplication if the host has none and installs QtUi.
// Returns true when QtUi is installed afterwards.
bool InstallQtUiWhenInteractive();

}  // namespace vantor
