// An open image file as the image editor holds a document: its mode, size, resolution and
// palette, and its pixels served on demand, a range of rows and planes at a time, in the
// editor's sample conventions:
//   Bitmap       1 bit per pixel, most significant bit first, a set bit is black
//   Grayscale    0 black .. 255 white; 16-bit Grayscale two bytes per sample, little-endian
//   Indexed      one palette index per pixel, the palette in `red`, `green`, `blue`
//   RGB          three samples per pixel; 48-bit RGB two bytes per sample, little-endian
//   CMYK         four samples, inverted as editors deliver them: 255 is no ink
//   Lab          L 0..255 for 0..100, a and b offset by 128
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantor::host {

// A file that cannot be read, or a sample layout the host does not take; the message names
// the file and the problem.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ImageInfo {
  int16_t mode = 0;        // the export record's image mode code (kModeRGB, ...)
  int32_t width = 0;       // pixels
  int32_t height = 0;      // rows
  int planes = 1;          // samples per pixel as delivered
  int bytesPerSample = 1;  // 2 for the 16-bit modes; Bitmap packs bits instead
  double xResolution = 72.0;  // pixels per inch
  double yResolution = 72.0;
  std::array<uint8_t, 256> red{};  // Indexed palette
  std::array<uint8_t, 256> green{};
  std::array<uint8_t, 256> blue{};

  // Bytes of one row holding `planeCount` planes.
  size_t RowBytes(int planeCount) const;
};

class ImageSource {
 public:
  virtual ~ImageSource() = default;
  const ImageInfo& Info() const { return info_; }
  const std::string& Path() const { return path_; }

  // Copies rows [top, bottom) with planes loPlane..hiPlane, samples of one pixel adjacent, the
  // full width, rows `rowBytes` apart, into `dest`. Throws ImageError for a bad range or a
  // file that fails to decode.
  void ReadRows(int top, int bottom, int loPlane, int hiPlane, uint8_t* dest, size_t rowBytes);

 protected:
  ImageSource(std::string path, ImageInfo info) : path_(std::move(path)), info_(info) {}
  // One row, planes loPlane..hiPlane (already checked), into `dest`.
  virtual void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) = 0;
  [[noreturn]] void Fail(const std::string& problem) const;

 private:
  std::string path_;
  ImageInfo info_;
};

}  // namespace vantor::host
