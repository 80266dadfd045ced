// PNG files through libpng, decoded row by row in file order through the handle the file was
// opened with. A request for an earlier row than the decoder has passed rewinds the file and
// restarts it (the host's window of decoded rows keeps a job from doing that). Transparent
// pixels are composited on white.
#pragma once
#include <memory>
#include <string>

#include "host/ImageFile.h"

namespace vantor::host {

std::unique_ptr<ImageSource> OpenPng(const std::string& path, FileHandle file);

}  // namespace vantor::host
