// A picture turned upright as its orientation tag (TIFF Orientation, EXIF Orientation) says.
// Turning needs rows in another order than the file gives them, so the stored picture is
// decoded once, in file order, into an unnamed temporary file laid out for the turn (column
// strips for the quarter turns), and the upright rows are read back from it: memory stays a
// strip of a few megabytes whatever the image's size.
#pragma once
#include <memory>

#include "host/ImageSource.h"

namespace vantor::host {

// Orientation values 1-8 as TIFF and EXIF number them (1: rows top to bottom, columns left to
// right, as stored). 1, an unknown value or a Bitmap image returns `image` itself.
std::unique_ptr<ImageSource> OrientImage(std::unique_ptr<ImageSource> image, int orientation);

}  // namespace vantor::host
