/*
 * Converts rows of samples from a file's layout to the editor's, which is 8-bit, or 16-bit with
 * the low byte first. ConvertRow treats a whole interleaved row: it drops extra samples and swaps
 * bytes, then applies the per-plane fixes, and last blends with white by the file's alpha.
 * CopyPlane does one plane with free strides, and CopyBitmapRow does one-bit rows. The remaining
 * functions rearrange rows without changing values: SplitPlanes lays the planes one after another,
 * the layout JoinPlanes reads, and ExtractPlanes takes neighbouring planes out of an interleaved
 * row. Callers provide the destination buffers.
 */
#include "host/SampleConvert.h"

#include <cstddef>
#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace vantor::host {
namespace {

// Orders other than BigEndian are read in the machine's own byte order. The memcpy allows odd
// addresses, which a cast to uint16_t* would not.
uint16_t Read16(const uint8_t* p, SampleOrder order) {
  if (order == SampleOrder::BigEndian) return static_cast<uint16_t>(p[0] << 8 | p[1]);
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

}  // namespace

// Offsets and strides count samples, not bytes, which is why the 16-bit branch doubles them.
// Taking green out of interleaved RGB needs srcSample 1, srcStride 3 and destStride 1.
void CopyPlane(const PlaneCopy& c) {
  if (c.bytesPerSample == 1) {
    const uint8_t* s = c.src + c.srcSample;
    uint8_t* d = c.dest + c.destSample;
    for (int x = 0; x < c.width; ++x, s += c.srcStride, d += c.destStride) {
      switch (c.fix) {
        case SampleFix::Copy: *d = *s; break;
        case SampleFix::Invert: *d = static_cast<uint8_t>(255 - *s); break;
        // Turns a signed sample into one with its zero at 128: -128 (0x80) becomes 0, and 0
        // becomes 128.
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
    // Written byte by byte, so the low byte comes first on any machine.
    d[0] = static_cast<uint8_t>(v & 0xFF);
    d[1] = static_cast<uint8_t>(v >> 8);
  }
}

// In the result a set bit is black, so rows where a set bit means white are inverted.
void CopyBitmapRow(const uint8_t* src, int width, bool setIsWhite, uint8_t* dest) {
  const int bytes = (width + 7) / 8;
  for (int i = 0; i < bytes; ++i) dest[i] = setIsWhite ? static_cast<uint8_t>(~src[i]) : src[i];
  // Clears the padding after the last pixel, which the inversion may have set. A width of 10 takes
  // two bytes and keeps the top two bits of the second (mask 0xC0). Without the test, a width of
  // 16 would shift by 8 and wipe the last byte.
  if (width % 8) dest[bytes - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
}

}  // namespace vantor::host

namespace vantor::host {
namespace {

// The fixes are exclusive-ors in the editor's value space: max - v and v ^ half.
uint16_t FixMask(SampleFix fix, int bytesPerSample) {
  // For unsigned samples max - v equals v ^ max, so inversion needs no subtraction. The sign mask
  // is half the range: 0x80 or 0x8000.
  const uint16_t max = bytesPerSample == 2 ? 0xFFFF : 0xFF;
  switch (fix) {
    case SampleFix::Copy: return 0;
    case SampleFix::Invert: return max;
    case SampleFix::FlipSign: return static_cast<uint16_t>((max >> 1) + 1);
  }
  return 0;
}

// Applies the per-plane masks to an editor row: 16-bit samples are little-endian, so a mask is
// a pattern of bytes over each pixel.
void XorPattern(uint8_t* row, size_t pixels, int planes, int bytesPerSample, const uint16_t* masks) {
  // Sixteen bytes hold one pixel of at most eight 16-bit planes.
  uint8_t pattern[16] = {};
  const size_t pixelBytes = static_cast<size_t>(planes) * bytesPerSample;
  bool any = false;
  for (int p = 0; p < planes; ++p)
    for (int b = 0; b < bytesPerSample; ++b) {
      // The low byte goes first: a mask of 0x8000 becomes the bytes 00 80.
      pattern[p * bytesPerSample + b] = static_cast<uint8_t>(masks[p] >> (8 * b));
      any = any || pattern[p * bytesPerSample + b] != 0;
    }
  if (!any) return;
  const size_t bytes = pixels * pixelBytes;
  // When the bytes are all equal, as with every plane inverted, one constant serves the whole row
  // in a simple loop. 8-bit Lab with signed a and b gives 00 80 80 and takes the loop by pixel
  // below.
  if (std::all_of(pattern, pattern + pixelBytes, [&](uint8_t v) { return v == pattern[0]; })) {
    for (size_t i = 0; i < bytes; ++i) row[i] ^= pattern[0];
    return;
  }
  for (size_t i = 0; i < bytes; i += pixelBytes)
    for (size_t b = 0; b < pixelBytes; ++b) row[i + b] ^= pattern[b];
}

// Alpha of pixel x of the file row, as 0..max.
uint32_t AlphaAt(const RowConversion& c, const uint8_t* src, int x) {
  // Read from the file row, since the editor row no longer holds the alpha sample; hence the
  // file's own byte order here.
  const uint8_t* a = src + (static_cast<size_t>(x) * c.fileSamples + c.alphaSample) * c.bytesPerSample;
  if (c.bytesPerSample == 1) return a[0];
  if (c.order == SampleOrder::BigEndian) return uint32_t{a[0]} << 8 | a[1];
  uint16_t v;
  std::memcpy(&v, a, 2);
  return v;
}

// Puts the sample together from its low and high byte, matching the editor's order whatever the
// machine's; StoreSample is its counterpart.
uint64_t LoadSample(const uint8_t* p, int bytesPerSample) {
  return bytesPerSample == 1 ? p[0] : uint64_t{p[0]} | uint64_t{p[1]} << 8;
}
void StoreSample(uint8_t* p, int bytesPerSample, uint64_t v) {
  p[0] = static_cast<uint8_t>(v);
  if (bytesPerSample == 2) p[1] = static_cast<uint8_t>(v >> 8);
}

// Works in place on the converted row, so the fixes must be applied already: white is then max for
// light and for inverted ink, and half the range for planes with a flipped sign.
void CompositeOnWhite(const RowConversion& c, const uint8_t* src, int width, uint8_t* dest) {
  const int bps = c.bytesPerSample;
  const uint64_t max = bps == 2 ? 0xFFFF : 0xFF;
  for (int x = 0; x < width; ++x) {
    const uint64_t alpha = AlphaAt(c, src, x);
    if (alpha == max) continue;
    uint8_t* pixel = dest + static_cast<size_t>(x) * c.planes * bps;
    for (int p = 0; p < c.planes; ++p) {
      uint8_t* at = pixel + p * bps;
      const uint64_t v = LoadSample(at, bps);
      // A light value of 64 at alpha 128 gains 127 and becomes 191. The minimum keeps a sample
      // larger than its alpha from wrapping round.
      if (c.premultiplied) {
        // Premultiplied ink amounts (inverted planes) and signed a/b are already the pixel over
        // "nothing", which is white; light values gain the white that shows through.
        if (c.fixes[p] == SampleFix::Copy) StoreSample(at, bps, std::min<uint64_t>(max, v + (max - alpha)));
        continue;
      }
      const uint64_t white = c.fixes[p] == SampleFix::FlipSign ? (max >> 1) + 1 : max;
      // A weighted mean, where max / 2 rounds to the nearest: 8-bit black at alpha 128 gives (255
      // * 127 + 127) / 255 = 127.
      StoreSample(at, bps, (v * alpha + white * (max - alpha) + max / 2) / max);
    }
  }
}

}  // namespace

// The colour planes are taken from the first samples of each file pixel. The two buffers must not
// overlap: the copies use memcpy, and alpha is read from src after dest has been written.
void ConvertRow(const RowConversion& c, const uint8_t* src, int width, uint8_t* dest) {
  const size_t bps = static_cast<size_t>(c.bytesPerSample);
  const size_t pixels = static_cast<size_t>(width);
  const bool swap = bps == 2 && c.order == SampleOrder::BigEndian;
  // Same samples in the same order, so the row is copied in one piece. A row with an alpha sample
  // beyond its colour planes goes through the loop, which drops it.
  if (c.fileSamples == c.planes && !swap) {
    std::memcpy(dest, src, pixels * c.planes * bps);
  } else {
    const size_t pixelBytes = static_cast<size_t>(c.planes) * bps;
    const size_t fileBytes = static_cast<size_t>(c.fileSamples) * bps;
    for (size_t x = 0; x < pixels; ++x) {
      const uint8_t* s = src + x * fileBytes;
      uint8_t* d = dest + x * pixelBytes;
      if (!swap) {
        std::memcpy(d, s, pixelBytes);
      } else {
        for (size_t b = 0; b < pixelBytes; b += 2) {
          d[b] = s[b + 1];
          d[b + 1] = s[b];
        }
      }
    }
  }
  uint16_t masks[8] = {};
  for (int p = 0; p < c.planes && p < 8; ++p) masks[p] = FixMask(c.fixes[p], c.bytesPerSample);
  // Only after the byte swap, because the pattern assumes the low byte first.
  XorPattern(dest, pixels, c.planes, c.bytesPerSample, masks);
  // A negative alphaSample means the file has no alpha.
  if (c.alphaSample >= 0) CompositeOnWhite(c, src, width, dest);
}

// Takes planes lo to hi, both included, and leaves them interleaved in the result.
void ExtractPlanes(const uint8_t* src, int planes, int lo, int hi, int bytesPerSample, int width,
                   uint8_t* dest) {
  const size_t bps = static_cast<size_t>(bytesPerSample);
  const size_t pixels = static_cast<size_t>(width);
  if (lo == 0 && hi == planes - 1) {
    std::memcpy(dest, src, pixels * planes * bps);
    return;
  }
  if (lo == hi && bps == 1) {
    // Constant strides for the usual plane counts, so that the compiler can vectorise.
    const uint8_t* s = src + lo;
    switch (planes) {
      case 3: for (size_t x = 0; x < pixels; ++x) dest[x] = s[x * 3]; return;
      case 4: for (size_t x = 0; x < pixels; ++x) dest[x] = s[x * 4]; return;
      default: for (size_t x = 0; x < pixels; ++x) dest[x] = s[x * planes]; return;
    }
  }
  // Planes 1 to 2 of a 16-bit CMYK row: 4 bytes are taken from every 8, starting at byte 2.
  const size_t take = static_cast<size_t>(hi - lo + 1) * bps;
  const size_t stride = static_cast<size_t>(planes) * bps;
  const uint8_t* s = src + static_cast<size_t>(lo) * bps;
  for (size_t x = 0; x < pixels; ++x) std::memcpy(dest + x * take, s + x * stride, take);
}

namespace {

#if defined(__x86_64__) && defined(__GNUC__)
// Sixteen pixels at a time with byte shuffles, where the processor has them (checked at run
// time: the baseline x86-64 instruction set lacks them). Returns the pixels done.
__attribute__((target("ssse3"))) size_t Split3Shuffled(const uint8_t* s, size_t pixels, uint8_t* a, uint8_t* b,
                                                       uint8_t* c) {
  const char z = -1;  // a shuffle index with the high bit set gives a zero byte
  // Sixteen RGB pixels fill 48 bytes, loaded as three registers. The red bytes lie at 0, 3, 6 up
  // to 45: six in the first register, five in the second, five in the third. Each index set moves
  // its bytes to their final places and zeroes the rest, so OR can merge the three. The index 2
  // that opens r1 is byte 18 of the input, the red of pixel 6.
  const __m128i r0 = _mm_setr_epi8(0, 3, 6, 9, 12, 15, z, z, z, z, z, z, z, z, z, z);
  const __m128i r1 = _mm_setr_epi8(z, z, z, z, z, z, 2, 5, 8, 11, 14, z, z, z, z, z);
  const __m128i r2 = _mm_setr_epi8(z, z, z, z, z, z, z, z, z, z, z, 1, 4, 7, 10, 13);
  const __m128i g0 = _mm_setr_epi8(1, 4, 7, 10, 13, z, z, z, z, z, z, z, z, z, z, z);
  const __m128i g1 = _mm_setr_epi8(z, z, z, z, z, 0, 3, 6, 9, 12, 15, z, z, z, z, z);
  const __m128i g2 = _mm_setr_epi8(z, z, z, z, z, z, z, z, z, z, z, 2, 5, 8, 11, 14);
  const __m128i b0 = _mm_setr_epi8(2, 5, 8, 11, 14, z, z, z, z, z, z, z, z, z, z, z);
  const __m128i b1 = _mm_setr_epi8(z, z, z, z, z, 1, 4, 7, 10, 13, z, z, z, z, z, z);
  const __m128i b2 = _mm_setr_epi8(z, z, z, z, z, z, z, z, z, z, 0, 3, 6, 9, 12, 15);
  size_t x = 0;
  // Runs only while sixteen whole pixels remain, so no load or store passes the end of a row; the
  // caller does the rest.
  for (; x + 16 <= pixels; x += 16) {
    // The unaligned forms are needed because rows and planes may start at any address.
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x));
    const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x + 16));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x + 32));
    const __m128i red = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(p, r0), _mm_shuffle_epi8(q, r1)), _mm_shuffle_epi8(t, r2));
    const __m128i green = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(p, g0), _mm_shuffle_epi8(q, g1)), _mm_shuffle_epi8(t, g2));
    const __m128i blue = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(p, b0), _mm_shuffle_epi8(q, b1)), _mm_shuffle_epi8(t, b2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + x), red);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x), green);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), blue);
  }
  return x;
}

__attribute__((target("ssse3"))) size_t Split4Shuffled(const uint8_t* s, size_t pixels, uint8_t* a, uint8_t* b,
                                                       uint8_t* c, uint8_t* d) {
  // Each load of four pixels grouped by plane, then the four 32-bit groups transposed.
  const __m128i group = _mm_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
  size_t x = 0;
  for (; x + 16 <= pixels; x += 16) {
    // Afterwards x0 holds four bytes of plane a, four of b, four of c and four of d, for pixels 0
    // to 3; x1 to x3 hold the same for the next twelve.
    const __m128i x0 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x)), group);
    const __m128i x1 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x + 16)), group);
    const __m128i x2 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x + 32)), group);
    const __m128i x3 = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x + 48)), group);
    // t0 now has a for pixels 0 to 7, then b for the same pixels; t1 has them for pixels 8 to 15.
    // Joining the low halves gives all of plane a, the high halves all of b. t2 and t3 do this for
    // c and d.
    const __m128i t0 = _mm_unpacklo_epi32(x0, x1), t1 = _mm_unpacklo_epi32(x2, x3);
    const __m128i t2 = _mm_unpackhi_epi32(x0, x1), t3 = _mm_unpackhi_epi32(x2, x3);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(a + x), _mm_unpacklo_epi64(t0, t1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(b + x), _mm_unpackhi_epi64(t0, t1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(c + x), _mm_unpacklo_epi64(t2, t3));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_unpackhi_epi64(t2, t3));
  }
  return x;
}

// The answer is found once and kept. The shuffled functions may be called only when it is true, as
// a processor without SSSE3 stops on their instructions.
bool HasShuffles() {
  static const bool has = __builtin_cpu_supports("ssse3");
  return has;
}
#endif

// One output pointer per plane, so that the compiler sees the planes cannot overlap.
void Split3(const uint8_t* __restrict s, size_t pixels, uint8_t* __restrict a, uint8_t* __restrict b,
            uint8_t* __restrict c) {
  size_t x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  // Of 50 pixels the shuffles do 48 and the loop below the last 2; without them x stays 0 and the
  // loop does the whole row.
  if (HasShuffles()) x = Split3Shuffled(s, pixels, a, b, c);
#endif
  for (; x < pixels; ++x) {
    a[x] = s[3 * x];
    b[x] = s[3 * x + 1];
    c[x] = s[3 * x + 2];
  }
}

void Split4(const uint8_t* __restrict s, size_t pixels, uint8_t* __restrict a, uint8_t* __restrict b,
            uint8_t* __restrict c, uint8_t* __restrict d) {
  size_t x = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (HasShuffles()) x = Split4Shuffled(s, pixels, a, b, c, d);
#endif
  for (; x < pixels; ++x) {
    a[x] = s[4 * x];
    b[x] = s[4 * x + 1];
    c[x] = s[4 * x + 2];
    d[x] = s[4 * x + 3];
  }
}

}  // namespace

// Planes follow each other in dest without padding, so it needs width * planes * bytesPerSample
// bytes. With 100 pixels of 16 bits, plane 2 starts at byte 400. Only 8-bit rows of three or four
// planes take the fast routes.
void SplitPlanes(const uint8_t* src, int planes, int bytesPerSample, int width, uint8_t* dest) {
  const size_t pixels = static_cast<size_t>(width);
  if (bytesPerSample == 1 && planes == 3) return Split3(src, pixels, dest, dest + pixels, dest + 2 * pixels);
  if (bytesPerSample == 1 && planes == 4)
    return Split4(src, pixels, dest, dest + pixels, dest + 2 * pixels, dest + 3 * pixels);
  const size_t bps = static_cast<size_t>(bytesPerSample);
  const size_t planeBytes = pixels * bps;
  for (size_t x = 0; x < pixels; ++x)
    for (int p = 0; p < planes; ++p) std::memcpy(dest + p * planeBytes + x * bps, src + (x * planes + p) * bps, bps);
}

// Interleaves planes lo to hi, both included, of a row laid out as SplitPlanes leaves it. The
// width must be the one used for splitting, because it gives the distance between planes.
void JoinPlanes(const uint8_t* planar, int planes, int lo, int hi, int bytesPerSample, int width, uint8_t* dest) {
  const size_t pixels = static_cast<size_t>(width);
  const size_t bps = static_cast<size_t>(bytesPerSample);
  const size_t planeBytes = pixels * bps;
  (void)planes;
  // A single plane already lies in one piece, so one copy does.
  if (lo == hi) {
    std::memcpy(dest, planar + lo * planeBytes, planeBytes);
    return;
  }
  const int count = hi - lo + 1;
  // With lo = 1 and hi = 2, count is 2, and pixel 5 of plane 2 lands at sample 5 * 2 + 1 = 11.
  for (size_t x = 0; x < pixels; ++x)
    for (int p = lo; p <= hi; ++p)
      std::memcpy(dest + (x * count + (p - lo)) * bps, planar + p * planeBytes + x * bps, bps);
}

}  // namespace vantor::host
