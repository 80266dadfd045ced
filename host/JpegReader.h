// JPEG files through libjpeg, decoded scanline by scanline in file order through the handle
// the file was opened with. A request for an earlier row than the decoder has passed rewinds
// the file and restarts it (the host's window of decoded rows keeps a job from doing that).
// A progressive file holds every coefficient while it decodes: one that would need more than
// the host allows is refused before decoding.
#pragma once
#include <memory>
#include <string>

#include "host/ImageFile.h"

namespace vantor::host {

std::unique_ptr<ImageSource> OpenJpeg(const std::string& path, FileHandle file, const ImageOptions& options);

}  // namespace vantor::host
