// PNG files through libpng, decoded row by row in file order. A request for an earlier row
// restarts the decoder (the job re-reads each band once per plane); only one row is held.
#pragma once
#include <memory>
#include <string>

#include "host/ImageSource.h"

namespace vantor::host {

std::unique_ptr<ImageSource> OpenPng(const std::string& path);

}  // namespace vantor::host
