// What the end of an export means for the user: the exit status and the message to show.
#pragma once
#include <string>

#include "host/ExportSession.h"

namespace vantor::host {

struct JobReport {
  int status = 0;
  std::string message;  // empty: nothing to add (printed, or the plug-in has told the user)
};

// `imagePath` and `mode` name the image in messages; `interrupted`: Ctrl-C was pressed.
JobReport ReportJob(const JobOutcome& outcome, const std::string& imagePath, int mode, bool interrupted);

}  // namespace vantor::host
