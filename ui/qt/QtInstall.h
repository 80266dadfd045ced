// The entry of the desktop dialogs module: the plug-in loads the module only when a dialog is to
// be shown and calls this once it knows a display can be reached.
#pragma once
#include "framework/Export.h"

// Makes the QApplication when the host has none and installs the Qt view of the dialogs;
// nonzero when the Qt view is installed afterwards.
extern "C" VNTR_EXPORT int VantorInstallQtUi();
