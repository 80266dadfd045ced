// The steps that turn one host row into image data the prolog reads: sample conversion to
// 8 bits, horizontal reduction, PackBits packing (PostScript RunLengthDecode) and ASCII85.
// Each works on caller-owned buffers and allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantor {

// Bitmap: one byte per source bit, most significant bit first; a set (black) bit becomes 0x00,
// a clear one 0xFF. The whole last source byte is expanded, so `out` receives
// 8 x ((width + 7) / 8) bytes.
void ExpandBitmapRow(const uint8_t* bits, size_t width, uint8_t* out);

// 16-bit samples (little-endian) to their high bytes; `count` samples.
void ReduceSixteenBitSamples(const uint8_t* samples, size_t count, uint8_t* out);

// Keeps `outputWidth` pixels of `pixelBytes` bytes (1, 3 or 4): output pixel k is source pixel
// trunc(p), p starting at 0.5 and growing by `step` after each pixel. `out` may be `row` itself
// when the step is at least 1 (the source never falls behind the output).
void ReduceRowHorizontally(const uint8_t* row, size_t outputWidth, int pixelBytes, double step,
                           uint8_t* out);

// PackBits: a run of 3 to 128 equal bytes becomes (257 - count, byte); other bytes go in
// literal runs of up to 128 (count - 1, bytes...). Runs never leave the row. Returns the
// number of bytes written, at most length + (length + 127) / 128; `out` must have room for
// PackBitsBound(length) bytes (a little more, for block-wide copies).
size_t PackBitsRow(const uint8_t* row, size_t length, uint8_t* out);
constexpr size_t PackBitsBound(size_t length) { return length + (length + 127) / 128 + 16; }

// The end-of-data mark of packed data, written once after the last row.
constexpr uint8_t kRunLengthEndOfData = 128;

// ASCII85 state carried from one row to the next.
struct Ascii85State {
  uint32_t tuple = 0;  // bytes of the group under construction, big-endian, low bytes zero
  int count = 0;       // bytes in it, 0 to 3
  int column = 0;      // characters since the last line break
};

// Encodes `length` bytes after those held in `state`: complete groups become five characters
// ("z" for a zero group), a CR follows any group that takes the line past 80 characters, and
// the 0 to 3 bytes left over stay in `state`. Returns the number of characters written.
size_t EncodeAscii85(Ascii85State& state, const uint8_t* data, size_t length, uint8_t* out);
// Room `out` needs for EncodeAscii85 of `length` bytes (whatever the state).
constexpr size_t Ascii85Bound(size_t length) {
  const size_t groups = (length + 3) / 4 + 1;
  return groups * 5 + groups / 16 + 2 + 8;  // eight bytes of slack for the word-wide stores
}

// The end of ASCII85 data: a partial group of n bytes as its first n + 1 characters, then
// "~>" and CR. Clears the state. Returns the number of characters (at most 7).
size_t FinishAscii85(Ascii85State& state, uint8_t* out);
constexpr size_t kAscii85FinishBound = 7;

}  // namespace vantor
