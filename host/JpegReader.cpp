#include "host/JpegReader.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "host/ExifOrientation.h"
#include "host/ImageOrientation.h"
#include "host/SampleConvert.h"
#include "hostapi/ExportRecord.h"

namespace vantor::host {
namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps back to the
// call that started the work. Corrupt-data warnings (a truncated file, a bad marker) are
// treated as errors too, so a damaged image is never printed with grey filled in.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void OnErrorExit(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  errors->base.format_message(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) OnErrorExit(cinfo);
}

// A progressive (or otherwise multi-scan) file is decoded with every coefficient of the image
// held at once, two bytes a sample: more than this is refused rather than allocated.
constexpr uint64_t kMaxCoefficientBytes = 36u << 20;

class JpegDecoder {
 public:
  explicit JpegDecoder(FileHandle file) : file_(std::move(file)) {
    cinfo_.err = jpeg_std_error(&errors_.base);
    errors_.base.error_exit = OnErrorExit;
    errors_.base.emit_message = OnMessage;
    errors_.message[0] = '\0';
  }
  ~JpegDecoder() { Close(); }

  // Reads the header from the beginning of the file. False on failure, with Error() telling why.
  bool ReadHeader() {
    Close();
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) {
      std::snprintf(errors_.message, sizeof errors_.message, "%s", std::strerror(errno));
      return false;
    }
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&cinfo_);
    created_ = true;
    jpeg_stdio_src(&cinfo_, file_.get());
    jpeg_save_markers(&cinfo_, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo_, TRUE);
    switch (cinfo_.jpeg_color_space) {
      case JCS_GRAYSCALE: cinfo_.out_color_space = JCS_GRAYSCALE; break;
      case JCS_CMYK:
      case JCS_YCCK: cinfo_.out_color_space = JCS_CMYK; break;
      default: cinfo_.out_color_space = JCS_RGB; break;
    }
    return true;
  }

  // Memory the decoder holds for the whole image: the coefficients of a multi-scan file.
  uint64_t WholeImageBytes() const {
    if (!jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&cinfo_))) return 0;
    uint64_t bytes = 0;
    for (int c = 0; c < cinfo_.num_components; ++c) {
      const jpeg_component_info& comp = cinfo_.comp_info[c];
      bytes += uint64_t{comp.width_in_blocks} * comp.height_in_blocks * DCTSIZE2 * sizeof(JCOEF);
    }
    return bytes;
  }

  // The file's EXIF orientation, 1 when it has none.
  int Orientation() const {
    for (jpeg_saved_marker_ptr m = cinfo_.marker_list; m; m = m->next)
      if (m->marker == JPEG_APP0 + 1) {
        const int orientation = ExifOrientation(m->data, m->data_length);
        if (orientation != 1) return orientation;
      }
    return 1;
  }

  // Reads the header again from the beginning and starts decompression.
  bool Open() { return ReadHeader() && Start(); }

  bool Start() {
    if (setjmp(errors_.jump)) return false;
    // Past the bound the memory manager fails instead of allocating.
    cinfo_.mem->max_memory_to_use = static_cast<long>(kMaxCoefficientBytes + (8u << 20));
    jpeg_start_decompress(&cinfo_);
    return true;
  }

  bool NextRow(uint8_t* row) {
    if (setjmp(errors_.jump)) return false;
    JSAMPROW rows[1] = {row};
    const bool ok = jpeg_read_scanlines(&cinfo_, rows, 1) == 1;
    rowsDecoded_ += ok ? 1 : 0;
    return ok;
  }

  uint64_t RowsDecoded() const { return rowsDecoded_; }

  const jpeg_decompress_struct& Cinfo() const { return cinfo_; }
  const char* Error() const { return errors_.message; }

 private:
  void Close() {
    if (created_) jpeg_destroy_decompress(&cinfo_);
    created_ = false;
  }

  FileHandle file_;  // the handle the file was opened with, for the whole job
  ErrorManager errors_;
  jpeg_decompress_struct cinfo_{};
  bool created_ = false;
  uint64_t rowsDecoded_ = 0;
};

class JpegImage : public ImageSource {
 public:
  JpegImage(const std::string& path, const ImageInfo& info, std::unique_ptr<JpegDecoder> decoder, SampleFix fix)
      : ImageSource(path, info), decoder_(std::move(decoder)) {
    row_.resize(static_cast<size_t>(info.width) * info.planes);
    conversion_.planes = conversion_.fileSamples = info.planes;
    for (int p = 0; p < info.planes; ++p) conversion_.fixes[p] = fix;
  }

  uint64_t DecodedUnits() const override { return decoder_->RowsDecoded(); }

 protected:
  void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) override {
    Seek(row);
    const ImageInfo& info = Info();
    if (loPlane == 0 && hiPlane == info.planes - 1) {
      ConvertRow(conversion_, row_.data(), info.width, dest);
      return;
    }
    editorRow_.resize(row_.size());
    ConvertRow(conversion_, row_.data(), info.width, editorRow_.data());
    ExtractPlanes(editorRow_.data(), info.planes, loPlane, hiPlane, 1, info.width, dest);
  }

 private:
  void Seek(int row) {
    if (row == current_) return;
    if (row < current_ || current_ == kNone) {
      current_ = kNone;
      if (!decoder_->Open()) Fail(std::string("cannot be decoded again: ") + decoder_->Error());
      next_ = 0;
    }
    while (next_ <= row) {
      // Skipped rows still pass through row_: libjpeg has no cheaper way to skip in general.
      if (!decoder_->NextRow(row_.data())) {
        current_ = kNone;
        Fail("row " + std::to_string(next_) + " cannot be decoded: " + decoder_->Error());
      }
      ++next_;
    }
    current_ = row;
  }

  static constexpr int kNone = -1;
  std::unique_ptr<JpegDecoder> decoder_;
  RowConversion conversion_;
  std::vector<uint8_t> row_;
  std::vector<uint8_t> editorRow_;
  int current_ = kNone;
  int next_ = 0;
};

}  // namespace

std::unique_ptr<ImageSource> OpenJpeg(const std::string& path, FileHandle file, const ImageOptions& options) {
  auto decoder = std::make_unique<JpegDecoder>(std::move(file));
  if (!decoder->ReadHeader()) throw ImageError(path + ": not a readable JPEG file (" + decoder->Error() + ")");
  if (const uint64_t whole = decoder->WholeImageBytes(); whole > kMaxCoefficientBytes)
    throw ImageMemoryError(path + ": this progressive JPEG of " + std::to_string(decoder->Cinfo().image_width) + " x " +
                           std::to_string(decoder->Cinfo().image_height) + " pixels needs " +
                           std::to_string((whole + (1u << 20) - 1) >> 20) + " MiB to decode, more than the " +
                           std::to_string(kMaxCoefficientBytes >> 20) +
                           " MiB allowed; save it as a baseline (not progressive) JPEG to print it");
  const int orientation = options.autorotate ? decoder->Orientation() : 1;
  if (!decoder->Start()) throw ImageError(path + ": not a readable JPEG file (" + decoder->Error() + ")");
  const jpeg_decompress_struct& cinfo = decoder->Cinfo();
  ImageInfo info;
  info.width = static_cast<int32_t>(cinfo.output_width);
  info.height = static_cast<int32_t>(cinfo.output_height);
  if (info.width > 32767 || info.height > 32767)
    throw ImageError(path + ": the image is " + std::to_string(info.width) + " x " +
                     std::to_string(info.height) + " pixels; at most 32767 in each direction can be printed");
  info.planes = cinfo.output_components;
  SampleFix fix = SampleFix::Copy;
  switch (cinfo.out_color_space) {
    case JCS_GRAYSCALE: info.mode = kModeGrayscale; break;
    case JCS_RGB: info.mode = kModeRGB; break;
    case JCS_CMYK:
      info.mode = kModeCMYK;
      // Adobe's CMYK JPEGs already hold inverted samples (255 = no ink), as the editor
      // delivers them; others hold ink amounts.
      if (!cinfo.saw_Adobe_marker) fix = SampleFix::Invert;
      break;
    default: throw ImageError(path + ": this JPEG colour space is not supported");
  }
  if (cinfo.saw_JFIF_marker && cinfo.X_density > 0 && cinfo.Y_density > 0 && cinfo.density_unit != 0) {
    const double perInch = cinfo.density_unit == 2 ? 2.54 : 1.0;
    info.xResolution = cinfo.X_density * perInch;
    info.yResolution = cinfo.Y_density * perInch;
  }
  return OrientImage(std::make_unique<JpegImage>(path, info, std::move(decoder), fix), orientation);
}

}  // namespace vantor::host
