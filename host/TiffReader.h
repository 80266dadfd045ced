// TIFF files through libtiff, read by strip or by tile on demand (one strip or one row of tiles
// kept per plane), never whole.
#pragma once
#include <memory>
#include <string>

#include "host/ImageSource.h"

namespace vantor::host {

std::unique_ptr<ImageSource> OpenTiff(const std::string& path);

}  // namespace vantor::host
