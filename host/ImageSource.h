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
#include <vector>

namespace vantor::host {

// A file that cannot be read, or a sample layout the host does not take; the message names
// the file and the problem.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file whose decoding would take more memory than the host allows itself.
class ImageMemoryError : public ImageError {
 public:
  using ImageError::ImageError;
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

// Serves rows from a window of decoded rows, so that a job that reads each band once per plane
// decodes the file once: a subclass decodes a row (all its planes) when it is first asked for,
// and the rows asked for recently stay decoded, up to a few megabytes whatever the image's
// height. Once a single plane is asked for, the window keeps its rows split by plane (each row
// de-interleaved once, when it is decoded) and hands each plane out where it lies.
class ImageSource {
 public:
  virtual ~ImageSource() = default;
  const ImageInfo& Info() const { return info_; }
  const std::string& Path() const { return path_; }

  // Copies rows [top, bottom) with planes loPlane..hiPlane, samples of one pixel adjacent, the
  // full width, rows `rowBytes` apart, into `dest`. Throws ImageError for a bad range or a
  // file that fails to decode.
  void ReadRows(int top, int bottom, int loPlane, int hiPlane, uint8_t* dest, size_t rowBytes);

  // The same rows without a copy where the window holds them as asked: a pointer valid until
  // the next call, with `*rowBytes` set to the distance between its rows.
  const uint8_t* Rows(int top, int bottom, int loPlane, int hiPlane, size_t* rowBytes);

  // Units of decoding work done so far (strips, tiles or rows, as the format decodes): what a
  // job cost the decoder.
  virtual uint64_t DecodedUnits() const { return 0; }

  // What the user should know about the file before printing it (other pages left out, ...);
  // empty when there is nothing to say.
  const std::string& Notice() const { return notice_; }
  void SetNotice(std::string notice) { notice_ = std::move(notice); }

 protected:
  ImageSource(std::string path, ImageInfo info) : path_(std::move(path)), info_(info) {}
  // One row, planes loPlane..hiPlane (already checked), into `dest`. The window asks for all
  // planes of each row, rows mostly in increasing order.
  virtual void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) = 0;
  [[noreturn]] void Fail(const std::string& problem) const;

 private:
  void CheckRange(int top, int bottom, int loPlane, int hiPlane) const;
  // The decoded row `row` (all planes), decoding it into the window if it is not there.
  const uint8_t* WindowRow(int row);
  size_t FullRowBytes() const { return info_.RowBytes(info_.planes); }
  size_t PlaneBytes() const { return info_.RowBytes(1); }
  // Splits the rows held so far by plane; later rows are split as they are decoded.
  void MakeWindowPlanar();
  // Twice the rows, the window emptied.
  void GrowWindow();
  // Planes lo..hi of a decoded window row into `dest`, samples of one pixel adjacent.
  void CopyOut(const uint8_t* decoded, int loPlane, int hiPlane, uint8_t* dest) const;

  std::string path_;
  ImageInfo info_;
  std::string notice_;
  // The window: a ring of decoded rows in increasing row order, oldest at `head_`.
  std::vector<uint8_t> window_;
  std::vector<int> windowRows_;  // row held by each slot
  size_t head_ = 0;
  size_t count_ = 0;
  int evicted_ = -1;  // newest row the window gave up since it last started over
  std::vector<uint8_t> scratch_;  // rows assembled for Rows() when the window cannot serve them
  bool planar_ = false;           // window rows hold their planes one after the other
  std::vector<uint8_t> interleaved_;  // a decoded row before it is split
};

}  // namespace vantor::host
