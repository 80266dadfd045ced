#include "host/PngReader.h"

#include <png.h>

#include <cerrno>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/SampleConvert.h"
#include "hostapi/ExportRecord.h"

namespace vantor::host {
namespace {

// libpng reports errors by longjmp; the message is kept here for the exception raised after.
struct ErrorSink {
  char message[256] = "";
};

void OnError(png_structp png, png_const_charp text) {
  auto* sink = static_cast<ErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", text);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// PNG stores pixels per metre, rounded; a value that came from a whole number of pixels per
// inch gets that number back (150 ppi is stored as 5906, which is 150.01).
double PixelsPerInch(png_uint_32 perMetre) {
  const double ppi = perMetre * 0.0254;
  const double whole = std::round(ppi);
  return std::fabs(ppi - whole) <= 0.0128 ? whole : ppi;
}

// One pass of the decoder over the file: the libpng state over the open file.
class PngDecoder {
 public:
  explicit PngDecoder(FileHandle file) : file_(std::move(file)) {}
  ~PngDecoder() { Close(); }

  // Starts from the beginning of the file: reads the header and sets the transformations.
  // False on failure, with Error() telling why.
  bool Open() {
    Close();
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) {
      std::snprintf(sink_.message, sizeof sink_.message, "%s", std::strerror(errno));
      return false;
    }
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink_, OnError, OnWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!png_ || !info_) {
      std::snprintf(sink_.message, sizeof sink_.message, "out of memory");
      return false;
    }
    return ReadHeader();
  }

  // Decodes the next row into `row` (null skips it). False on a decoding error.
  bool NextRow(uint8_t* row) {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_read_row(png_, row, nullptr);
    ++rowsDecoded_;
    return true;
  }

  png_structp Png() const { return png_; }
  png_infop Info() const { return info_; }
  const char* Error() const { return sink_.message; }
  uint64_t RowsDecoded() const { return rowsDecoded_; }

 private:
  bool ReadHeader() {
    if (setjmp(png_jmpbuf(png_))) return false;
    png_init_io(png_, file_.get());
    png_read_info(png_, info_);
    const int type = png_get_color_type(png_, info_);
    const int depth = png_get_bit_depth(png_, info_);
    // Palettes and grey below 8 bits become one byte a pixel; 1-bit grey stays packed (Bitmap).
    if (type == PNG_COLOR_TYPE_PALETTE && depth < 8) png_set_packing(png_);
    if (type == PNG_COLOR_TYPE_GRAY && depth > 1 && depth < 8) png_set_expand_gray_1_2_4_to_8(png_);
    png_read_update_info(png_, info_);
    return true;
  }

  void Close() {
    if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    png_ = nullptr;
    info_ = nullptr;
  }

  FileHandle file_;  // the handle the file was opened with, for the whole job
  ErrorSink sink_;
  uint64_t rowsDecoded_ = 0;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

class PngImage : public ImageSource {
 public:
  PngImage(const std::string& path, const ImageInfo& info, std::unique_ptr<PngDecoder> decoder, bool bitmapSetIsWhite,
           const RowConversion& conversion)
      : ImageSource(path, info), decoder_(std::move(decoder)), bitmapSetIsWhite_(bitmapSetIsWhite),
        conversion_(conversion) {
    row_.resize(png_get_rowbytes(decoder_->Png(), decoder_->Info()));
  }

  uint64_t DecodedUnits() const override { return decoder_->RowsDecoded(); }

 protected:
  void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) override {
    Seek(row);
    const ImageInfo& info = Info();
    if (info.mode == kModeBitmap) {
      CopyBitmapRow(row_.data(), info.width, bitmapSetIsWhite_, dest);
      return;
    }
    if (loPlane == 0 && hiPlane == info.planes - 1) {
      ConvertRow(conversion_, row_.data(), info.width, dest);
      return;
    }
    editorRow_.resize(info.RowBytes(info.planes));
    ConvertRow(conversion_, row_.data(), info.width, editorRow_.data());
    ExtractPlanes(editorRow_.data(), info.planes, loPlane, hiPlane, info.bytesPerSample, info.width, dest);
  }

 private:
  // Leaves row `row` decoded in row_.
  void Seek(int row) {
    if (row == current_) return;
    if (row < current_ || current_ == kNone) {
      current_ = kNone;
      if (!decoder_->Open()) Fail(std::string("cannot be decoded again: ") + decoder_->Error());
      next_ = 0;
    }
    while (next_ <= row) {
      if (!decoder_->NextRow(next_ == row ? row_.data() : nullptr)) {
        current_ = kNone;
        Fail("row " + std::to_string(next_) + " cannot be decoded: " + decoder_->Error());
      }
      ++next_;
    }
    current_ = row;
  }

  static constexpr int kNone = -1;
  std::unique_ptr<PngDecoder> decoder_;
  bool bitmapSetIsWhite_;
  RowConversion conversion_;
  std::vector<uint8_t> row_;
  std::vector<uint8_t> editorRow_;
  int current_ = kNone;  // row held in row_
  int next_ = 0;         // next row the decoder gives
};

}  // namespace

std::unique_ptr<ImageSource> OpenPng(const std::string& path, FileHandle file) {
  auto decoder = std::make_unique<PngDecoder>(std::move(file));
  if (!decoder->Open()) throw ImageError(path + ": not a readable PNG file (" + decoder->Error() + ")");
  png_structp png = decoder->Png();
  png_infop pinfo = decoder->Info();
  if (png_get_interlace_type(png, pinfo) != PNG_INTERLACE_NONE)
    throw ImageError(path + ": interlaced PNG files are not supported; save it without interlacing");

  ImageInfo info;
  info.width = static_cast<int32_t>(png_get_image_width(png, pinfo));
  info.height = static_cast<int32_t>(png_get_image_height(png, pinfo));
  if (info.width > 32767 || info.height > 32767)
    throw ImageError(path + ": the image is " + std::to_string(info.width) + " x " +
                     std::to_string(info.height) + " pixels; at most 32767 in each direction can be printed");
  const int type = png_get_color_type(png, pinfo);
  const int depth = png_get_bit_depth(png, pinfo);
  info.bytesPerSample = depth == 16 ? 2 : 1;
  bool bitmapSetIsWhite = false;
  RowConversion conversion;
  conversion.bytesPerSample = info.bytesPerSample;
  conversion.order = SampleOrder::BigEndian;
  switch (type) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
      // The printer has no transparency: the picture is composited on white.
      info.mode = type == PNG_COLOR_TYPE_RGB_ALPHA ? (depth == 16 ? kModeRGB48 : kModeRGB)
                                                    : (depth == 16 ? kModeGray16 : kModeGrayscale);
      info.planes = type == PNG_COLOR_TYPE_RGB_ALPHA ? 3 : 1;
      conversion.alphaSample = info.planes;
      break;
    case PNG_COLOR_TYPE_GRAY:
      info.planes = 1;
      if (depth == 1) {
        info.mode = kModeBitmap;
        bitmapSetIsWhite = true;  // PNG grey: 1 is white
      } else {
        info.mode = depth == 16 ? kModeGray16 : kModeGrayscale;
      }
      break;
    case PNG_COLOR_TYPE_PALETTE: {
      info.mode = kModeIndexed;
      info.planes = 1;
      png_colorp palette = nullptr;
      int count = 0;
      if (png_get_PLTE(png, pinfo, &palette, &count) == 0) throw ImageError(path + ": the palette is missing");
      // Transparent palette entries are composited on white.
      png_bytep alpha = nullptr;
      int alphaCount = 0;
      png_get_tRNS(png, pinfo, &alpha, &alphaCount, nullptr);
      auto onWhite = [](int value, int a) { return static_cast<uint8_t>((value * a + 255 * (255 - a) + 127) / 255); };
      for (int i = 0; i < count && i < 256; ++i) {
        const int a = alpha && i < alphaCount ? alpha[i] : 255;
        info.red[i] = onWhite(palette[i].red, a);
        info.green[i] = onWhite(palette[i].green, a);
        info.blue[i] = onWhite(palette[i].blue, a);
      }
      break;
    }
    case PNG_COLOR_TYPE_RGB:
      info.mode = depth == 16 ? kModeRGB48 : kModeRGB;
      info.planes = 3;
      break;
    default:
      throw ImageError(path + ": PNG colour type " + std::to_string(type) + " is not supported");
  }

  png_uint_32 xppm = 0, yppm = 0;
  int unit = PNG_RESOLUTION_UNKNOWN;
  if (png_get_pHYs(png, pinfo, &xppm, &yppm, &unit) && unit == PNG_RESOLUTION_METER && xppm > 0 && yppm > 0) {
    info.xResolution = PixelsPerInch(xppm);
    info.yResolution = PixelsPerInch(yppm);
  }
  conversion.planes = info.planes;
  conversion.fileSamples = info.planes + (conversion.alphaSample >= 0 ? 1 : 0);
  return std::make_unique<PngImage>(path, info, std::move(decoder), bitmapSetIsWhite, conversion);
}

}  // namespace vantor::host
