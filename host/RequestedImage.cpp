#include "host/RequestedImage.h"

#include <cstdio>
#include <string>

#include "host/ExitStatus.h"
#include "host/ImageFile.h"

namespace vantor::host {
namespace {

void Say(const std::string& message) {
  if (!message.empty()) std::fprintf(stderr, "vantorprint: %s\n", message.c_str());
}

}  // namespace

RequestedImage OpenRequestedImage(const PrintRequest& request) {
  RequestedImage opened;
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
