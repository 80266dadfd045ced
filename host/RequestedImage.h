// The image a print or a proof names on the command line, opened as the editor holds a
// document: the page and the orientation the command line chose.
#pragma once
#include <memory>

#include "host/CommandLine.h"
#include "host/ImageSource.h"

namespace vantor::host {

struct RequestedImage {
  std::unique_ptr<ImageSource> image;  // empty when the file could not be opened
  int exitStatus = 0;                  // then the status to end with; the reason was said
};

// Says on standard error why a file cannot be opened, and the image's notice (a page chosen
// among several) when it can. An --output or --png that is the image file itself is refused
// (a usage error) before anything is read or written.
RequestedImage OpenRequestedImage(const PrintRequest& request);

}  // namespace vantor::host
