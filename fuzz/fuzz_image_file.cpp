// Image files handed to the host (TIFF, PNG, JPEG, chosen by their first bytes): opened, then
// every row of every plane read in bands, as the print job reads them. Bad files must end in
// an ImageError; a size that would need huge memory is not read row by row here.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "host/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantor::host;
  const std::string path = vantor::fuzz::WriteScratchFile("image", vantor::fuzz::AsText(data, size));
  try {
    auto image = OpenImage(path);
    const ImageInfo& info = image->Info();
    (void)ModeName(info.mode);
    if (info.width <= 0 || info.height <= 0) return 0;
    const size_t rowBytes = info.RowBytes(info.planes);
    // Only the rows of a small image are read: the point is our handling of the decoders.
    if (rowBytes > (1u << 20) || static_cast<uint64_t>(info.height) * rowBytes > (64u << 20)) return 0;
    const int band = 16;
    std::vector<uint8_t> rows(rowBytes * band);
    for (int top = 0; top < info.height; top += band) {
      const int bottom = top + band < info.height ? top + band : info.height;
      image->ReadRows(top, bottom, 0, info.planes - 1, rows.data(), rowBytes);
    }
    // One plane at a time, last rows first: the readers restart their decoders.
    if (info.planes > 1) {
      std::vector<uint8_t> one(info.RowBytes(1) * band);
      image->ReadRows(info.height - 1, info.height, info.planes - 1, info.planes - 1, one.data(), info.RowBytes(1));
      image->ReadRows(0, 1, 0, 0, one.data(), info.RowBytes(1));
    }
  } catch (const ImageError&) {
  }
  return 0;
}
