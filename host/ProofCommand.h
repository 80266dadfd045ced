// `vantorprint proof IMAGE [options] --png PROOF.png [--dpi N] [--timeout SECONDS]`: the plug-in
// builds the job the same options would print and has Ghostscript render it; the sheet is
// written as a PNG. The dialog is cancelled afterwards, so nothing is printed and the settings
// are not saved.
#pragma once
#include "host/CommandLine.h"
#include "host/PluginModule.h"

namespace vantor::host {

constexpr int kMinProofDpi = 10, kMaxProofDpi = 1200, kDefaultProofDpi = 100;
constexpr int kDefaultProofTimeout = 120, kMaxProofTimeout = 3600;  // seconds

// Returns the exit status: 0 when the proof was written; messages go to standard error.
int RunProof(const PrintRequest& request, const PluginModule& plugin);

}  // namespace vantor::host
