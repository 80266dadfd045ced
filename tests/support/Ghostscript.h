// Ghostscript as the printer in tests: renders a PostScript job and gives back its pages.
//
// The job runs after a preamble of stand-ins for what a Vantor printer has and Ghostscript
// lacks (tests/support/preamble/*.ps, concatenated in name order). The job itself is passed
// unchanged. Rendering uses -dSAFER -dBATCH -dNOPAUSE -dFIXEDRESOLUTION, so the job's own
// resolution request does not change the raster.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vantor::test {

enum class GsColor {
  Gray,  // 8-bit gray (pgmraw); Ghostscript 10.0 rounds some odd gray levels down by one here
  Rgb,   // 8-bit RGB (ppmraw)
  Cmyk,  // 8-bit CMYK (pamcmyk32): 0 is no ink
};

// One rendered page: `components` samples per pixel, rows from the top of the page.
struct GsPage {
  int width = 0;
  int height = 0;
  int components = 0;
  std::vector<uint8_t> samples;

  const uint8_t* Pixel(int x, int y) const {
    return samples.data() + (static_cast<size_t>(y) * width + x) * components;
  }
};

struct GsResult {
  bool ok = false;
  // Ghostscript's own output (PostScript errors and the operand stack), or why it could not run.
  std::string log;
  std::vector<GsPage> pages;
};

// Renders `job` at `dpi` dots per inch. `ok` is false when Ghostscript reports an error or
// produces no page; `log` then says why. `extraPreamble` runs after the preamble files, before
// the job: a test's own stand-ins (for example a printer's product name in userdict).
GsResult RenderWithGhostscript(const std::string& job, int dpi, GsColor color,
                               const std::string& extraPreamble = std::string());

// The box Ghostscript's bbox device finds marked on the first page (white counts as unmarked),
// as llx lly urx ury in whole points; empty when Ghostscript fails or finds no box.
std::vector<int> GhostscriptBoundingBox(const std::string& job, const std::string& extraPreamble = std::string());

// The preamble that runs before every job.
std::string GhostscriptPreamble();

}  // namespace vantor::test
