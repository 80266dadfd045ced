#include "postscript/ImageEncoders.h"

#include <array>
#include <cstring>

namespace vantor {
namespace {

uint64_t Load64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Eight output bytes per source byte, in memory order.
constexpr std::array<uint64_t, 256> MakeBitmapTable() {
  std::array<uint64_t, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    uint64_t bytes = 0;
    for (int bit = 0; bit < 8; ++bit) {
      const bool black = (byte >> (7 - bit)) & 1;
      const uint64_t value = black ? 0x00 : 0xFF;
      bytes |= value << (8 * bit);  // little-endian store order: pixel 0 first
    }
    table[byte] = bytes;
  }
  return table;
}
constexpr std::array<uint64_t, 256> kBitmapTable = MakeBitmapTable();

bool IsLittleEndian() {
  const uint16_t probe = 1;
  uint8_t first;
  std::memcpy(&first, &probe, 1);
  return first == 1;
}

}  // namespace

void ExpandBitmapRow(const uint8_t* bits, size_t width, uint8_t* out) {
  const size_t bytes = (width + 7) / 8;
  if (IsLittleEndian()) {
    for (size_t i = 0; i < bytes; ++i) std::memcpy(out + 8 * i, &kBitmapTable[bits[i]], 8);
    return;
  }
  for (size_t i = 0; i < bytes; ++i)
    for (int bit = 0; bit < 8; ++bit) out[8 * i + bit] = ((bits[i] >> (7 - bit)) & 1) ? 0x00 : 0xFF;
}

namespace {

// The high bytes of four little-endian 16-bit samples, in the low 32 bits.
inline uint64_t HighBytesOfFour(uint64_t x) {
  x = (x >> 8) & 0x00FF00FF00FF00FFull;
  x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
  return (x | (x >> 16)) & 0xFFFFFFFFull;
}

}  // namespace

void ReduceSixteenBitSamples(const uint8_t* __restrict samples, size_t count, uint8_t* __restrict out) {
  size_t i = 0;
  if (IsLittleEndian()) {
    // Eight samples at a time.
    for (; i + 8 <= count; i += 8) {
      const uint64_t bytes = HighBytesOfFour(Load64(samples + 2 * i)) | HighBytesOfFour(Load64(samples + 2 * i + 8)) << 32;
      std::memcpy(out + i, &bytes, 8);
    }
  }
  for (; i < count; ++i) out[i] = samples[2 * i + 1];
}

void ReduceRowHorizontally(const uint8_t* row, size_t outputWidth, int pixelBytes, double step,
                           uint8_t* out) {
  // Byte-wise copies: `out` may be `row`, with the source at or ahead of the output.
  double p = 0.5;
  switch (pixelBytes) {
    case 1:
      for (size_t k = 0; k < outputWidth; ++k, p += step) out[k] = row[static_cast<size_t>(p)];
      break;
    case 3:
      for (size_t k = 0; k < outputWidth; ++k, p += step) {
        const uint8_t* s = row + 3 * static_cast<size_t>(p);
        uint8_t* d = out + 3 * k;
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
      break;
    default:
      for (size_t k = 0; k < outputWidth; ++k, p += step) {
        const uint8_t* s = row + static_cast<size_t>(pixelBytes) * static_cast<size_t>(p);
        uint8_t* d = out + static_cast<size_t>(pixelBytes) * k;
        for (int b = 0; b < pixelBytes; ++b) d[b] = s[b];
      }
      break;
  }
}

namespace {

// The first position t in [from, end) where row[t] == row[t+1] == row[t+2] with t + 2 < length;
// `end` when there is none.
size_t NextTriple(const uint8_t* row, size_t length, size_t from, size_t end) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  size_t t = from;
  if (IsLittleEndian()) {
    // Eight positions at a time: byte k of `diff` is zero exactly when a triple starts at t + k.
    while (t + 10 <= length && t + 8 <= end) {
      const uint64_t a = Load64(row + t), b = Load64(row + t + 1), c = Load64(row + t + 2);
      const uint64_t diff = (a ^ b) | (b ^ c);
      const uint64_t zero = (diff - kOnes) & ~diff & kHighs;
      if (zero) return t + static_cast<size_t>(__builtin_ctzll(zero) >> 3);
      t += 8;
    }
  }
  for (; t < end && t + 2 < length; ++t)
    if (row[t] == row[t + 1] && row[t + 1] == row[t + 2]) return t;
  return end;
}

// Bytes equal to `value` from `from`, at most `limit`.
size_t RunLength(const uint8_t* row, size_t from, size_t limit, uint8_t value) {
  size_t n = 0;
  if (IsLittleEndian()) {
    const uint64_t pattern = 0x0101010101010101ull * value;
    while (n + 8 <= limit) {
      const uint64_t diff = Load64(row + from + n) ^ pattern;
      if (diff) return n + static_cast<size_t>(__builtin_ctzll(diff) >> 3);
      n += 8;
    }
  }
  while (n < limit && row[from + n] == value) ++n;
  return n;
}

}  // namespace

size_t PackBitsRow(const uint8_t* __restrict row, size_t length, uint8_t* __restrict out) {
  uint8_t* o = out;
  size_t i = 0;
  while (i < length) {
    const size_t m = length - i < 128 ? length - i : 128;
    if (m >= 3 && row[i] == row[i + 1] && row[i + 1] == row[i + 2]) {
      const uint8_t value = row[i];
      const size_t count = 3 + RunLength(row, i + 3, m - 3, value);
      *o++ = static_cast<uint8_t>(257 - count);
      *o++ = value;
      i += count;
    } else {
      // A literal run stops before the next three equal bytes or at 128 bytes.
      const size_t stop = NextTriple(row, length, i + 1, i + m);
      const size_t count = stop - i;
      *o++ = static_cast<uint8_t>(count - 1);
      // Whole 16-byte blocks while they stay inside the row; the output has room for the
      // bytes past the run, which the next run overwrites.
      const size_t blocks = (count + 15) / 16;
      if (i + blocks * 16 <= length) {
        for (size_t b = 0; b < blocks; ++b) std::memcpy(o + 16 * b, row + i + 16 * b, 16);
      } else {
        std::memcpy(o, row + i, count);
      }
      o += count;
      i += count;
    }
  }
  return static_cast<size_t>(o - out);
}

namespace {

// The two base-85 characters of every value below 85 x 85, first character in the low byte.
constexpr std::array<uint16_t, 7225> MakeDigitPairs() {
  std::array<uint16_t, 7225> pairs{};
  for (uint32_t i = 0; i < 7225; ++i) pairs[i] = static_cast<uint16_t>((i / 85 + 33) | (i % 85 + 33) << 8);
  return pairs;
}
constexpr std::array<uint16_t, 7225> kDigitPairs = MakeDigitPairs();

// v / 7225 for any 32-bit v, as a multiply and a shift.
inline uint32_t DivideBy7225(uint64_t v) { return static_cast<uint32_t>((v * 0x9121B243ull) >> 44); }

// The five base-85 characters of a group, most significant first, in the low 40 bits of a
// word in memory order: one leading digit and two table pairs.
inline uint64_t Ascii85Chars(uint32_t v) {
  const uint32_t high = DivideBy7225(v);
  const uint32_t low = v - high * 7225u;
  const uint32_t first = DivideBy7225(high);
  const uint32_t middle = high - first * 7225u;
  return (uint64_t{first} + 33) | uint64_t{kDigitPairs[middle]} << 8 | uint64_t{kDigitPairs[low]} << 24;
}

// Writes the five characters of a group; on little-endian machines as one eight-byte store
// whose last three bytes the next output overwrites.
inline void StoreGroup(uint32_t v, uint8_t* o) {
  const uint64_t chars = Ascii85Chars(v);
  if (IsLittleEndian()) {
    std::memcpy(o, &chars, 8);
  } else {
    for (int k = 0; k < 5; ++k) o[k] = static_cast<uint8_t>(chars >> (8 * k));
  }
}

inline uint8_t* PutGroup(uint32_t v, uint8_t* o, int& column) {
  if (v == 0) {
    *o++ = 'z';
    column += 1;
  } else {
    StoreGroup(v, o);
    o += 5;
    column += 5;
  }
  if (column > 80) {
    *o++ = '\r';
    column = 0;
  }
  return o;
}

inline uint32_t LoadBigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

}  // namespace

size_t EncodeAscii85(Ascii85State& state, const uint8_t* __restrict data, size_t length,
                     uint8_t* __restrict out) {
  uint8_t* o = out;
  size_t i = 0;
  int column = state.column;

  // Complete the group carried over from the previous row.
  if (state.count > 0) {
    while (state.count < 4 && i < length) {
      state.tuple |= uint32_t{data[i++]} << (8 * (3 - state.count));
      ++state.count;
    }
    if (state.count < 4) return 0;
    o = PutGroup(state.tuple, o, column);
    state.tuple = 0;
    state.count = 0;
  }

  // Whole lines at once: from the start of a line, 17 groups of five characters take it past
  // 80 characters. The line is written optimistically; when it held a zero group (written as
  // "z") it is written again group by group over the same place.
  constexpr size_t kLineGroups = 17;
  while (i + 4 <= length) {
    if (column == 0 && i + 4 * kLineGroups <= length) {
      bool zero = false;
      for (size_t k = 0; k < kLineGroups; ++k) {
        const uint32_t v = LoadBigEndian32(data + i + 4 * k);
        zero |= v == 0;
        StoreGroup(v, o + 5 * k);
      }
      if (!zero) {
        o += 5 * kLineGroups;
        *o++ = '\r';
        i += 4 * kLineGroups;
        continue;
      }
    }
    o = PutGroup(LoadBigEndian32(data + i), o, column);
    i += 4;
  }

  for (; i < length; ++i) {
    state.tuple |= uint32_t{data[i]} << (8 * (3 - state.count));
    ++state.count;
  }
  state.column = column;
  return static_cast<size_t>(o - out);
}

size_t FinishAscii85(Ascii85State& state, uint8_t* out) {
  uint8_t* o = out;
  if (state.count > 0) {
    const uint64_t chars = Ascii85Chars(state.tuple);  // a zero tuple is written in full, never "z"
    for (int k = 0; k <= state.count; ++k) *o++ = static_cast<uint8_t>(chars >> (8 * k));
  }
  *o++ = '~';
  *o++ = '>';
  *o++ = '\r';
  state = Ascii85State{};
  return static_cast<size_t>(o - out);
}

}  // namespace vantor
