#include "host/PrintCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "host/DialogScript.h"
#include "host/ExitStatus.h"
#include "host/ExportSession.h"
#include "host/ImageFile.h"
#include "host/Interrupt.h"
#include "host/JobStatus.h"
#include "host/PreviewRaster.h"
#include "host/ProgressBar.h"
#include "host/RequestedImage.h"

namespace vantor::host {
namespace {

void Say(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "vantorprint: %s\n", message.c_str());
}

}  // namespace

int RunPrint(const PrintRequest& request, const PluginModule& plugin) {
  // Open the image the way the editor holds a document.
  RequestedImage opened = OpenRequestedImage(request);
  if (!opened.image) return opened.exitStatus;
  std::unique_ptr<ImageSource> image = std::move(opened.image);

  // Run the export: headless with a script, or with the plug-in's own dialog.
  ProgressBar progress(ProgressBar::StandardErrorIsTerminal());
  PreviewRaster preview;
  const std::string document = std::filesystem::path(request.image).filename().string();
  ExportSession session(plugin, *image, document, &progress, request.previewPng ? &preview : nullptr);
  // Without --output the file channel writes IMAGE-NAME.ps in the working folder.
  PrintRequest job = request;
  std::error_code error;
  std::filesystem::file_time_type before{};
  if (!job.output) {
    const std::filesystem::path cwd = std::filesystem::current_path(error);
    job.defaultOutput = (cwd / std::filesystem::path(request.image).filename().replace_extension(".ps")).string();
    before = std::filesystem::last_write_time(*job.defaultOutput, error);
  }
  const JobOutcome outcome = session.Run(request.dialog ? std::string() : PrintScript(job));
  const int scriptOutcome = plugin.ScriptOutcome();

  // Keep the preview the dialog drew, if one was asked for.
  if (request.previewPng) {
    try {
      preview.WritePng(*request.previewPng);
    } catch (const std::exception& e) {
      Say(e.what());
    }
  }

  // The dialog refused a value (its message named the allowed range): a usage error headless.
  if (!request.dialog && scriptOutcome == kScriptValueRefused && !outcome.rowsRequested) {
    Say("nothing was printed: a value is out of range");
    return kExitUsage;
  }
  // The command named a model, port or option the dialog does not offer (the plug-in said which,
  // and what there is): a usage error.
  if (!request.dialog && scriptOutcome == kScriptUnknownChoice && !outcome.rowsRequested) return kExitUsage;
  // The dialog could not be shown (the plug-in said why).
  if (request.dialog && scriptOutcome == kScriptNoDisplay) return kExitFailed;
  const JobReport report = ReportJob(outcome, request.image, image->Info().mode, Interrupted());
  // A script stopped before the job started has already said why; the guess about a cancelled
  // dialog or an output that would not open would only muddle that.
  const bool scriptSaidWhy = !request.dialog && scriptOutcome == kScriptLineFailed && !outcome.rowsRequested &&
                             outcome.result == 0 && outcome.hostError.empty() && !outcome.badModeAtPrepare;
  if (!scriptSaidWhy) Say(report.message);
  if (report.status == kExitPrinted && job.defaultOutput && std::filesystem::exists(*job.defaultOutput, error) &&
      std::filesystem::last_write_time(*job.defaultOutput, error) != before)
    Say("wrote " + *job.defaultOutput);
  return report.status;
}

}  // namespace vantor::host
