#include "gimp/PrintRun.h"

#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <system_error>

#include "gimp/GimpImageSource.h"
#include "gimp/GimpProgress.h"
#include "host/CommandLine.h"
#include "host/DialogScript.h"
#include "host/Interrupt.h"
#include "host/JobStatus.h"
#include "host/PluginModule.h"
#include "host/StdoutCapture.h"

namespace vantor::gimp {
namespace {

constexpr int kStandardError = 2;

void Tell(const std::string& text) {
  if (!text.empty()) gimp_message(text.c_str());
}

// The plug-in's headless messages, one "Caption: text" per line, passed on as one message.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// GIMP shows the error a procedure returns through its message system, so it is not told twice.
RunResult Failed(GimpPDBStatusType status, const std::string& message) { return {status, message}; }

}  // namespace

GimpPDBStatusType StatusFor(const host::JobOutcome& outcome, bool interactive, bool messageShown) {
  if (outcome.completed && outcome.result == 0) return GIMP_PDB_SUCCESS;
  if (outcome.badModeAtPrepare || !outcome.hostError.empty() || outcome.result == kResultMemFull)
    return GIMP_PDB_EXECUTION_ERROR;
  if (outcome.result != 0 && outcome.result != kResultCancelled) return GIMP_PDB_EXECUTION_ERROR;
  // With its dialogs the user has seen every message and may have pressed Cancel.
  if (interactive) return GIMP_PDB_CANCEL;
  // A script cannot press Cancel: the print stopped because the plug-in refused a value or
  // failed, and said why. Silence means the script ended the dialog (no file for the save
  // dialog, an unanswered question).
  return messageShown ? GIMP_PDB_EXECUTION_ERROR : GIMP_PDB_CANCEL;
}

RunResult RunPrint(gint32 image, const PrintArguments* arguments) {
  const bool interactive = arguments == nullptr;
  const std::string document = DocumentName(image);

  // The settings become the automation script `vantorprint print` would hand over.
  std::string script;
  if (!interactive) {
    try {
      const host::Command command = host::ParseCommandLine(PrintCommandLine(*arguments, document));
      // A job written over the image's own file would replace the user's picture.
      const std::string file = ImageFilePath(image);
      std::error_code error;
      if (command.print.output && !file.empty() && std::filesystem::equivalent(*command.print.output, file, error))
        return Failed(GIMP_PDB_CALLING_ERROR, "VantorPrint: " + *command.print.output +
                                                  " is the image's own file: writing there would replace the "
                                                  "picture; choose another file");
      script = host::PrintScript(command.print);
    } catch (const host::UsageError& e) {
      return Failed(GIMP_PDB_CALLING_ERROR, std::string("VantorPrint: ") + e.what());
    }
  }

  try {
    // Ctrl-C at GIMP's terminal, SIGTERM or SIGHUP would otherwise end the process mid-file
    // (libgimp's handlers exit at once); as with vantorprint they only cancel the job.
    host::InstallInterruptFlag();
    // The plug-in module lies beside this program, as it lies beside vantorprint.
    const host::PluginModule plugin(host::DefaultPluginPath());
    const std::unique_ptr<GimpImageSource> source = GimpImageSource::Open(image, document);

    host::JobOutcome outcome;
    std::string messages;
    {
      GimpProgress progress;
      host::ExportSession session(plugin, *source, document, &progress, nullptr);
      if (interactive) {
        outcome = session.Run(script);
      } else {
        // Headless, the plug-in writes its messages to standard error; GIMP shows them.
        host::StdoutCapture capture(kStandardError);
        outcome = session.Run(script);
        messages = Trimmed(capture.Finish());
      }
    }
    // A cancelled print needs no message; GIMP's own procedures stay silent then, too.
    const GimpPDBStatusType status =
        host::Interrupted() ? GIMP_PDB_CANCEL : StatusFor(outcome, interactive, !messages.empty());
    if (status == GIMP_PDB_CANCEL) return {status, ""};
    if (status == GIMP_PDB_SUCCESS) {
      Tell(messages);  // what the plug-in noted on the way (a value it adjusted)
      return {status, ""};
    }
    // The plug-in's own words say most; the host's summary is for failures it did not explain.
    if (!messages.empty()) return Failed(status, messages);
    const host::JobReport report = host::ReportJob(outcome, document, source->Info().mode, false);
    return Failed(status, report.message.empty() ? "the print was not completed" : report.message);
  } catch (const host::ImageError& e) {
    return Failed(GIMP_PDB_EXECUTION_ERROR, e.what());
  } catch (const std::bad_alloc&) {
    return Failed(GIMP_PDB_EXECUTION_ERROR, "not enough memory to print " + document);
  } catch (const std::exception& e) {
    return Failed(GIMP_PDB_EXECUTION_ERROR, e.what());
  }
}

}  // namespace vantor::gimp
