// Renders a saved job with Ghostscript, after the preamble of printer stand-ins.
#pragma once

#include <string>
#include <vector>

#include "tools/printer-sim/SimConfig.h"

namespace vantor::printersim {

struct RenderResult {
  std::vector<std::string> pages;  // the page images written, in page order
  std::string error;               // empty when Ghostscript succeeded
};

// The preamble files of a folder: its *.ps files in name order.
std::vector<std::string> PreambleFiles(const std::string& folder);

// Runs the preamble and the job in one Ghostscript pass; the pages go beside the job as
// <job>-<page>.png and Ghostscript's messages to <job>.gs.log.
RenderResult RenderJob(const std::string& jobPath, const SimConfig& config);

}  // namespace vantor::printersim
