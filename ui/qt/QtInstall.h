// Switching the plug-in to the desktop dialogs. Free of Qt, so the plug-in can call it.
#pragma once
#include <string>

namespace vantor {

// True when a window system can be reached (see platform::CanReachDisplay); otherwise `reason`
// says what is missing.
bool HasDisplay(std::string* reason = nullptr);

// When the host asked for an interactive run (the scripted view is installed without a script)
// and a display can be reached, makes the QApplication if the host has none and installs QtUi.
// Returns true when QtUi is installed afterwards. Nothing of Qt's is started otherwise, so a
// headless run never depends on the display.
bool InstallQtUiWhenInteractive(std::string* reason = nullptr);

}  // namespace vantor
