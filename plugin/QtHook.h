// The desktop dialogs for an interactive run, when the module was built with them.
#pragma once

namespace vantor {

// Before a host call that shows a dialog (About, Start): installs the Qt dialogs when the host
// asked for an interactive run (no dialog script) and a display can be reached. An interactive
// run that cannot show its dialogs says so and why; its dialogs then cancel at once. A scripted
// run never touches the toolkit. Returns false when an interactive run has no dialogs.
bool UseDesktopDialogsWhenInteractive();

// True when the last interactive call found no display (the host's DialogScriptOutcome).
bool LastRunHadNoDisplay();

}  // namespace vantor
