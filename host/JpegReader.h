// JPEG files through libjpeg, decoded scanline by scanline in file order. A request for an
// earlier row restarts the decoder; only one row is held.
#pragma once
#include <memory>
#include <string>

#include "host/ImageSource.h"

namespace vantor::host {

std::unique_ptr<ImageSource> OpenJpeg(const std::string& path);

}  // namespace vantor::host
