// Moving decoded file samples into the editor's conventions: one plane at a time from a file row
// (chunky or planar) into an interleaved destination row, with the per-plane correction the
// file's colour model needs.
#pragma once
#include <cstdint>

namespace vantor::host {

enum class SampleFix : uint8_t {
  Copy,      // the file already stores the editor's value
  Invert,    // max - value: white-is-zero grey, CMYK stored as ink amounts
  FlipSign,  // signed a/b of CIELab becomes offset by 128
};

enum class SampleOrder : uint8_t { Native, BigEndian };  // of 16-bit samples in the file row

struct PlaneCopy {
  const uint8_t* src;     // file row
  int srcStride;          // samples per pixel in the file row
  int srcSample;          // which of them
  uint8_t* dest;          // destination row
  int destStride;         // samples per pixel in the destination row
  int destSample;         // which of them
  int width;              // pixels
  int bytesPerSample;     // 1 or 2; 16-bit samples are written little-endian
  SampleOrder order = SampleOrder::Native;
  SampleFix fix = SampleFix::Copy;
};

void CopyPlane(const PlaneCopy& copy);

// A 1-bit row, most significant bit first, into the editor's Bitmap row (set bit = black);
// `setIsWhite` inverts. Bits past the width are cleared.
void CopyBitmapRow(const uint8_t* src, int width, bool setIsWhite, uint8_t* dest);

}  // namespace vantor::host

namespace vantor::host {

// How one chunky file row becomes one editor row holding every plane: the samples of each
// pixel gathered (extra samples left out), 16-bit samples put in little-endian order, each
// plane's fix applied and, when the file has alpha, the pixel composited on white.
struct RowConversion {
  int planes = 1;          // colour planes delivered
  int fileSamples = 1;     // samples per pixel in the file row, extra samples included
  int bytesPerSample = 1;  // 1 or 2
  SampleOrder order = SampleOrder::Native;
  SampleFix fixes[8] = {};  // per plane
  int alphaSample = -1;     // the alpha sample's index in the file pixel; -1: no alpha
  bool premultiplied = false;  // the colour samples are already multiplied by alpha
};

// Converts `width` pixels of `src` into `dest` (width x planes samples).
void ConvertRow(const RowConversion& conversion, const uint8_t* src, int width, uint8_t* dest);

// Copies planes lo..hi of an editor row holding `planes` planes into `dest`, samples of one
// pixel adjacent.
void ExtractPlanes(const uint8_t* src, int planes, int lo, int hi, int bytesPerSample, int width,
                   uint8_t* dest);

// Splits an editor row of `planes` interleaved planes into planar form: plane p's samples at
// dest + p x width x bytesPerSample.
void SplitPlanes(const uint8_t* src, int planes, int bytesPerSample, int width, uint8_t* dest);

// The reverse for planes lo..hi: interleaves them from a planar row into `dest`.
void JoinPlanes(const uint8_t* planar, int planes, int lo, int hi, int bytesPerSample, int width, uint8_t* dest);

}  // namespace vantor::host
