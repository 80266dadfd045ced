#include "host/SampleConvert.h"

#include <cstddef>
#include <cstring>

namespace vantor::host {
namespace {

uint16_t Read16(const uint8_t* p, SampleOrder order) {
  if (order == SampleOrder::BigEndian) return static_cast<uint16_t>(p[0] << 8 | p[1]);
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

}  // namespace

void CopyPlane(const PlaneCopy& c) {
  if (c.bytesPerSample == 1) {
    const uint8_t* s = c.src + c.srcSample;
    uint8_t* d = c.dest + c.destSample;
    for (int x = 0; x < c.width; ++x, s += c.srcStride, d += c.destStride) {
      switch (c.fix) {
        case SampleFix::Copy: *d = *s; break;
        case SampleFix::Invert: *d = static_cast<uint8_t>(255 - *s); break;
        case SampleFix::FlipSign: *d = static_cast<uint8_t>(*s ^ 0x80); break;
      }
    }
    return;
  }
  const uint8_t* s = c.src + static_cast<ptrdiff_t>(c.srcSample) * 2;
  uint8_t* d = c.dest + static_cast<ptrdiff_t>(c.destSample) * 2;
  for (int x = 0; x < c.width; ++x, s += c.srcStride * 2, d += c.destStride * 2) {
    uint16_t v = Read16(s, c.order);
    if (c.fix == SampleFix::Invert) v = static_cast<uint16_t>(65535 - v);
    if (c.fix == SampleFix::FlipSign) v = static_cast<uint16_t>(v ^ 0x8000);
    d[0] = static_cast<uint8_t>(v & 0xFF);
    d[1] = static_cast<uint8_t>(v >> 8);
  }
}

void CopyBitmapRow(const uint8_t* src, int width, bool setIsWhite, uint8_t* dest) {
  const int bytes = (width + 7) / 8;
  for (int i = 0; i < bytes; ++i) dest[i] = setIsWhite ? static_cast<uint8_t>(~src[i]) : src[i];
  if (width % 8) dest[bytes - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
}

}  // namespace vantor::host
