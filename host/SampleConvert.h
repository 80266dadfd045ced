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
