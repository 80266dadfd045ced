// Opens an image file of any format the host reads, chosen by the file's first bytes.
#pragma once
#include <memory>
#include <string>

#include "host/ImageSource.h"

namespace vantor::host {

// Throws ImageError naming the file and the problem (missing, unreadable, unknown format,
// unsupported layout).
std::unique_ptr<ImageSource> OpenImage(const std::string& path);

// The editor's name of an image mode, for messages ("RGB Color", "Duotone", ...).
std::string ModeName(int mode);

}  // namespace vantor::host
