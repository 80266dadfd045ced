#include "host/ProofCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "host/DialogScript.h"
#include "host/ExitStatus.h"
#include "host/ExportSession.h"
#include "host/ImageFile.h"
#include "host/JobStatus.h"
#include "host/ProgressBar.h"
#include "host/RequestedImage.h"
#include "host/SheetDelivery.h"

namespace vantor::host {
namespace {

namespace fs = std::filesystem;

void Say(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "vantorprint: %s\n", message.c_str());
}

// A private folder for the plug-in's sheet, removed with everything in it. A name that exists
// already (a file, a link, another run's folder) is never reused.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    const fs::path base = fs::temp_directory_path();
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const fs::path candidate = base / ("vantorprint-sheet-" + std::to_string(random()) + std::to_string(random()));
      std::error_code error;
      if (fs::create_directory(candidate, error)) path_ = candidate;
    }
    if (path_.empty()) throw std::runtime_error("cannot create a temporary folder in " + base.string());
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace, ignored);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

int RunProof(const PrintRequest& request, const PluginModule& plugin) {
  // The image as print opens it (the same page, the same orientation).
  RequestedImage opened = OpenRequestedImage(request);
  if (!opened.image) return opened.exitStatus;
  std::unique_ptr<ImageSource> image = std::move(opened.image);

  // The plug-in writes the sheet into a folder of ours; only a finished sheet reaches the
  // user's path.
  const TemporaryFolder folder;
  const fs::path sheet = folder.Path() / "sheet.png";
  ProgressBar progress(ProgressBar::StandardErrorIsTerminal());
  const std::string document = fs::path(request.image).filename().string();
  ExportSession session(plugin, *image, document, &progress, nullptr);
  const int dpi = request.proofDpi.value_or(kDefaultProofDpi);
  const int timeout = request.proofTimeout.value_or(kDefaultProofTimeout);
  const JobOutcome outcome = session.Run(ProofScript(request, dpi, timeout, sheet.string()));

  // Failures of the image or the host come first; the plug-in has shown its own.
  if (outcome.badModeAtPrepare || outcome.result == kResultMemFull || !outcome.hostError.empty()) {
    const JobReport report = ReportJob(outcome, request.image, image->Info().mode, false);
    Say(report.message);
    return report.status;
  }
  std::error_code e;
  if (!fs::is_regular_file(sheet, e)) {
    if (outcome.result != 0 && outcome.result != kResultCancelled)
      Say("the plug-in stopped with error " + std::to_string(outcome.result) + "; no proof was made");
    return kExitFailed;
  }
  std::string error;
  if (!DeliverFile(sheet, *request.proofPng, error)) {
    Say(error);
    return kExitFailed;
  }
  return kExitPrinted;
}

}  // namespace vantor::host
