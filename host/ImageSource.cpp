#include "host/ImageSource.h"

#include <algorithm>
#include <cstring>

#include "host/SampleConvert.h"
#include "hostapi/ExportRecord.h"

namespace vantor::host {
namespace {

// Decoded rows kept for the passes of a band: a job's band of one plane is at most 64 KiB of
// output, so this holds a band unless the rows are thinned by a large factor. When a row the
// window gave up is asked for again, the window doubles, up to the larger bound: a band is
// then decoded a second time once, not every band.
constexpr size_t kWindowBytes = 1u << 20;
constexpr size_t kMaxWindowBytes = 16u << 20;

}  // namespace

size_t ImageInfo::RowBytes(int planeCount) const {
  if (mode == kModeBitmap) return (static_cast<size_t>(width) + 7) / 8;
  return static_cast<size_t>(width) * static_cast<size_t>(planeCount) *
         static_cast<size_t>(bytesPerSample);
}

void ImageSource::CheckRange(int top, int bottom, int loPlane, int hiPlane) const {
  if (top < 0 || bottom > info_.height || top >= bottom)
    Fail("rows " + std::to_string(top) + " to " + std::to_string(bottom) +
         " are outside the image's " + std::to_string(info_.height) + " rows");
  if (loPlane < 0 || hiPlane >= info_.planes || loPlane > hiPlane)
    Fail("planes " + std::to_string(loPlane) + " to " + std::to_string(hiPlane) +
         " are outside the image's " + std::to_string(info_.planes) + " planes");
}

const uint8_t* ImageSource::WindowRow(int row) {
  const size_t rowBytes = FullRowBytes();
  if (window_.empty()) {
    const size_t slots = std::max<size_t>(2, kWindowBytes / std::max<size_t>(rowBytes, 1));
    window_.resize(slots * rowBytes);
    windowRows_.assign(slots, -1);
  }
  const size_t slots = windowRows_.size();
  auto slotOf = [&](size_t i) { return (head_ + i) % slots; };
  // The rows are increasing from the oldest: a binary search finds the row.
  size_t lo = 0, hi = count_;
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (windowRows_[slotOf(mid)] < row) lo = mid + 1; else hi = mid;
  }
  if (lo < count_ && windowRows_[slotOf(lo)] == row) return window_.data() + slotOf(lo) * rowBytes;
  // A row before the newest one starts a new window (random access, not a job's order); one
  // the window let go of makes it larger first.
  if (count_ > 0 && windowRows_[slotOf(count_ - 1)] > row) {
    if (row <= evicted_ && window_.size() * 2 <= std::max(kMaxWindowBytes, 2 * rowBytes)) GrowWindow();
    count_ = 0;
    evicted_ = -1;
  }
  if (count_ == windowRows_.size()) {
    evicted_ = windowRows_[head_];
    head_ = (head_ + 1) % windowRows_.size();
    --count_;
  }
  const size_t slot = (head_ + count_) % windowRows_.size();
  windowRows_[slot] = -1;  // in case decoding fails
  if (planar_) {
    interleaved_.resize(rowBytes);
    ReadRow(row, 0, info_.planes - 1, interleaved_.data());
    SplitPlanes(interleaved_.data(), info_.planes, info_.bytesPerSample, info_.width, window_.data() + slot * rowBytes);
  } else {
    ReadRow(row, 0, info_.planes - 1, window_.data() + slot * rowBytes);
  }
  windowRows_[slot] = row;
  ++count_;
  return window_.data() + slot * rowBytes;
}

void ImageSource::GrowWindow() {
  const size_t slots = windowRows_.size() * 2;
  window_.assign(slots * FullRowBytes(), 0);
  windowRows_.assign(slots, -1);
  head_ = 0;
  count_ = 0;
}

void ImageSource::MakeWindowPlanar() {
  if (planar_ || info_.mode == kModeBitmap || info_.planes < 2) return;
  planar_ = true;
  const size_t rowBytes = FullRowBytes();
  interleaved_.resize(rowBytes);
  for (size_t i = 0; i < count_; ++i) {
    uint8_t* slot = window_.data() + ((head_ + i) % windowRows_.size()) * rowBytes;
    std::memcpy(interleaved_.data(), slot, rowBytes);
    SplitPlanes(interleaved_.data(), info_.planes, info_.bytesPerSample, info_.width, slot);
  }
}

void ImageSource::CopyOut(const uint8_t* decoded, int loPlane, int hiPlane, uint8_t* dest) const {
  if (info_.mode == kModeBitmap)
    std::memcpy(dest, decoded, FullRowBytes());
  else if (planar_)
    JoinPlanes(decoded, info_.planes, loPlane, hiPlane, info_.bytesPerSample, info_.width, dest);
  else
    ExtractPlanes(decoded, info_.planes, loPlane, hiPlane, info_.bytesPerSample, info_.width, dest);
}

void ImageSource::ReadRows(int top, int bottom, int loPlane, int hiPlane, uint8_t* dest,
                           size_t rowBytes) {
  CheckRange(top, bottom, loPlane, hiPlane);
  for (int row = top; row < bottom; ++row)
    CopyOut(WindowRow(row), loPlane, hiPlane, dest + static_cast<size_t>(row - top) * rowBytes);
}

const uint8_t* ImageSource::Rows(int top, int bottom, int loPlane, int hiPlane, size_t* rowBytes) {
  CheckRange(top, bottom, loPlane, hiPlane);
  const bool allPlanes = info_.mode == kModeBitmap || (loPlane == 0 && hiPlane == info_.planes - 1);
  if (loPlane == hiPlane && !allPlanes) MakeWindowPlanar();
  // Rows that lie one after the other in the window are handed out where they are: all planes
  // of interleaved rows, or one plane of split rows (rows a window row apart).
  const bool inPlace = planar_ ? loPlane == hiPlane : allPlanes;
  const size_t slots = windowRows_.empty() ? 2 : windowRows_.size();
  if (inPlace && static_cast<size_t>(bottom - top) <= slots) {
    const uint8_t* first = nullptr;
    bool adjacent = true;
    for (int row = top; row < bottom && adjacent; ++row) {
      const uint8_t* decoded = WindowRow(row);
      if (row == top) first = decoded;
      adjacent = decoded == first + static_cast<size_t>(row - top) * FullRowBytes();
    }
    if (adjacent) {
      *rowBytes = FullRowBytes();
      return planar_ ? first + static_cast<size_t>(loPlane) * PlaneBytes() : first;
    }
  }
  *rowBytes = info_.RowBytes(hiPlane - loPlane + 1);
  const size_t need = *rowBytes * static_cast<size_t>(bottom - top);
  if (scratch_.size() < need) scratch_.resize(need);  // grows once to the largest request
  ReadRows(top, bottom, loPlane, hiPlane, scratch_.data(), *rowBytes);
  return scratch_.data();
}

void ImageSource::Fail(const std::string& problem) const { throw ImageError(path_ + ": " + problem); }

}  // namespace vantor::host
