/*
 * Runs a host row through a chain of optional steps, where `row` points at the latest result and
 * moves to a new buffer when a step writes one. StartJob must come first, since its format picks
 * the steps and sizes. ASCII85 state carries over between calls, so rows, the end-of-data mark and
 * FinishAscii85 must follow in output order.
 */
#include "postscript/RowEncoder.h"

#include <stdexcept>

#include "postscript/ImageModes.h"

namespace vantor {

// Members initialise in declaration order, so packing_ has its size before ascii85Out_ is sized
// from it.
RowEncoder::RowEncoder(int32_t imageWidth, int planes)
    : imageWidth_(imageWidth),
      planes_(planes),
      conversion_(static_cast<size_t>(imageWidth) * planes + 128),
      packing_(2 * static_cast<size_t>(imageWidth) * planes + 256),
      ascii85Out_(Ascii85Bound(packing_.size())) {
  if (imageWidth < 0 || planes < 1) throw std::invalid_argument("row encoder: bad image size");
}

void RowEncoder::StartJob(const RowFormat& format) {
  // An image of width 0 passes the constructor, but no format passes here, because outputWidth
  // must be at least 1 and at most the image width.
  if (format.planesPerPass < 1 || format.planesPerPass > planes_ || format.outputWidth < 1 ||
      format.outputWidth > imageWidth_ || (format.reduceWidth && format.horizontalStep < 1.0))
    throw std::invalid_argument("row encoder: the row format does not fit the image");
  format_ = format;
  ascii85_ = Ascii85State{};
}

std::span<const uint8_t> RowEncoder::EncodeRow(const uint8_t* hostRow) {
  const size_t samples = static_cast<size_t>(imageWidth_) * format_.planesPerPass;
  const uint8_t* row = hostRow;
  if (format_.imageMode == imagemode::kBitmap) {
    ExpandBitmapRow(hostRow, static_cast<size_t>(imageWidth_), conversion_.data());
    row = conversion_.data();
  } else if (imagemode::IsSixteenBit(format_.imageMode)) {
    ReduceSixteenBitSamples(hostRow, samples, conversion_.data());
    row = conversion_.data();
  }
  if (format_.reduceWidth) {
    // After a conversion, source and destination are both conversion_, so the reduction runs in
    // place.
    ReduceRowHorizontally(row, static_cast<size_t>(format_.outputWidth), format_.planesPerPass,
                          format_.horizontalStep, conversion_.data());
    row = conversion_.data();
  }
  // Three interleaved planes at outputWidth 400 give 1200 bytes.
  size_t length = RowLength();
  if (format_.pack) {
    length = PackBitsRow(row, length, packing_.data());
    row = packing_.data();
  }
  return Encode(row, length);
}

std::span<const uint8_t> RowEncoder::EncodeEndOfData() {
  // Static, because without ASCII85 the returned span points straight at this byte after the call
  // ends.
  static constexpr uint8_t kMark = kRunLengthEndOfData;
  return Encode(&kMark, 1);
}

std::span<const uint8_t> RowEncoder::FinishAscii85() {
  const size_t n = vantor::FinishAscii85(ascii85_, ascii85Out_.data());
  return {ascii85Out_.data(), n};
}

std::span<const uint8_t> RowEncoder::Encode(const uint8_t* bytes, size_t length) {
  // With no conversion, reduction or packing, this span is the caller's own host row, which must
  // then outlive its use.
  if (!format_.ascii85) return {bytes, length};
  const size_t n = EncodeAscii85(ascii85_, bytes, length, ascii85Out_.data());
  return {ascii85Out_.data(), n};
}

}  // namespace vantor
