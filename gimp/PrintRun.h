// One run of plug-in-vantorprint: the image handed to the plug-in module through the same
// export session `vantorprint` uses, and the outcome as a GIMP status.
#pragma once
#include <libgimp/gimp.h>

#include <string>

#include "gimp/ProcedureArguments.h"
#include "host/ExportSession.h"

namespace vantor::gimp {

struct RunResult {
  GimpPDBStatusType status = GIMP_PDB_SUCCESS;
  std::string error;  // for the caller of a failed call; the user has been told already
};

// `arguments` null: interactive, the plug-in shows its own dialog. Every message reaches the
// user through gimp_message (or the plug-in's own message boxes in interactive runs).
RunResult RunPrint(gint32 image, const PrintArguments* arguments);

// What the end of an export means for GIMP. `interactive`: the user saw the plug-in's dialogs
// and messages; `messageShown`: the plug-in told a headless user something.
GimpPDBStatusType StatusFor(const host::JobOutcome& outcome, bool interactive, bool messageShown);

}  // namespace vantor::gimp
