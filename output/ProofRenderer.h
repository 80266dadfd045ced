// The soft proof: a finished print job rendered by Ghostscript as the printer would lay it out.
// Ghostscript runs as a separate program (never linked in), with -dSAFER, on the job file in
// the proof's own temporary folder, within a time bound; the printers' resident procedure sets
// and the page-device keys Ghostscript lacks come from the stand-in prologue shipped with the
// module (raw-data resource "PSPROOF"), which also shades the sheet's unprintable margins.
#pragma once
#include <functional>
#include <string>

namespace vantor {

struct ProofRenderRequest {
  std::string folder;       // a private folder the renderer may write into
  std::string jobPath;      // the complete job, inside `folder`
  int dpi = 100;
  unsigned timeoutSeconds = 120;
  std::string productName;  // what the job's product test sees (the chosen model's name)
  std::string prologue;     // the stand-in prologue; empty: the shipped one
  std::function<bool()> cancelled;  // polled while Ghostscript runs (the host's abort check)
};

struct ProofRendering {
  bool ok = false;
  std::string message;  // why there is no proof, in the user's terms
  std::string pngPath;  // the rendered sheet (inside the request's folder)
  int width = 0, height = 0;
};

// Allowed proof resolutions (dots per inch).
constexpr int kMinProofDpi = 10, kMaxProofDpi = 1200;
constexpr int kDefaultProofDpi = 100;
constexpr unsigned kDefaultProofTimeoutSeconds = 120;

// The Ghostscript program on the search path; empty when it is not installed.
std::string FindGhostscript();
// The message shown when the `gs` program is not installed.
std::string GhostscriptMissingMessage();

ProofRendering RenderProof(const ProofRenderRequest& request);

// The sheet's pixel size in a PNG file's header; false when `bytes` is no PNG.
bool ReadPngSize(const std::string& bytes, int& width, int& height);

}  // namespace vantor
