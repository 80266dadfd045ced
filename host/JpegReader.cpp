#include "host/JpegReader.h"

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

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

class JpegDecoder {
 public:
  explicit JpegDecoder(const std::string& path) : path_(path) {
    cinfo_.err = jpeg_std_error(&errors_.base);
    errors_.base.error_exit = OnErrorExit;
    errors_.base.emit_message = OnMessage;
    errors_.message[0] = '\0';
  }
  ~JpegDecoder() { Close(); }

  // Opens the file and starts decompression with the output colour space of the file's kind.
  bool Open() {
    Close();
    file_ = std::fopen(path_.c_str(), "rb");
    if (!file_) {
      std::snprintf(errors_.message, sizeof errors_.message, "%s", std::strerror(errno));
      return false;
    }
    return Start();
  }

  bool NextRow(uint8_t* row) {
    if (setjmp(errors_.jump)) return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&cinfo_, rows, 1) == 1;
  }

  const jpeg_decompress_struct& Cinfo() const { return cinfo_; }
  const char* Error() const { return errors_.message; }

 private:
  bool Start() {
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&cinfo_);
    created_ = true;
    jpeg_stdio_src(&cinfo_, file_);
    jpeg_read_header(&cinfo_, TRUE);
    switch (cinfo_.jpeg_color_space) {
      case JCS_GRAYSCALE: cinfo_.out_color_space = JCS_GRAYSCALE; break;
      case JCS_CMYK:
      case JCS_YCCK: cinfo_.out_color_space = JCS_CMYK; break;
      default: cinfo_.out_color_space = JCS_RGB; break;
    }
    jpeg_start_decompress(&cinfo_);
    return true;
  }

  void Close() {
    if (created_) jpeg_destroy_decompress(&cinfo_);
    created_ = false;
    if (file_) std::fclose(file_);
    file_ = nullptr;
  }

  std::string path_;
  ErrorManager errors_;
  jpeg_decompress_struct cinfo_{};
  bool created_ = false;
  std::FILE* file_ = nullptr;
};

class JpegImage : public ImageSource {
 public:
  JpegImage(const std::string& path, const ImageInfo& info, std::unique_ptr<JpegDecoder> decoder, SampleFix fix)
      : ImageSource(path, info), decoder_(std::move(decoder)), fix_(fix) {
    row_.resize(static_cast<size_t>(info.width) * info.planes);
  }

 protected:
  void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) override {
    Seek(row);
    for (int plane = loPlane; plane <= hiPlane; ++plane) {
      PlaneCopy copy;
      copy.src = row_.data();
      copy.srcStride = Info().planes;
      copy.srcSample = plane;
      copy.dest = dest;
      copy.destStride = hiPlane - loPlane + 1;
      copy.destSample = plane - loPlane;
      copy.width = Info().width;
      copy.bytesPerSample = 1;
      copy.fix = fix_;
      CopyPlane(copy);
    }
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
  SampleFix fix_;
  std::vector<uint8_t> row_;
  int current_ = kNone;
  int next_ = 0;
};

}  // namespace

std::unique_ptr<ImageSource> OpenJpeg(const std::string& path) {
  auto decoder = std::make_unique<JpegDecoder>(path);
  if (!decoder->Open()) throw ImageError(path + ": not a readable JPEG file (" + decoder->Error() + ")");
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
  return std::make_unique<JpegImage>(path, info, std::move(decoder), fix);
}

}  // namespace vantor::host
