/*
 * Opens an image by matching its first bytes against known signatures, so the file's extension
 * plays no part. OpenImage reads up to eight bytes, lets Sniff name the format, rewinds and moves
 * the handle into that format's reader; failures found here are thrown as ImageError. ModeName
 * stands apart and only turns mode codes into text.
 */
#include "host/ImageFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/JpegReader.h"
#include "host/PngReader.h"
#include "host/TiffReader.h"
#include "hostapi/ExportRecord.h"

namespace vantor::host {
namespace {

enum class Format { Tiff, Png, Jpeg, Unknown };

Format Sniff(const unsigned char* b, size_t n) {
  // The length test comes first because a short file fills only part of the buffer. Bytes 49 49 2A
  // 00 are little-endian TIFF, 4D 4D 00 2A big-endian; 43 in place of 42 marks BigTIFF.
  if (n >= 4 && ((b[0] == 'I' && b[1] == 'I' && (b[2] == 42 || b[2] == 43) && b[3] == 0) ||
                 (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && (b[3] == 42 || b[3] == 43))))
    return Format::Tiff;
  if (n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) return Format::Png;
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::Jpeg;
  return Format::Unknown;
}

}  // namespace

std::unique_ptr<ImageSource> OpenImage(const std::string& path, const ImageOptions& options) {
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) throw ImageError(path + ": cannot open the file: " + std::strerror(errno));
  unsigned char head[8] = {};
  const size_t n = std::fread(head, 1, sizeof head, file.get());
  // Puts the handle back at byte 0 for the reader and clears the end-of-file flag that a file
  // under eight bytes has set.
  std::rewind(file.get());
  const Format format = Sniff(head, n);
  // PNG and JPEG files hold one page; only a TIFF file may hold more.
  if (options.page > 1 && (format == Format::Png || format == Format::Jpeg))
    throw ImageError(path + ": there is no page " + std::to_string(options.page) + ": the file has 1 page");
  std::unique_ptr<ImageSource> image;
  switch (format) {
    case Format::Tiff: image = OpenTiff(path, std::move(file), options); break;
    case Format::Png: image = OpenPng(path, std::move(file)); break;
    case Format::Jpeg: image = OpenJpeg(path, std::move(file), options); break;
    case Format::Unknown: break;
  }
  // Format::Unknown leaves the pointer null and so ends at the error below.
  if (image) return image;
  throw ImageError(path + ": not a TIFF, PNG or JPEG file");
}

std::string ModeName(int mode) {
  switch (mode) {
    case kModeBitmap: return "Bitmap";
    case kModeGrayscale: return "Grayscale";
    case kModeIndexed: return "Indexed Color";
    case kModeRGB: return "RGB Color";
    case kModeCMYK: return "CMYK Color";
    case kModeHSL: return "HSL";
    case kModeHSB: return "HSB";
    case kModeMultichannel: return "Multichannel";
    case kModeDuotone: return "Duotone";
    case kModeLab: return "Lab Color";
    case kModeGray16: return "16-bit Grayscale";
    case kModeRGB48: return "48-bit RGB";
    default: return "mode " + std::to_string(mode);
  }
}

}  // namespace vantor::host
