// TIFF, PNG and JPEG files through the Windows Imaging Component, the system's own decoders.
// The first frame is read one row at a time (CopyPixels of a one-row rectangle) and turned into
// the editor's sample conventions; only one row is held here. Layouts WIC does not decode, or
// that the editor has no mode for, are refused with a message naming them.
#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/ExifOrientation.h"
#include "host/ImageOrientation.h"
#include "host/JpegReader.h"
#include "host/PngReader.h"
#include "host/TiffReader.h"
#include "hostapi/ExportRecord.h"
#include "platform/win32/WinText.h"

namespace vantor::host {

namespace {

// Owns one COM reference.
template <typename T>
class Ref {
 public:
  Ref() = default;
  ~Ref() { Reset(); }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  Ref(Ref&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  T** Out() {
    Reset();
    return &p_;
  }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// How the decoded rows become the editor's.
enum class Convert {
  Copy,          // already in the editor's layout
  InvertBits,    // 1 bit per pixel, WIC's set bit is white
  Invert,        // CMYK: WIC's 0 is no ink, the editor's 255
  SwapBgr,       // three samples in blue, green, red order
  UnpackIndices  // palette indices of fewer than 8 bits
};

struct Layout {
  WICPixelFormatGUID read;  // the format the rows are fetched in
  int16_t mode;
  int planes;
  int bytesPerSample;
  Convert convert;
  unsigned bitsPerPixel;  // of `read`
  int samples = 0;        // samples per fetched pixel; 0: `planes`
  int alphaAt = -1;       // the fetched pixel's alpha sample; -1: none
  bool premultiplied = false;  // the fetched colour samples are already multiplied by alpha
};

std::string FormatName(const GUID& format) {
  struct Named {
    const GUID* guid;
    const char* name;
  };
  static const Named kNames[] = {
      {&GUID_WICPixelFormat32bppCMYK, "32-bit CMYK"},       {&GUID_WICPixelFormat64bppCMYK, "64-bit CMYK"},
      {&GUID_WICPixelFormat40bppCMYKAlpha, "CMYK with alpha"},       {&GUID_WICPixelFormat32bppGrayFloat, "32-bit float grey"}, {&GUID_WICPixelFormat128bppRGBAFloat, "float RGBA"},
  };
  for (const Named& n : kNames)
    if (IsEqualGUID(*n.guid, format)) return n.name;
  return "this pixel layout";
}

// The editor's mode for the frame's pixel format, and how its rows are fetched.
bool ChooseLayout(const WICPixelFormatGUID& native, Layout* out) {
  auto is = [&](const GUID& g) { return IsEqualGUID(native, g) != 0; };
  if (is(GUID_WICPixelFormatBlackWhite)) {
    *out = {native, kModeBitmap, 1, 1, Convert::InvertBits, 1};
  } else if (is(GUID_WICPixelFormat2bppGray) || is(GUID_WICPixelFormat4bppGray) || is(GUID_WICPixelFormat8bppGray)) {
    *out = {GUID_WICPixelFormat8bppGray, kModeGrayscale, 1, 1, Convert::Copy, 8};
  } else if (is(GUID_WICPixelFormat16bppGray)) {
    *out = {native, kModeGray16, 1, 2, Convert::Copy, 16};
  } else if (is(GUID_WICPixelFormat8bppIndexed)) {
    *out = {native, kModeIndexed, 1, 1, Convert::Copy, 8};
  } else if (is(GUID_WICPixelFormat1bppIndexed) || is(GUID_WICPixelFormat2bppIndexed) ||
             is(GUID_WICPixelFormat4bppIndexed)) {
    const unsigned bits = is(GUID_WICPixelFormat1bppIndexed) ? 1 : is(GUID_WICPixelFormat2bppIndexed) ? 2 : 4;
    *out = {native, kModeIndexed, 1, 1, Convert::UnpackIndices, bits};
  } else if (is(GUID_WICPixelFormat48bppRGB)) {
    *out = {native, kModeRGB48, 3, 2, Convert::Copy, 48};
  } else if (is(GUID_WICPixelFormat24bppRGB)) {
    *out = {native, kModeRGB, 3, 1, Convert::Copy, 24};
  } else if (is(GUID_WICPixelFormat32bppBGRA) || is(GUID_WICPixelFormat32bppPBGRA)) {
    // Alpha is read to composite the pixel on white, as the paper shows through.
    *out = {native, kModeRGB, 3, 1, Convert::SwapBgr, 32, 4, 3, is(GUID_WICPixelFormat32bppPBGRA)};
  } else if (is(GUID_WICPixelFormat32bppRGBA) || is(GUID_WICPixelFormat32bppPRGBA)) {
    *out = {native, kModeRGB, 3, 1, Convert::Copy, 32, 4, 3, is(GUID_WICPixelFormat32bppPRGBA)};
  } else if (is(GUID_WICPixelFormat64bppRGBA) || is(GUID_WICPixelFormat64bppPRGBA)) {
    *out = {native, kModeRGB48, 3, 2, Convert::Copy, 64, 4, 3, is(GUID_WICPixelFormat64bppPRGBA)};
  } else if (is(GUID_WICPixelFormat24bppBGR) || is(GUID_WICPixelFormat32bppBGR) || is(GUID_WICPixelFormat32bppRGB)) {
    *out = {GUID_WICPixelFormat24bppBGR, kModeRGB, 3, 1, Convert::SwapBgr, 24};
  } else if (is(GUID_WICPixelFormat32bppCMYK)) {
    *out = {native, kModeCMYK, 4, 1, Convert::Invert, 32};
  } else {
    return false;
  }
  return true;
}

class WicImage : public ImageSource {
 public:
  WicImage(const std::string& path, const ImageInfo& info, Ref<IWICBitmapSource> rows, const Layout& layout)
      : ImageSource(path, info), rows_(std::move(rows)), layout_(layout) {
    stride_ = (static_cast<std::size_t>(info.width) * layout.bitsPerPixel + 7) / 8;
    stride_ = (stride_ + 3) / 4 * 4;
    row_.resize(stride_);
  }

 protected:
  void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) override {
    const ImageInfo& info = Info();
    const WICRect rect{0, row, info.width, 1};
    const HRESULT hr = rows_->CopyPixels(&rect, static_cast<UINT>(stride_), static_cast<UINT>(row_.size()), row_.data());
    if (FAILED(hr)) Fail("row " + std::to_string(row) + " cannot be decoded (" + Hex(hr) + ")");
    const uint8_t* src = row_.data();
    const int width = info.width;
    switch (layout_.convert) {
      case Convert::InvertBits: {
        const std::size_t bytes = (static_cast<std::size_t>(width) + 7) / 8;
        for (std::size_t i = 0; i < bytes; ++i) dest[i] = static_cast<uint8_t>(~src[i]);
        if (width % 8) dest[bytes - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
        return;
      }
      case Convert::UnpackIndices: {
        const unsigned bits = layout_.bitsPerPixel;
        const unsigned mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
          const std::size_t bit = static_cast<std::size_t>(x) * bits;
          dest[x] = static_cast<uint8_t>((src[bit / 8] >> (8 - bits - bit % 8)) & mask);
        }
        return;
      }
      default:
        break;
    }
    const int planes = layout_.planes;
    const int samples = layout_.samples ? layout_.samples : planes;
    const int bps = layout_.bytesPerSample;
    const int outPlanes = hiPlane - loPlane + 1;
    const uint32_t max = bps == 2 ? 0xFFFF : 0xFF;
    for (int x = 0; x < width; ++x) {
      const uint8_t* pixel = src + static_cast<std::size_t>(x) * samples * bps;
      const uint32_t alpha = layout_.alphaAt >= 0 ? Load(pixel + layout_.alphaAt * bps, bps) : max;
      for (int plane = loPlane; plane <= hiPlane; ++plane) {
        const int from = layout_.convert == Convert::SwapBgr ? planes - 1 - plane : plane;
        uint32_t v = Load(pixel + from * bps, bps);
        if (layout_.convert == Convert::Invert) v = max - v;
        if (alpha != max) v = OnWhite(v, alpha, max);
        uint8_t* d = dest + (static_cast<std::size_t>(x) * outPlanes + (plane - loPlane)) * bps;
        d[0] = static_cast<uint8_t>(v);
        if (bps == 2) d[1] = static_cast<uint8_t>(v >> 8);
      }
    }
  }

 private:
  // WIC's 16-bit samples are in the machine's (little-endian) order, as the editor's are.
  static uint32_t Load(const uint8_t* p, int bps) { return bps == 1 ? p[0] : uint32_t{p[0]} | uint32_t{p[1]} << 8; }

  // The pixel over white paper, rounded as the other platform's readers round it, so that both
  // write the same job.
  uint32_t OnWhite(uint32_t v, uint32_t alpha, uint32_t max) const {
    if (layout_.premultiplied) return std::min(max, v + (max - alpha));
    return static_cast<uint32_t>((uint64_t{v} * alpha + uint64_t{max} * (max - alpha) + max / 2) / max);
  }

  static std::string Hex(HRESULT hr) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    return text;
  }

  Ref<IWICBitmapSource> rows_;
  Layout layout_;
  std::size_t stride_ = 0;
  std::vector<uint8_t> row_;
};

uint32_t Big16(const uint8_t* p) { return uint32_t{p[0]} << 8 | p[1]; }
uint32_t Big32(const uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }

// WIC reports 96 ppi for a file that states no resolution; the editor assumes 72 then. So
// whether the file states one is read from the file itself: the JFIF header's density with a
// unit, a PNG's pHYs chunk in metres, a TIFF's XResolution tag.
// Hands each marker segment before the image data to `take(marker, data)` until it returns true;
// false when none did.
template <typename Take>
bool ScanJpegSegments(std::FILE* file, Take take) {
  uint8_t head[2];
  if (std::fread(head, 1, 2, file) != 2 || head[0] != 0xFF || head[1] != 0xD8) return false;
  std::vector<uint8_t> segment;
  for (;;) {
    uint8_t marker[4];
    if (std::fread(marker, 1, 4, file) != 4 || marker[0] != 0xFF) return false;
    const uint32_t length = Big16(marker + 2);
    if (marker[1] == 0xDA || (marker[1] >= 0xC0 && marker[1] <= 0xCF && marker[1] != 0xC4 && marker[1] != 0xCC) ||
        length < 2)
      return false;  // the image data begins
    segment.resize(length - 2);
    if (std::fread(segment.data(), 1, segment.size(), file) != segment.size()) return false;
    if (take(marker[1], segment)) return true;
  }
}

bool JpegStatesResolution(std::FILE* file) {
  bool states = false;
  ScanJpegSegments(file, [&](uint8_t marker, const std::vector<uint8_t>& segment) {
    if (marker != 0xE0 || segment.size() < 12 || std::memcmp(segment.data(), "JFIF", 5) != 0) return false;
    states = segment[7] != 0 && Big16(&segment[8]) > 0 && Big16(&segment[10]) > 0;
    return true;
  });
  return states;
}

// Not every system's JPEG decoder gives the EXIF block's orientation through the metadata
// reader (Wine's does not), so it is read from the file's first APP1 "Exif" segment, as the
// other platform's reader reads it.
int JpegOrientation(const std::string& path) {
  std::FILE* file = _wfopen(platform::Wide(path).c_str(), L"rb");
  if (!file) return 1;
  int orientation = 1;
  ScanJpegSegments(file, [&](uint8_t marker, const std::vector<uint8_t>& segment) {
    if (marker != 0xE1 || segment.size() < 6 || std::memcmp(segment.data(), "Exif\0\0", 6) != 0) return false;
    orientation = ExifOrientation(segment.data(), segment.size());
    return true;
  });
  std::fclose(file);
  return orientation;
}

// The PNG's colour type from its header; -1 when it cannot be read.
int PngColourType(const std::string& path) {
  std::FILE* file = _wfopen(platform::Wide(path).c_str(), L"rb");
  if (!file) return -1;
  uint8_t head[26];
  const bool read = std::fread(head, 1, sizeof head, file) == sizeof head && std::memcmp(head + 12, "IHDR", 4) == 0;
  std::fclose(file);
  return read ? head[25] : -1;
}

// The pHYs chunk's pixels per metre; false when the file states no resolution in metres.
bool PngPixelsPerMetre(std::FILE* file, uint32_t* x, uint32_t* y) {
  uint8_t signature[8];
  if (std::fread(signature, 1, 8, file) != 8) return false;
  for (;;) {
    uint8_t chunk[8];
    if (std::fread(chunk, 1, 8, file) != 8) return false;
    const uint32_t length = Big32(chunk);
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || std::memcmp(chunk + 4, "IEND", 4) == 0) return false;
    if (std::memcmp(chunk + 4, "pHYs", 4) == 0 && length == 9) {
      uint8_t phys[9];
      if (std::fread(phys, 1, 9, file) != 9 || phys[8] != 1 || Big32(phys) == 0 || Big32(phys + 4) == 0) return false;
      *x = Big32(phys);
      *y = Big32(phys + 4);
      return true;
    }
    if (std::fseek(file, static_cast<long>(length) + 4, SEEK_CUR) != 0) return false;
  }
}

bool TiffStatesResolution(IWICBitmapFrameDecode* frame) {
  Ref<IWICMetadataQueryReader> query;
  if (FAILED(frame->GetMetadataQueryReader(query.Out()))) return true;  // cannot tell: trust WIC
  PROPVARIANT value;
  PropVariantInit(&value);
  const bool found = SUCCEEDED(query->GetMetadataByName(L"/ifd/{ushort=282}", &value));
  PropVariantClear(&value);
  return found;
}

// Metres hold no whole number of inches: a value within 0.0128 ppi of a whole one (what a
// whole ppi becomes after rounding to whole pixels per metre) is taken as that whole one.
double PixelsPerInch(uint32_t perMetre) {
  const double ppi = perMetre * 0.0254;
  const double whole = std::round(ppi);
  return std::fabs(ppi - whole) <= 0.0128 ? whole : ppi;
}

// The resolution the file states, in pixels per inch; false when it states none.
bool StatedResolution(const std::string& path, const char* kind, IWICBitmapFrameDecode* frame, double* x,
                      double* y) {
  const bool png = std::strcmp(kind, "PNG") == 0;
  bool states = true;
  if (std::strcmp(kind, "TIFF") == 0) {
    states = TiffStatesResolution(frame);
  } else if (std::FILE* file = _wfopen(platform::Wide(path).c_str(), L"rb")) {
    uint32_t perMetreX = 0, perMetreY = 0;
    states = png ? PngPixelsPerMetre(file, &perMetreX, &perMetreY) : JpegStatesResolution(file);
    std::fclose(file);
    if (states && png) {
      *x = PixelsPerInch(perMetreX);
      *y = PixelsPerInch(perMetreY);
      return true;
    }
  }
  return states && SUCCEEDED(frame->GetResolution(x, y));
}

IWICImagingFactory* Factory() {
  static IWICImagingFactory* factory = [] {
    const HRESULT init = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)init;  // already initialised in another mode is fine for an in-process factory
    IWICImagingFactory* made = nullptr;
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                  reinterpret_cast<void**>(&made))))
      made = nullptr;
    return made;
  }();
  return factory;
}

// The orientation tag (1-8) of a TIFF or of a JPEG's EXIF block; 1 when there is none.
int OrientationOf(const std::string& path, IWICBitmapFrameDecode* frame, const char* kind) {
  if (std::strcmp(kind, "JPEG") == 0) return JpegOrientation(path);
  Ref<IWICMetadataQueryReader> query;
  if (FAILED(frame->GetMetadataQueryReader(query.Out()))) return 1;
  const wchar_t* name = L"/ifd/{ushort=274}";
  PROPVARIANT value;
  PropVariantInit(&value);
  int orientation = 1;
  if (SUCCEEDED(query->GetMetadataByName(name, &value)) && value.vt == VT_UI2 && value.uiVal >= 1 && value.uiVal <= 8)
    orientation = value.uiVal;
  PropVariantClear(&value);
  return orientation;
}

std::unique_ptr<ImageSource> OpenWithWic(const std::string& path, const char* kind, const ImageOptions& options) {
  IWICImagingFactory* factory = Factory();
  if (!factory) throw ImageError(path + ": the Windows Imaging Component is not available");
  Ref<IWICBitmapDecoder> decoder;
  const std::wstring wide = platform::Wide(path);
  if (FAILED(factory->CreateDecoderFromFilename(wide.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                                decoder.Out())))
    throw ImageError(path + ": the system cannot decode this " + kind + " file");
  // Pages: TIFF files may hold several; the others hold one.
  UINT pages = 1;
  if (FAILED(decoder->GetFrameCount(&pages)) || pages == 0) throw ImageError(path + ": the " + kind + " file has no image");
  if (options.page > static_cast<int>(pages))
    throw ImageError(path + ": there is no page " + std::to_string(options.page) + ": the file has " +
                     std::to_string(pages) + (pages == 1 ? " page" : " pages"));
  std::string notice;
  if (options.page == 0 && pages > 1)
    notice = "the file has " + std::to_string(pages) + " pages; printing page 1 (choose another with --page N)";
  const UINT page = options.page > 1 ? static_cast<UINT>(options.page - 1) : 0;
  Ref<IWICBitmapFrameDecode> frame;
  if (FAILED(decoder->GetFrame(page, frame.Out())))
    throw ImageError(path + ": page " + std::to_string(page + 1) + " cannot be read");
  UINT width = 0, height = 0;
  WICPixelFormatGUID native{};
  if (FAILED(frame->GetSize(&width, &height)) || FAILED(frame->GetPixelFormat(&native)))
    throw ImageError(path + ": the " + kind + " file's size or layout cannot be read");
  if (width == 0 || height == 0 || width > 30000 || height > 30000)
    throw ImageError(path + ": the image is " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels; the editor takes 1 to 30000 in each direction");
  Layout layout{};
  if (!ChooseLayout(native, &layout))
    throw ImageError(path + ": " + FormatName(native) + " " + kind + " images cannot be printed from here");
  if (layout.alphaAt >= 0 && std::strcmp(kind, "PNG") == 0 && PngColourType(path) == 4) {
    // Grey with alpha arrives as colour with equal samples: the editor's mode stays grey.
    layout.mode = layout.bytesPerSample == 2 ? kModeGray16 : kModeGrayscale;
    layout.planes = 1;
    layout.convert = Convert::Copy;
  }

  ImageInfo info;
  info.mode = layout.mode;
  info.width = static_cast<int32_t>(width);
  info.height = static_cast<int32_t>(height);
  info.planes = layout.planes;
  info.bytesPerSample = layout.bytesPerSample;
  double dpiX = 0, dpiY = 0;
  if (StatedResolution(path, kind, frame.Get(), &dpiX, &dpiY)) {
    info.xResolution = dpiX > 0 ? dpiX : (dpiY > 0 ? dpiY : 72.0);
    info.yResolution = dpiY > 0 ? dpiY : info.xResolution;
  }
  if (layout.mode == kModeIndexed) {
    Ref<IWICPalette> palette;
    UINT count = 0;
    WICColor colours[256] = {};
    if (FAILED(factory->CreatePalette(palette.Out())) || FAILED(frame->CopyPalette(palette.Get())) ||
        FAILED(palette->GetColors(256, colours, &count)))
      throw ImageError(path + ": the " + kind + " file's palette cannot be read");
    for (UINT i = 0; i < count && i < 256; ++i) {
      info.red[i] = static_cast<uint8_t>(colours[i] >> 16);
      info.green[i] = static_cast<uint8_t>(colours[i] >> 8);
      info.blue[i] = static_cast<uint8_t>(colours[i]);
    }
  }

  Ref<IWICBitmapSource> rows;
  if (IsEqualGUID(layout.read, native)) {
    frame->QueryInterface(IID_IWICBitmapSource, reinterpret_cast<void**>(rows.Out()));
  } else {
    Ref<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.Out())) ||
        FAILED(converter->Initialize(frame.Get(), layout.read, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
      throw ImageError(path + ": the system cannot convert this " + kind + " file's pixels");
    converter->QueryInterface(IID_IWICBitmapSource, reinterpret_cast<void**>(rows.Out()));
  }
  if (!rows) throw ImageError(path + ": the " + kind + " file's pixels cannot be read");
  const int orientation = options.autorotate && std::strcmp(kind, "PNG") != 0 ? OrientationOf(path, frame.Get(), kind) : 1;
  auto image = std::make_unique<WicImage>(path, info, std::move(rows), layout);
  if (!notice.empty()) image->SetNotice(notice);
  return OrientImage(std::move(image), orientation);
}

}  // namespace

// The system's decoders open the file by name themselves; the host's handle is closed here.
std::unique_ptr<ImageSource> OpenTiff(const std::string& path, FileHandle file, const ImageOptions& options) {
  file.reset();
  return OpenWithWic(path, "TIFF", options);
}
std::unique_ptr<ImageSource> OpenPng(const std::string& path, FileHandle file) {
  file.reset();
  return OpenWithWic(path, "PNG", {});
}
std::unique_ptr<ImageSource> OpenJpeg(const std::string& path, FileHandle file, const ImageOptions& options) {
  file.reset();
  return OpenWithWic(path, "JPEG", options);
}

}  // namespace vantor::host
