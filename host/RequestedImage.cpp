#include "host/RequestedImage.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "host/ExitStatus.h"
#include "host/ImageFile.h"

namespace vantor::host {
namespace {

void Say(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "vantorprint: %s\n", message.c_str());
}

// True when writing `output` would replace the image file itself (the same file, through any
// link): the job or the proof written there would destroy the picture.
bool IsTheImage(const std::optional<std::string>& output, const std::string& image) {
  std::error_code error;
  return output && std::filesystem::equivalent(*output, image, error) && !error;
}

}  // namespace

RequestedImage OpenRequestedImage(const PrintRequest& request) {
  RequestedImage opened;
  for (const std::optional<std::string>& output : {request.output, request.proofPng}) {
    if (IsTheImage(output, request.image)) {
      Say(*output + " is the image itself: writing there would replace the picture; choose another file");
      opened.exitStatus = kExitUsage;
      return opened;
    }
  }
  try {
    ImageOptions options;
    options.page = request.page;
    options.autorotate = !request.noAutorotate;
    opened.image = OpenImage(request.image, options);
  } catch (const ImageMemoryError& e) {
    Say(e.what());
    opened.exitStatus = kExitNoMemory;
    return opened;
  } catch (const ImageError& e) {
    Say(e.what());
    opened.exitStatus = kExitFailed;
    return opened;
  }
  Say(opened.image->Notice());
  return opened;
}

}  // namespace vantor::host
