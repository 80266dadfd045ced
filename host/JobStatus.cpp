/*
 * Maps a finished job to an exit status and message; the first test that matches decides, so their
 * order ranks the causes when several hold at once.
 */
#include "host/JobStatus.h"

#include "host/ExitStatus.h"
#include "host/ImageFile.h"

namespace vantor::host {

JobReport ReportJob(const JobOutcome& outcome, const std::string& imagePath, int mode, bool interrupted) {
  if (outcome.badModeAtPrepare)
    return {kExitBadMode, imagePath + ": the plug-in cannot print " + ModeName(mode) + " images"};
  if (outcome.result == kResultMemFull) return {kExitNoMemory, "not enough memory to print " + imagePath};
  if (!outcome.hostError.empty()) return {kExitFailed, outcome.hostError};
  // Tested before the cancelled result, which would otherwise end the job with an empty message.
  if (interrupted) return {kExitFailed, "printing was cancelled"};
  // Cancelled or failed, and the plug-in has already shown why.
  if (outcome.result == kResultCancelled) return {kExitFailed, ""};
  if (outcome.result != 0) return {kExitFailed, "the plug-in stopped with error " + std::to_string(outcome.result)};
  // A result of 0 alone does not prove printing: rows must also have been requested and the job
  // completed.
  if (!outcome.rowsRequested)
    return {kExitFailed, "nothing was printed (the dialog was cancelled or the output could not be opened)"};
  if (!outcome.completed) return {kExitFailed, "the job ended before the whole image was printed"};
  return {kExitPrinted, ""};
}

}  // namespace vantor::host
