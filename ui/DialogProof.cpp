#include "ui/DialogProof.h"

#include "framework/UiServices.h"
#include "output/ProofRenderer.h"
#include "platform/Platform.h"
#include "ui/PrintOptionsDlg.h"

namespace vantor {

DialogProof::DialogProof(DialogHost& host, const PrintSettings& settings, std::string modelName)
    : host_(host), settings_(settings), modelName_(std::move(modelName)) {}

DialogProof::~DialogProof() { platform::RemoveFolder(folder_); }

ProofSheet DialogProof::Render(const ProofOptions& options) {
  ProofSheet sheet;
  // Each rendering starts from a new folder: nothing of an earlier one is reused.
  platform::RemoveFolder(folder_);
  std::string error;
  folder_ = platform::MakeTemporaryFolder("vantorprint-proof", &error);
  if (folder_.empty()) {
    sheet.message = "The proof could not be prepared (" + error + ").";
    return sheet;
  }
  // Without Ghostscript, or at a resolution it is not asked for, there is no point in reading
  // the whole image first.
  if (FindGhostscript().empty()) {
    sheet.message = GhostscriptMissingMessage();
    return sheet;
  }
  if (options.dpi < kMinProofDpi || options.dpi > kMaxProofDpi) {
    sheet.message = "The proof resolution must be " + std::to_string(kMinProofDpi) + " to " +
                    std::to_string(kMaxProofDpi) + " dpi.";
    return sheet;
  }
  const std::string job = platform::JoinPath(folder_, "job.ps");
  if (!host_.WriteProofJob(settings_, job, error)) {
    sheet.message = error;
    return sheet;
  }

  ProofRenderRequest request;
  request.folder = folder_;
  request.jobPath = job;
  request.dpi = options.dpi;
  request.timeoutSeconds = options.timeoutSeconds;
  request.productName = modelName_;
  // The host's abort check (Ctrl-C on the command line) also stops Ghostscript.
  if (const ExportRecord* record = host_.Record(); record && record->abortProc) {
    const VAbortProc abort = record->abortProc;
    request.cancelled = [abort] { return abort() != 0; };
  }
  const ProofRendering rendering = RenderProof(request);
  sheet.ok = rendering.ok;
  sheet.message = rendering.message;
  sheet.pngPath = rendering.pngPath;
  sheet.width = rendering.width;
  sheet.height = rendering.height;
  return sheet;
}

void CPrintOptionsDlg::OnProof() {
  if (!AcceptValues()) return;
  DialogProof proof(m_host, GetPrintSettings(), m_settings.modelName);
  Ui().ShowProof(proof);
}

}  // namespace vantor
