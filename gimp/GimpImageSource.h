// An open GIMP image as the export session reads it: the visible image, flattened, with alpha
// composited on white, in the mode, bit depth, resolution and colormap the image has. Rows come
// from the image's GEGL buffer a band of tiles at a time, so memory does not grow with height.
#pragma once
#include <libgimp/gimp.h>

#include <memory>
#include <string>
#include <vector>

#include "host/ImageSource.h"

namespace vantor::gimp {

class GimpImageSource : public host::ImageSource {
 public:
  // `documentName` names the image in messages. Throws host::ImageError when the image cannot
  // be printed (no layer to read, an unknown mode).
  static std::unique_ptr<GimpImageSource> Open(gint32 image, const std::string& documentName);
  ~GimpImageSource() override;
  GimpImageSource(const GimpImageSource&) = delete;
  GimpImageSource& operator=(const GimpImageSource&) = delete;

 protected:
  void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) override;

 private:
  struct Layout;
  GimpImageSource(const std::string& documentName, const host::ImageInfo& info, const Layout& layout);
  void LoadBand(int row);

  GeglBuffer* buffer_ = nullptr;
  const Babl* format_ = nullptr;  // samples as read: the delivered planes, then alpha if any
  int samplesRead_ = 1;           // per pixel, alpha included
  bool alpha_ = false;
  gint32 mergedCopy_ = -1;        // the temporary image holding the merged layers, if one was made
  int bandTop_ = -1;
  int bandRows_ = 0;
  std::vector<uint8_t> band_;
};

// The name the export record gives the image: its file's base name, or "Untitled".
std::string DocumentName(gint32 image);
// The file the image was opened from or saved to; empty for an image never saved.
std::string ImageFilePath(gint32 image);

}  // namespace vantor::gimp
