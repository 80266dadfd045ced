// TIFF files through libtiff and the handle the file was opened with, read by strip or by tile
// on demand (one strip or one row of tiles kept per plane), never whole: each strip or tile is
// decoded once when rows are asked for in increasing order. Alpha is composited on white; a
// file of several pages prints the page asked for (the first by default, with a notice).
#pragma once
#include <memory>
#include <string>

#include "host/ImageFile.h"

namespace vantor::host {

std::unique_ptr<ImageSource> OpenTiff(const std::string& path, FileHandle file, const ImageOptions& options);

}  // namespace vantor::host
