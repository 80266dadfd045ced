#include "host/ImageOrientation.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/ImageFile.h"
#include "host/SampleConvert.h"
#include "hostapi/ExportRecord.h"

namespace vantor::host {
namespace {

// Upper bound of the row blocks and column strips held while turning.
constexpr size_t kStripBytes = 2u << 20;

ImageInfo TurnedInfo(ImageInfo info, int orientation) {
  if (orientation >= 5) {
    std::swap(info.width, info.height);
    std::swap(info.xResolution, info.yResolution);
  }
  return info;
}

class OrientedImage : public ImageSource {
 public:
  OrientedImage(std::unique_ptr<ImageSource> inner, int orientation)
      : ImageSource(inner->Path(), TurnedInfo(inner->Info(), orientation)),
        inner_(std::move(inner)),
        orientation_(orientation) {
    SetNotice(inner_->Notice());
    const ImageInfo& stored = inner_->Info();
    pixelBytes_ = static_cast<size_t>(stored.planes) * stored.bytesPerSample;
    storedRow_.resize(stored.RowBytes(stored.planes));
    upright_.resize(Info().RowBytes(Info().planes));
    if (Transposed()) {
      const size_t longest = static_cast<size_t>(std::max(stored.width, stored.height)) * pixelBytes_;
      strip_ = std::clamp<size_t>(kStripBytes / longest, 1, 64);
      stripColumns_.resize(static_cast<size_t>(stored.height) * strip_ * pixelBytes_);
    }
  }

  uint64_t DecodedUnits() const override { return inner_->DecodedUnits(); }

 protected:
  void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) override {
    if (orientation_ == 2) {
      inner_->ReadRows(row, row + 1, 0, inner_->Info().planes - 1, storedRow_.data(), storedRow_.size());
      Mirror(storedRow_.data(), Info().width);
    } else {
      Spool();
      if (Transposed())
        TransposedRow(row);
      else
        FlippedRow(row);
    }
    const ImageInfo& info = Info();
    const uint8_t* upright = Transposed() ? upright_.data() : storedRow_.data();
    ExtractPlanes(upright, info.planes, loPlane, hiPlane, info.bytesPerSample, info.width, dest);
  }

 private:
  bool Transposed() const { return orientation_ >= 5; }
  // Stored pixel columns run bottom to top in the upright picture.
  bool ColumnsReversed() const { return orientation_ == 7 || orientation_ == 8; }
  // Stored rows run right to left in the upright picture.
  bool RowsReversed() const { return orientation_ == 6 || orientation_ == 7; }

  void Mirror(uint8_t* row, int width) const {
    for (int a = 0, b = width - 1; a < b; ++a, --b)
      std::swap_ranges(row + a * pixelBytes_, row + (a + 1) * pixelBytes_, row + b * pixelBytes_);
  }

  [[noreturn]] void SpoolFailed() const {
    Fail(std::string("cannot turn the picture upright: the temporary file failed (") + std::strerror(errno) + ")");
  }

  void WriteAt(uint64_t offset, const uint8_t* bytes, size_t length) {
    if (std::fseek(spool_.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes, 1, length, spool_.get()) != length)
      SpoolFailed();
  }
  void ReadAt(uint64_t offset, uint8_t* bytes, size_t length) {
    if (std::fseek(spool_.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
        std::fread(bytes, 1, length, spool_.get()) != length)
      SpoolFailed();
  }

  // Decodes the stored picture once, top to bottom, into the temporary file: row after row
  // for the half turn and the flip, in column strips for the quarter turns.
  void Spool() {
    if (spool_) return;
    spool_.reset(std::tmpfile());
    if (!spool_) SpoolFailed();
    const ImageInfo& stored = inner_->Info();
    const size_t rowBytes = storedRow_.size();
    if (!Transposed()) {
      for (int y = 0; y < stored.height; ++y) {
        inner_->ReadRows(y, y + 1, 0, stored.planes - 1, storedRow_.data(), rowBytes);
        if (std::fwrite(storedRow_.data(), 1, rowBytes, spool_.get()) != rowBytes) SpoolFailed();
      }
      return;
    }
    // Blocks of `strip_` stored rows, cut into strips of `strip_` columns: strip s holds
    // columns [s x strip_, (s + 1) x strip_) of every row, row after row.
    const size_t strips = (static_cast<size_t>(stored.width) + strip_ - 1) / strip_;
    const size_t stripRow = strip_ * pixelBytes_;
    const uint64_t stripBytes = static_cast<uint64_t>(stored.height) * stripRow;
    std::vector<uint8_t> block(strip_ * rowBytes);
    std::vector<uint8_t> piece(strip_ * stripRow);
    for (int y0 = 0; y0 < stored.height; y0 += static_cast<int>(strip_)) {
      const int rows = std::min<int>(static_cast<int>(strip_), stored.height - y0);
      inner_->ReadRows(y0, y0 + rows, 0, stored.planes - 1, block.data(), rowBytes);
      for (size_t s = 0; s < strips; ++s) {
        const size_t x0 = s * strip_;
        const size_t take = std::min(strip_, static_cast<size_t>(stored.width) - x0) * pixelBytes_;
        for (int r = 0; r < rows; ++r)
          std::memcpy(piece.data() + r * stripRow, block.data() + r * rowBytes + x0 * pixelBytes_, take);
        WriteAt(s * stripBytes + static_cast<uint64_t>(y0) * stripRow, piece.data(), rows * stripRow);
      }
    }
  }

  void FlippedRow(int row) {
    const ImageInfo& stored = inner_->Info();
    ReadAt(static_cast<uint64_t>(stored.height - 1 - row) * storedRow_.size(), storedRow_.data(), storedRow_.size());
    if (orientation_ == 3) Mirror(storedRow_.data(), stored.width);
  }

  // Upright row `row` is stored column x; its pixels are that column's, top to bottom or
  // bottom to top.
  void TransposedRow(int row) {
    const ImageInfo& stored = inner_->Info();
    const int x = ColumnsReversed() ? stored.width - 1 - row : row;
    const int64_t strip = x / static_cast<int64_t>(strip_);
    const size_t stripRow = strip_ * pixelBytes_;
    if (strip != loadedStrip_) {
      loadedStrip_ = -1;
      ReadAt(static_cast<uint64_t>(strip) * stored.height * stripRow, stripColumns_.data(), stripColumns_.size());
      loadedStrip_ = strip;
    }
    const uint8_t* column = stripColumns_.data() + (x - strip * static_cast<int64_t>(strip_)) * pixelBytes_;
    uint8_t* out = upright_.data();
    for (int X = 0; X < stored.height; ++X) {
      const int y = RowsReversed() ? stored.height - 1 - X : X;
      std::memcpy(out + X * pixelBytes_, column + static_cast<size_t>(y) * stripRow, pixelBytes_);
    }
  }

  std::unique_ptr<ImageSource> inner_;
  int orientation_;
  size_t pixelBytes_ = 1;
  std::vector<uint8_t> storedRow_;  // one stored row (upright after a flip)
  std::vector<uint8_t> upright_;    // one upright row of a quarter turn
  FileHandle spool_;
  size_t strip_ = 1;
  std::vector<uint8_t> stripColumns_;  // one column strip of the quarter turns
  int64_t loadedStrip_ = -1;
};

}  // namespace

std::unique_ptr<ImageSource> OrientImage(std::unique_ptr<ImageSource> image, int orientation) {
  if (orientation < 2 || orientation > 8 || image->Info().mode == kModeBitmap) return image;
  return std::make_unique<OrientedImage>(std::move(image), orientation);
}

}  // namespace vantor::host
