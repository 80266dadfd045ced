/*
 * Opens one page of a TIFF through libtiff and serves its rows in the editor's format. OpenTiff
 * supplies the I/O callbacks and picks the page, DescribeLayout checks the tags and settles mode,
 * planes and fixes, and TiffImage then decodes on demand: ReadRow works out which strip or row of
 * tiles holds the row, Block decodes or reuses it, and the SampleConvert functions produce the
 * editor's samples. DescribeLayout must run before TiffImage is built, since it can switch
 * libtiff's JPEG output to RGB. One heap string collects libtiff's errors for both opening and
 * reading.
 */
#include "host/TiffReader.h"

#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/ImageOrientation.h"
#include "host/SampleConvert.h"
#include "hostapi/ExportRecord.h"

namespace vantor::host {
namespace {

// A strip or row of tiles larger than this is refused rather than allocated: no image the
// plug-in can print needs it, and a corrupt header must not exhaust memory.
constexpr uint64_t kMaxBlockBytes = 256u << 20;
// Must not exceed the length of RowConversion::fixes, which the TiffImage constructor fills by
// plane.
constexpr int kMaxPlanes = 8;

// Only the first message is kept until Reason empties the string; text beyond 511 characters is
// cut off. Returning 1 tells libtiff the message is dealt with, so its global handler does not
// print it too.
int CollectMessage(TIFF*, void* user, const char* module, const char* fmt, va_list ap) {
  char text[512];
  std::vsnprintf(text, sizeof text, fmt, ap);
  auto* out = static_cast<std::string*>(user);
  if (out->empty()) *out = module && *module ? std::string(module) + ": " + text : std::string(text);
  return 1;
}

int IgnoreMessage(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// How the file's samples become the editor's: the mode and, per delivered plane, the fix.
struct Layout {
  ImageInfo info;
  std::vector<SampleFix> fixes;
  bool bitmapSetIsWhite = false;
  int alphaSample = -1;  // file sample holding alpha, -1 none
  bool premultiplied = false;
  int orientation = ORIENTATION_TOPLEFT;
};

// Once constructed, owns the file, the TIFF handle and the error string. It keeps one decoded
// block per plane group, so reading rows in order decodes each strip or tile once, while jumping
// between blocks decodes them again.
class TiffImage : public ImageSource {
 public:
  TiffImage(const std::string& path, FileHandle file, TIFF* tif, std::string* errors, const Layout& layout)
      : ImageSource(path, layout.info), file_(std::move(file)), tif_(tif), errors_(errors), layout_(layout) {
    uint16_t spp = 1, bps = 1, config = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif_, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif_, TIFFTAG_PLANARCONFIG, &config);
    fileSamples_ = spp;
    separate_ = config == PLANARCONFIG_SEPARATE && spp > 1;
    tiled_ = TIFFIsTiled(tif_);
    if (tiled_) {
      uint32_t tw = 0, th = 0;
      TIFFGetField(tif_, TIFFTAG_TILEWIDTH, &tw);
      TIFFGetField(tif_, TIFFTAG_TILELENGTH, &th);
      if (tw == 0 || th == 0) Fail("the tile size is missing");
      tileWidth_ = tw;
      blockRows_ = th;
      tileBytes_ = static_cast<uint64_t>(TIFFTileSize64(tif_));
      tileRowBytes_ = static_cast<uint64_t>(TIFFTileRowSize64(tif_));
    } else {
      uint32_t rps = 0;
      TIFFGetFieldDefaulted(tif_, TIFFTAG_ROWSPERSTRIP, &rps);
      // A file without this tag reports the largest 32-bit value, meaning one strip for the whole
      // image; the upper bound brings that down to the height. The lower bound keeps ReadRow from
      // dividing by zero.
      blockRows_ = std::clamp<uint32_t>(rps, 1, static_cast<uint32_t>(Info().height));
    }
    const uint64_t samplesInRow = separate_ ? 1 : spp;
    // Rounded up to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    rowBytes_ = (static_cast<uint64_t>(Info().width) * samplesInRow * bps + 7) / 8;
    // Tiles may overhang the right edge: an image 600 wide with 256-pixel tiles decodes to 768
    // pixels per row. LoadTiles copies whole tile rows, so the buffer row must hold the overhang
    // too.
    if (tiled_) rowBytes_ = std::max(rowBytes_, tileRowBytes_ * TilesAcross());
    if (rowBytes_ * blockRows_ > kMaxBlockBytes || tileBytes_ > kMaxBlockBytes)
      Fail("its strips or tiles are too large to read (" + std::to_string(rowBytes_ * blockRows_) +
           " bytes)");
    cache_.resize(separate_ ? spp : 1);
    conversion_.planes = layout.info.planes;
    conversion_.fileSamples = spp;
    conversion_.bytesPerSample = layout.info.bytesPerSample;
    conversion_.order = SampleOrder::Native;  // libtiff swaps to the machine's order
    for (int p = 0; p < layout.info.planes && p < 8; ++p) conversion_.fixes[p] = layout.fixes[p];
    conversion_.alphaSample = layout.alphaSample;
    conversion_.premultiplied = layout.premultiplied;
    // A planar file's samples beyond the colour planes and alpha are never read.
    if (separate_) conversion_.fileSamples = std::max(layout.info.planes, layout.alphaSample + 1);
    // ReadRow lays out chunky_ by fileSamples_ and ConvertRow reads it by conversion_.fileSamples,
    // so the two must agree. RGB with alpha as fourth sample gives max(3, 3 + 1) = 4; RGB with
    // some other extra sample gives max(3, -1 + 1) = 3.
    if (separate_) fileSamples_ = conversion_.fileSamples;
  }

  ~TiffImage() override {
    // Closed first, while the error string and the file still exist; file_ is destroyed only after
    // this body.
    TIFFClose(tif_);
    delete errors_;
  }

 protected:
  uint64_t DecodedUnits() const override { return decoded_; }

 protected:
  void ReadRow(int row, int loPlane, int hiPlane, uint8_t* dest) override {
    const ImageInfo& info = Info();
    // With 16 rows per strip, row 37 is in block 2, at row 5 of it.
    const uint32_t block = static_cast<uint32_t>(row) / blockRows_;
    const uint64_t offset = (row % blockRows_) * rowBytes_;
    if (info.mode == kModeBitmap) {
      CopyBitmapRow(Block(0, block) + offset, info.width, layout_.bitmapSetIsWhite, dest);
      return;
    }
    const uint8_t* fileRow = Block(0, block) + offset;
    if (separate_) {
      // One strip per sample: gather the samples of each pixel as a chunky file row.
      const size_t bps = static_cast<size_t>(info.bytesPerSample);
      chunky_.resize(static_cast<size_t>(info.width) * fileSamples_ * bps);
      for (int s = 0; s < conversion_.fileSamples; ++s) {
        // Each sample has its own cache entry, so going round the planes for every row does not
        // push out the others' blocks.
        const uint8_t* plane = Block(s, block) + offset;
        for (size_t x = 0; x < static_cast<size_t>(info.width); ++x)
          std::memcpy(chunky_.data() + (x * fileSamples_ + s) * bps, plane + x * bps, bps);
      }
      fileRow = chunky_.data();
    }
    const bool allPlanes = loPlane == 0 && hiPlane == info.planes - 1;
    if (allPlanes) {
      ConvertRow(conversion_, fileRow, info.width, dest);
      return;
    }
    // ConvertRow delivers all planes at once, so a partial request goes through a scratch row:
    // green alone from RGB still converts three samples per pixel, then keeps plane 1.
    editorRow_.resize(info.RowBytes(info.planes));
    ConvertRow(conversion_, fileRow, info.width, editorRow_.data());
    ExtractPlanes(editorRow_.data(), info.planes, loPlane, hiPlane, info.bytesPerSample, info.width, dest);
  }

 private:
  struct CachedBlock {
    std::vector<uint8_t> bytes;
    // -1 means nothing valid is held; being 64-bit, it cannot equal any block number.
    int64_t index = -1;
  };

  // Rounds up: 600 pixels in 256-pixel tiles need (600 + 255) / 256 = 3.
  uint32_t TilesAcross() const { return (static_cast<uint32_t>(Info().width) + tileWidth_ - 1) / tileWidth_; }
  // The last block may be short: 400 rows in blocks of 64 leave 400 - 6 x 64 = 16 for block 6. The
  // block must start inside the image, or the unsigned subtraction wraps.
  uint32_t RowsIn(uint32_t block) const {
    return std::min<uint32_t>(blockRows_, static_cast<uint32_t>(Info().height) - block * blockRows_);
  }

  // The decoded rows of strip (or row of tiles) `block` of plane group `group`.
  const uint8_t* Block(int group, uint32_t block) {
    CachedBlock& cached = cache_[group];
    if (cached.index == block) return cached.bytes.data();
    // Marked empty before loading, so if that throws, a half-filled buffer is not taken for a
    // decoded block on the next call.
    cached.index = -1;
    cached.bytes.resize(rowBytes_ * blockRows_);
    if (tiled_)
      LoadTiles(group, block, cached.bytes.data());
    else
      LoadStrip(group, block, cached.bytes.data());
    cached.index = block;
    return cached.bytes.data();
  }

  void LoadStrip(int group, uint32_t block, uint8_t* out) {
    const uint32_t stripsPerPlane = (static_cast<uint32_t>(Info().height) + blockRows_ - 1) / blockRows_;
    // Planar files number their strips plane by plane: with 25 strips per plane, block 3 of plane
    // 2 is strip 2 x 25 + 3 = 53.
    const uint32_t strip = static_cast<uint32_t>(group) * stripsPerPlane + block;
    const tmsize_t want = static_cast<tmsize_t>(RowsIn(block) * rowBytes_);
    const tmsize_t got = TIFFReadEncodedStrip(tif_, strip, out, want);
    ++decoded_;
    // Catches a short strip as well as libtiff's -1 for an error.
    if (got < want) Fail("strip " + std::to_string(strip) + " cannot be read" + Reason());
  }

  void LoadTiles(int group, uint32_t block, uint8_t* out) {
    tile_.resize(tileBytes_);
    const uint32_t y = block * blockRows_;
    const uint32_t rows = RowsIn(block);
    for (uint32_t t = 0; t < TilesAcross(); ++t) {
      const uint32_t tile = TIFFComputeTile(tif_, t * tileWidth_, y, 0, static_cast<uint16_t>(group));
      ++decoded_;
      if (TIFFReadEncodedTile(tif_, tile, tile_.data(), static_cast<tmsize_t>(tileBytes_)) < 0)
        Fail("tile " + std::to_string(tile) + " cannot be read" + Reason());
      // Bottom tiles decode at full height, so rows past the image are left out. With 256-pixel
      // tiles of 8-bit RGB, tile 1 lands 768 bytes into each output row.
      for (uint32_t r = 0; r < rows; ++r)
        std::copy_n(tile_.data() + r * tileRowBytes_, tileRowBytes_, out + r * rowBytes_ + t * tileRowBytes_);
    }
  }

  // Clearing the message makes room for the next failure's, as CollectMessage writes only into an
  // empty string.
  std::string Reason() {
    std::string reason = errors_->empty() ? std::string(" (the file is damaged or truncated)") : " (" + *errors_ + ")";
    errors_->clear();
    return reason;
  }

  FileHandle file_;  // read by libtiff through the procedures below; closed after it
  TIFF* tif_;
  std::string* errors_;  // owned; libtiff's error handler writes here
  Layout layout_;
  int fileSamples_ = 1;
  bool separate_ = false;
  bool tiled_ = false;
  uint32_t blockRows_ = 1;
  uint32_t tileWidth_ = 0;
  uint64_t tileBytes_ = 0;
  uint64_t tileRowBytes_ = 0;
  // Distance between rows in a cached block; covers a single sample per pixel when the file is
  // planar.
  uint64_t rowBytes_ = 0;
  std::vector<CachedBlock> cache_;
  std::vector<uint8_t> tile_;
  std::vector<uint8_t> chunky_;     // a planar file's row gathered by pixel
  std::vector<uint8_t> editorRow_;  // a converted row when only some planes are asked for
  RowConversion conversion_;
  uint64_t decoded_ = 0;            // strips and tiles decoded
};

// Pixels per inch, or 0 when the file gives no usable value; 118.11 per centimetre becomes about
// 300. Writing the test as !(value > 0) also turns away NaN.
double Resolution(TIFF* tif, ttag_t tag, uint16_t unit) {
  float value = 0;
  if (!TIFFGetField(tif, tag, &value) || !(value > 0) || !std::isfinite(value)) return 0;
  if (unit == RESUNIT_CENTIMETER) return value * 2.54;
  if (unit == RESUNIT_NONE) return 0;  // an aspect ratio only
  return value;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& problem) {
  throw ImageError(path + ": " + problem);
}

// Refuses what the reading code cannot handle, so TiffImage can count on sides of 1 to 32767,
// samples of 1, 8 or 16 bits and at most 8 colour planes.
Layout DescribeLayout(const std::string& path, TIFF* tif) {
  Layout layout;
  ImageInfo& info = layout.info;
  uint32_t width = 0, height = 0;
  uint16_t spp = 1, bps = 1, photometric = 0, format = SAMPLEFORMAT_UINT, compression = COMPRESSION_NONE;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
    Refuse(path, "the photometric interpretation tag is missing");
  if (width == 0 || height == 0) Refuse(path, "the image has no pixels");
  if (width > 32767 || height > 32767)
    Refuse(path, "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels; at most 32767 in each direction can be printed");
  if (bps != 1 && bps != 8 && bps != 16)
    Refuse(path, std::to_string(bps) + " bits per sample are not supported (1, 8 or 16 only)");
  if (format != SAMPLEFORMAT_UINT && !(format == SAMPLEFORMAT_INT && photometric == PHOTOMETRIC_CIELAB))
    Refuse(path, "floating-point or signed samples are not supported");
  uint16_t extraCount = 0;
  uint16_t* extraKinds = nullptr;
  TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds);
  // The printer has no transparency: alpha is composited on white; other extra samples are
  // left out.
  const int colour = extraCount < spp ? spp - extraCount : spp;
  for (int k = 0; k < extraCount && colour + k < spp; ++k)
    if (extraKinds[k] == EXTRASAMPLE_ASSOCALPHA || extraKinds[k] == EXTRASAMPLE_UNASSALPHA) {
      layout.alphaSample = colour + k;
      layout.premultiplied = extraKinds[k] == EXTRASAMPLE_ASSOCALPHA;
      break;
    }
  if (colour > kMaxPlanes) Refuse(path, std::to_string(spp) + " samples per pixel are not supported");

  info.width = static_cast<int32_t>(width);
  info.height = static_cast<int32_t>(height);
  info.bytesPerSample = bps == 16 ? 2 : 1;
  info.planes = colour;
  layout.fixes.assign(colour, SampleFix::Copy);
  auto needBits = [&](std::initializer_list<int> allowed, const char* what) {
    if (std::find(allowed.begin(), allowed.end(), bps) == allowed.end())
      Refuse(path, std::string(what) + " images with " + std::to_string(bps) + " bits per sample are not supported");
  };

  switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK: {
      const bool whiteIsZero = photometric == PHOTOMETRIC_MINISWHITE;
      if (colour == 1) {
        if (bps == 1) {
          info.mode = kModeBitmap;
          if (spp != 1) Refuse(path, "1-bit images with extra samples are not supported");
          // The editor's set bit is black, so a file where 1 means white must be inverted.
          layout.bitmapSetIsWhite = !whiteIsZero;
        } else {
          info.mode = bps == 16 ? kModeGray16 : kModeGrayscale;
          if (whiteIsZero) layout.fixes[0] = SampleFix::Invert;
        }
      } else {
        // Channels without a colour model: the editor's Duotone (two inks) or Multichannel.
        needBits({8}, "multichannel");
        info.mode = colour == 2 ? kModeDuotone : kModeMultichannel;
      }
      break;
    }
    case PHOTOMETRIC_PALETTE: {
      // Also guards the loops below: libtiff's colour map has one entry per sample value, 256 only
      // at 8 bits.
      needBits({8}, "palette");
      if (colour != 1) Refuse(path, "palette images with several samples per pixel are not supported");
      uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
      if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) Refuse(path, "the palette is missing");
      // Some writers store 8-bit values in the 16-bit palette entries.
      bool eightBit = true;
      for (int i = 0; i < 256; ++i) eightBit = eightBit && r[i] < 256 && g[i] < 256 && b[i] < 256;
      // A 16-bit entry of 65535 becomes 65535 >> 8 = 255. One entry of 256 or more is enough to
      // have the whole palette treated as 16-bit.
      const int shift = eightBit ? 0 : 8;
      for (int i = 0; i < 256; ++i) {
        info.red[i] = static_cast<uint8_t>(r[i] >> shift);
        info.green[i] = static_cast<uint8_t>(g[i] >> shift);
        info.blue[i] = static_cast<uint8_t>(b[i] >> shift);
      }
      info.mode = kModeIndexed;
      break;
    }
    case PHOTOMETRIC_YCBCR:
      if (compression != COMPRESSION_JPEG)
        Refuse(path, "YCbCr images are only supported with JPEG compression");
      // libjpeg converts to RGB for us.
      TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
      [[fallthrough]];
    case PHOTOMETRIC_RGB:
      needBits({8, 16}, "RGB");
      if (colour != 3) Refuse(path, "RGB images need three colour samples per pixel, not " + std::to_string(colour));
      info.mode = bps == 16 ? kModeRGB48 : kModeRGB;
      break;
    case PHOTOMETRIC_SEPARATED: {
      uint16_t inkset = INKSET_CMYK;
      TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inkset);
      needBits({8}, "CMYK");
      if (inkset == INKSET_CMYK && colour == 4) {
        info.mode = kModeCMYK;
        layout.fixes.assign(4, SampleFix::Invert);  // the file holds ink amounts
      } else {
        info.mode = kModeMultichannel;
      }
      break;
    }
    case PHOTOMETRIC_CIELAB:
    case PHOTOMETRIC_ICCLAB:
      needBits({8}, "Lab");
      if (colour != 3) Refuse(path, "Lab images need three samples per pixel, not " + std::to_string(colour));
      info.mode = kModeLab;
      // Signed -128, 0 and 127 become 0, 128 and 255. ICCLab already stores a and b with that
      // offset, so it is copied.
      if (photometric == PHOTOMETRIC_CIELAB) layout.fixes[1] = layout.fixes[2] = SampleFix::FlipSign;
      break;
    default:
      Refuse(path, "photometric interpretation " + std::to_string(photometric) + " is not supported");
  }
  if (info.mode == kModeBitmap) info.planes = 1;
  // Bitmap rows do not go through ConvertRow, and palette indices cannot be blended with white, so
  // alpha is dropped for both.
  if (info.mode == kModeBitmap || info.mode == kModeIndexed) layout.alphaSample = -1;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &layout.orientation);

  uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
  const double x = Resolution(tif, TIFFTAG_XRESOLUTION, unit);
  const double y = Resolution(tif, TIFFTAG_YRESOLUTION, unit);
  // A missing direction borrows the other's value; 72 applies only when both are missing.
  info.xResolution = x > 0 ? x : (y > 0 ? y : 72.0);
  info.yResolution = y > 0 ? y : info.xResolution;
  return layout;
}

// libtiff reads the file through the handle it was opened with.
tmsize_t ReadProc(thandle_t handle, void* buffer, tmsize_t size) {
  return static_cast<tmsize_t>(std::fread(buffer, 1, static_cast<size_t>(size), static_cast<std::FILE*>(handle)));
}
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }
toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<std::FILE*>(handle);
  if (std::fseek(file, static_cast<long>(offset), whence) != 0) return static_cast<toff_t>(-1);
  return static_cast<toff_t>(std::ftell(file));
}
int CloseProc(thandle_t) { return 0; }  // the handle is closed by its owner
toff_t SizeProc(thandle_t handle) {
  auto* file = static_cast<std::FILE*>(handle);
  const long at = std::ftell(file);
  // libtiff keeps reading from this handle, so its position is put back after measuring.
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, at, SEEK_SET);
  return static_cast<toff_t>(size);
}
// 0 tells libtiff that mapping is unavailable, which leaves it to ReadProc.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

}  // namespace

std::unique_ptr<ImageSource> OpenTiff(const std::string& path, FileHandle file, const ImageOptions& options) {
  // On the heap because libtiff's handler keeps the address after this function returns. Freed
  // here on failure, otherwise by TiffImage.
  auto* errors = new std::string;
  TIFFOpenOptions* openOptions = TIFFOpenOptionsAlloc();
  TIFFOpenOptionsSetErrorHandlerExtR(openOptions, CollectMessage, errors);
  TIFFOpenOptionsSetWarningHandlerExtR(openOptions, IgnoreMessage, nullptr);
  // "C": libtiff splits one large uncompressed strip into small ones, so such files are not
  // read whole either; "m": plain reads instead of mapping the whole file into memory.
  TIFF* tif = TIFFClientOpenExt(path.c_str(), "rCm", file.get(), ReadProc, WriteProc, SeekProc, CloseProc,
                                SizeProc, MapProc, UnmapProc, openOptions);
  TIFFOpenOptionsFree(openOptions);
  if (!tif) {
    const std::string reason = errors->empty() ? "not a readable TIFF file" : *errors;
    delete errors;
    throw ImageError(path + ": " + reason);
  }
  std::string notice;
  Layout layout;
  std::unique_ptr<TiffImage> image;
  try {
    const int pages = TIFFNumberOfDirectories(tif);
    if (options.page > pages)
      Refuse(path, "there is no page " + std::to_string(options.page) + ": the file has " + std::to_string(pages) +
                       (pages == 1 ? " page" : " pages"));
    // Pages count from 1 and libtiff's directories from 0. Page 0 means none was chosen and stays
    // on the first directory, as page 1 does.
    if (options.page > 1 && !TIFFSetDirectory(tif, static_cast<tdir_t>(options.page - 1)))
      Refuse(path, "page " + std::to_string(options.page) + " cannot be read");
    if (options.page == 0 && pages > 1)
      notice = "the file has " + std::to_string(pages) + " pages; printing page 1 (choose another with --page N)";
    layout = DescribeLayout(path, tif);
    image = std::make_unique<TiffImage>(path, std::move(file), tif, errors, layout);
  } catch (...) {
    // Reached only while no TiffImage has taken ownership: a constructor that throws does not run
    // its destructor, so both are released here.
    TIFFClose(tif);
    delete errors;
    throw;
  }
  if (!notice.empty()) image->SetNotice(notice);
  // Top-left is TIFF's normal orientation; passing it leaves the file's own tag unused when
  // autorotate is off.
  return OrientImage(std::move(image), options.autorotate ? layout.orientation : ORIENTATION_TOPLEFT);
}

}  // namespace vantor::host
