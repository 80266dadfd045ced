#include "host/ImageSource.h"

#include "hostapi/ExportRecord.h"

namespace vantor::host {

size_t ImageInfo::RowBytes(int planeCount) const {
  if (mode == kModeBitmap) return (static_cast<size_t>(width) + 7) / 8;
  return static_cast<size_t>(width) * static_cast<size_t>(planeCount) *
         static_cast<size_t>(bytesPerSample);
}

void ImageSource::ReadRows(int top, int bottom, int loPlane, int hiPlane, uint8_t* dest,
                           size_t rowBytes) {
  if (top < 0 || bottom > info_.height || top >= bottom)
    Fail("rows " + std::to_string(top) + " to " + std::to_string(bottom) +
         " are outside the image's " + std::to_string(info_.height) + " rows");
  if (loPlane < 0 || hiPlane >= info_.planes || loPlane > hiPlane)
    Fail("planes " + std::to_string(loPlane) + " to " + std::to_string(hiPlane) +
         " are outside the image's " + std::to_string(info_.planes) + " planes");
  for (int row = top; row < bottom; ++row) ReadRow(row, loPlane, hiPlane, dest + (row - top) * rowBytes);
}

void ImageSource::Fail(const std::string& problem) const { throw ImageError(path_ + ": " + problem); }

}  // namespace vantor::host
