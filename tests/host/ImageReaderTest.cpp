// The readers deliver every mode in the editor's sample conventions, for any row and plane
// range asked in any order, from strips, tiles, planar and chunky files alike.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "host/ImageFile.h"
#include "hostapi/ExportRecord.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host {
namespace {

using test::Pattern;

// The sample the editor expects at (x, y) of plane p; for Bitmap 1 means black.
using Expected = std::function<uint16_t(int x, int y, int p)>;

// For files whose samples already follow the editor's convention. max is the number of levels in
// the file, so a 4-bit palette image is checked with 16.
Expected Same(uint32_t max) {
  return [max](int x, int y, int p) { return Pattern(x, y, p, max); };
}
// Mirrors the range: with 256 levels, 10 becomes 245. This serves files that store the opposite
// polarity, such as white-is-zero grey, black-is-zero bitmaps and CMYK inks.
Expected Inverted(uint32_t max) {
  return [max](int x, int y, int p) { return static_cast<uint16_t>(max - 1 - Pattern(x, y, p, max)); };
}

// Composited on white: `alphaPlane` is the file sample holding alpha; premultiplied samples gain
// the white that shows through, straight ones are blended with it.
Expected OnWhite(uint32_t max, int alphaPlane, bool premultiplied) {
  return [=](int x, int y, int p) {
    const uint32_t v = Pattern(x, y, p, max), a = Pattern(x, y, alphaPlane, max), top = max - 1;
    // With 8 bits, v = 100 and a = 200 give 100 + 55 = 155. The pattern does not keep a sample
    // below its alpha as real premultiplied data would, so v = 200 and a = 100 reach 355 and are
    // clamped to 255.
    if (premultiplied) return static_cast<uint16_t>(std::min(top, v + (top - a)));
    // Adding top / 2 rounds to nearest: v = 100 and a = 200 give (20000 + 14025 + 127) / 255 =
    // 133. At 16 bits the sum is at most 65535 x 65535 + 32767, which still fits in 32 unsigned
    // bits.
    return static_cast<uint16_t>((v * a + top * (top - a) + top / 2) / top);
  };
}

// index counts samples from the start of the delivered row, with the requested planes interleaved.
// Bitmap rows ignore it and use x, highest bit first: x = 10 is bit 5 of byte 1. Two-byte samples
// are read low byte first, whatever the host's order.
uint16_t SampleAt(const ImageInfo& info, const uint8_t* row, int x, int index) {
  if (info.mode == kModeBitmap) return row[x / 8] >> (7 - x % 8) & 1;
  if (info.bytesPerSample == 2) return static_cast<uint16_t>(row[index * 2] | row[index * 2 + 1] << 8);
  return row[index];
}

// Reads rows and plane ranges in a shuffled order, some several rows at once, and compares
// every sample with `expected`.
void CheckRandomAccess(ImageSource& image, const Expected& expected) {
  const ImageInfo& info = image.Info();
  // Rows run from top up to but not including bottom; planes lo to hi are both included.
  struct Request {
    int top, bottom, lo, hi;
  };
  std::vector<Request> requests;
  for (int y = 0; y < info.height; ++y)
    for (int lo = 0; lo < info.planes; ++lo) {
      // Each row is asked for once per plane alone, and once per starting plane together with up
      // to two rows below it and all later planes. An RGB image of 11 rows makes 11 x 3 x 2 = 66
      // requests.
      requests.push_back({y, y + 1, lo, lo});
      requests.push_back({y, std::min(y + 3, info.height), lo, info.planes - 1});
    }
  // The fixed seed keeps the order the same from run to run, so a failure can be repeated.
  // Shuffling forces the reader to go back to earlier rows as well as to skip ahead.
  std::mt19937 random(7);
  std::shuffle(requests.begin(), requests.end(), random);
  // The three spare bytes make a reader that packs rows tightly, ignoring the stride, fail from
  // its second row on.
  const size_t rowBytes = info.RowBytes(info.planes) + 3;  // a stride wider than the row
  std::vector<uint8_t> buffer(rowBytes * 3);
  for (const Request& r : requests) {
    image.ReadRows(r.top, r.bottom, r.lo, r.hi, buffer.data(), rowBytes);
    // Only the requested planes are in the buffer, so positions depend on the range: for planes 1
    // to 2, plane 2 at x = 5 is sample 5 x 2 + 1 = 11.
    const int planes = r.hi - r.lo + 1;
    for (int y = r.top; y < r.bottom; ++y) {
      const uint8_t* row = buffer.data() + (y - r.top) * rowBytes;
      for (int x = 0; x < info.width; ++x)
        for (int p = r.lo; p <= r.hi; ++p)
          ASSERT_EQ(SampleAt(info, row, x, x * planes + p - r.lo), expected(x, y, p))
              << "at x " << x << " y " << y << " plane " << p << " (planes " << r.lo << ".." << r.hi << ")";
    }
  }
}

// One file to write and what the reader must make of it. expected gives the sample after
// conversion to the editor's convention, not the one stored in the file.
struct ModeCase {
  const char* name;
  std::function<void(const std::string&)> write;
  int mode;
  int planes;
  Expected expected;
};

// Returns a spec and not a writer, so that Tiled, Planar, Lzw and Alpha can be stacked on it
// before WriteT closes the chain.
test::TiffSpec Tiff(int samples, int bits, int photometric) {
  test::TiffSpec spec;
  spec.samples = samples;
  spec.bits = bits;
  spec.photometric = photometric;
  return spec;
}

// The spec is held by value, because the table entries are built from temporaries that are gone
// when the test runs.
std::function<void(const std::string&)> WriteT(test::TiffSpec spec) {
  return [spec](const std::string& path) { test::WriteTiff(path, spec); };
}
std::function<void(const std::string&)> WriteP(test::PngSpec spec) {
  return [spec](const std::string& path) { test::WritePng(path, spec); };
}

// 37 x 21 is no multiple of 16, so the 3 x 2 tiles include a right column with 5 used pixels and a
// bottom row with 5 used lines.
test::TiffSpec Tiled(test::TiffSpec spec, int tile = 16) {
  spec.tileSize = tile;
  spec.width = 37;
  spec.height = 21;
  return spec;
}
// Each plane gets strips or tiles of its own, so a request for several planes has to gather its
// samples from separate places.
test::TiffSpec Planar(test::TiffSpec spec) {
  spec.separate = true;
  return spec;
}
test::TiffSpec Lzw(test::TiffSpec spec) {
  // Eleven rows in strips of 3 leave a short last strip, and the three-row requests often cross
  // from one compressed strip into the next.
  spec.compression = COMPRESSION_LZW;
  spec.rowsPerStrip = 3;
  return spec;
}
// samples includes the extra ones, so both counts rise together. The alpha becomes the last file
// sample, index 1 for grey and 3 for RGB, which is the alphaPlane the table passes to OnWhite.
test::TiffSpec Alpha(test::TiffSpec spec) {
  spec.extraSamples = 1;
  spec.samples += 1;
  return spec;
}
test::TiffSpec Palette() {
  test::TiffSpec spec = Tiff(1, 8, PHOTOMETRIC_PALETTE);
  // The colour loop is the outer one because the map holds all reds, then all greens, then all
  // blues. Multiplying by 257 spreads 0..255 over 0..65535 exactly.
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) spec.colormap.push_back(static_cast<uint16_t>(((i * (c + 1)) % 256) * 257));
  return spec;
}
test::PngSpec Png(int type, int depth) {
  test::PngSpec spec;
  spec.colorType = type;
  spec.depth = depth;
  // A full palette, so that every index the pattern can produce at this depth has an entry.
  if (type == PNG_COLOR_TYPE_PALETTE) spec.paletteSize = 1 << depth;
  return spec;
}

// Bitmap delivers 1 for black, so white-is-zero files pass unchanged and black-is-zero ones are
// inverted. Four separated inks come back inverted, five unchanged. The TIFF alpha is tagged as
// premultiplied while PNG alpha is straight by definition, hence the last argument of OnWhite.
// Two-bit grey is scaled by 85, so that 3 becomes 255.
const ModeCase kModeCases[] = {
    // TIFF
    {"TiffGray", WriteT(Tiff(1, 8, PHOTOMETRIC_MINISBLACK)), kModeGrayscale, 1, Same(256)},
    {"TiffGrayWhiteIsZero", WriteT(Tiff(1, 8, PHOTOMETRIC_MINISWHITE)), kModeGrayscale, 1, Inverted(256)},
    {"TiffGrayTiled", WriteT(Tiled(Tiff(1, 8, PHOTOMETRIC_MINISBLACK))), kModeGrayscale, 1, Same(256)},
    {"TiffGrayAlphaOnWhite", WriteT(Alpha(Tiff(1, 8, PHOTOMETRIC_MINISBLACK))), kModeGrayscale, 1, OnWhite(256, 1, true)},
    {"TiffGray16", WriteT(Tiff(1, 16, PHOTOMETRIC_MINISBLACK)), kModeGray16, 1, Same(65536)},
    {"TiffGray16WhiteIsZeroTiled", WriteT(Tiled(Tiff(1, 16, PHOTOMETRIC_MINISWHITE))), kModeGray16, 1, Inverted(65536)},
    {"TiffBitmapWhiteIsZero", WriteT(Tiff(1, 1, PHOTOMETRIC_MINISWHITE)), kModeBitmap, 1, Same(2)},
    {"TiffBitmapBlackIsZero", WriteT(Tiff(1, 1, PHOTOMETRIC_MINISBLACK)), kModeBitmap, 1, Inverted(2)},
    {"TiffBitmapTiled", WriteT(Tiled(Tiff(1, 1, PHOTOMETRIC_MINISWHITE))), kModeBitmap, 1, Same(2)},
    {"TiffPalette", WriteT(Palette()), kModeIndexed, 1, Same(256)},
    {"TiffRgb", WriteT(Tiff(3, 8, PHOTOMETRIC_RGB)), kModeRGB, 3, Same(256)},
    {"TiffRgbLzw", WriteT(Lzw(Tiff(3, 8, PHOTOMETRIC_RGB))), kModeRGB, 3, Same(256)},
    {"TiffRgbPlanar", WriteT(Planar(Tiff(3, 8, PHOTOMETRIC_RGB))), kModeRGB, 3, Same(256)},
    {"TiffRgbTiled", WriteT(Tiled(Tiff(3, 8, PHOTOMETRIC_RGB))), kModeRGB, 3, Same(256)},
    {"TiffRgbTiledPlanar", WriteT(Planar(Tiled(Tiff(3, 8, PHOTOMETRIC_RGB)))), kModeRGB, 3, Same(256)},
    {"TiffRgbaAlphaOnWhite", WriteT(Alpha(Tiff(3, 8, PHOTOMETRIC_RGB))), kModeRGB, 3, OnWhite(256, 3, true)},
    {"TiffRgbaPlanarAlphaOnWhite", WriteT(Planar(Alpha(Tiff(3, 8, PHOTOMETRIC_RGB)))), kModeRGB, 3, OnWhite(256, 3, true)},
    {"TiffRgb48", WriteT(Tiff(3, 16, PHOTOMETRIC_RGB)), kModeRGB48, 3, Same(65536)},
    {"TiffRgb48PlanarTiled", WriteT(Planar(Tiled(Tiff(3, 16, PHOTOMETRIC_RGB)))), kModeRGB48, 3, Same(65536)},
    {"TiffCmykInverted", WriteT(Tiff(4, 8, PHOTOMETRIC_SEPARATED)), kModeCMYK, 4, Inverted(256)},
    {"TiffCmykPlanar", WriteT(Planar(Tiff(4, 8, PHOTOMETRIC_SEPARATED))), kModeCMYK, 4, Inverted(256)},
    {"TiffCieLab", WriteT(Tiff(3, 8, PHOTOMETRIC_CIELAB)), kModeLab, 3,
     [](int x, int y, int p) {
       // Flipping the top bit equals adding 128 modulo 256: -3 is stored as 0xFD and becomes 0x7D,
       // which is 125.
       const uint16_t v = Pattern(x, y, p, 256);
       return static_cast<uint16_t>(p == 0 ? v : v ^ 0x80);  // signed a, b become offset by 128
     }},
    {"TiffIccLab", WriteT(Tiff(3, 8, PHOTOMETRIC_ICCLAB)), kModeLab, 3, Same(256)},
    {"TiffTwoChannelsAsDuotone", WriteT(Tiff(2, 8, PHOTOMETRIC_MINISBLACK)), kModeDuotone, 2, Same(256)},
    {"TiffFiveInksAsMultichannel", WriteT(Tiff(5, 8, PHOTOMETRIC_SEPARATED)), kModeMultichannel, 5, Same(256)},
    // PNG
    {"PngGray", WriteP(Png(PNG_COLOR_TYPE_GRAY, 8)), kModeGrayscale, 1, Same(256)},
    {"PngGray1AsBitmap", WriteP(Png(PNG_COLOR_TYPE_GRAY, 1)), kModeBitmap, 1, Inverted(2)},
    {"PngGray2Expanded", WriteP(Png(PNG_COLOR_TYPE_GRAY, 2)), kModeGrayscale, 1,
     [](int x, int y, int p) { return static_cast<uint16_t>(Pattern(x, y, p, 4) * 85); }},
    {"PngGray16", WriteP(Png(PNG_COLOR_TYPE_GRAY, 16)), kModeGray16, 1, Same(65536)},
    {"PngGrayAlphaOnWhite", WriteP(Png(PNG_COLOR_TYPE_GRAY_ALPHA, 8)), kModeGrayscale, 1, OnWhite(256, 1, false)},
    {"PngPalette", WriteP(Png(PNG_COLOR_TYPE_PALETTE, 8)), kModeIndexed, 1, Same(256)},
    {"PngPalette4", WriteP(Png(PNG_COLOR_TYPE_PALETTE, 4)), kModeIndexed, 1, Same(16)},
    {"PngRgb", WriteP(Png(PNG_COLOR_TYPE_RGB, 8)), kModeRGB, 3, Same(256)},
    {"PngRgbaAlphaOnWhite", WriteP(Png(PNG_COLOR_TYPE_RGBA, 8)), kModeRGB, 3, OnWhite(256, 3, false)},
    {"PngRgba64AlphaOnWhite", WriteP(Png(PNG_COLOR_TYPE_RGBA, 16)), kModeRGB48, 3, OnWhite(65536, 3, false)},
    {"PngRgb48", WriteP(Png(PNG_COLOR_TYPE_RGB, 16)), kModeRGB48, 3, Same(65536)},
};

void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class ImageModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ImageModeTest, DeliversEditorSamples) {
  const ModeCase& c = GetParam();
  // The name has no extension, so nothing in it tells the reader which format to expect.
  const std::string path = vantor::test::MakeTempDir("reader") + "/image";
  c.write(path);
  auto image = OpenImage(path);
  // EXPECT lets the sample check run even after a wrong mode, so one failure can show both
  // problems.
  EXPECT_EQ(image->Info().mode, c.mode);
  EXPECT_EQ(image->Info().planes, c.planes);
  CheckRandomAccess(*image, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, ImageModeTest, ::testing::ValuesIn(kModeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImagePalette, TiffScalesSixteenBitEntriesAndPngPadsShortPalettes) {
  const std::string dir = vantor::test::MakeTempDir("palette");
  test::WriteTiff(dir + "/p.tif", Palette());
  auto tiff = OpenImage(dir + "/p.tif");
  // The file holds 200 x 257 = 51400 for this red entry, and the reader must bring it back to 200.
  // Green and blue are 400 and 600 wrapped at 256, so 144 and 88, which also shows up swapped
  // colours.
  EXPECT_EQ(tiff->Info().red[200], 200);
  EXPECT_EQ(tiff->Info().green[200], (200 * 2) % 256);
  EXPECT_EQ(tiff->Info().blue[200], (200 * 3) % 256);

  test::WritePng(dir + "/p.png", Png(PNG_COLOR_TYPE_PALETTE, 4));
  auto png = OpenImage(dir + "/p.png");
  // The 4-bit palette ends at entry 15, which is (15, 240, 7), as 15 / 2 is cut to 7.
  EXPECT_EQ(png->Info().red[15], 15);
  EXPECT_EQ(png->Info().green[15], 240);
  EXPECT_EQ(png->Info().blue[15], 7);
  // The first entry past the palette must be zero. Had the fixture's formula gone on, it would be
  // 239.
  EXPECT_EQ(png->Info().green[16], 0);
}

struct ResolutionCase {
  const char* name;
  std::function<void(const std::string&)> write;
  double x, y;
};

// An axis without a value gets no tag at all, and with neither set WriteTiff leaves out the unit
// as well.
test::TiffSpec TiffAt(std::optional<double> x, std::optional<double> y, int unit) {
  test::TiffSpec spec = Tiff(1, 8, PHOTOMETRIC_MINISBLACK);
  spec.xResolution = x;
  spec.yResolution = y;
  spec.resolutionUnit = unit;
  return spec;
}
test::PngSpec PngAt(std::optional<uint32_t> ppm) {
  test::PngSpec spec = Png(PNG_COLOR_TYPE_GRAY, 8);
  spec.pixelsPerMetre = ppm;
  return spec;
}
// The unit is the JFIF code: 0 gives only an aspect ratio, 1 is per inch, 2 per centimetre.
std::function<void(const std::string&)> WriteJ(int unit, int density) {
  return [=](const std::string& path) {
    test::JpegSpec spec;
    spec.densityUnit = unit;
    spec.density = density;
    test::WriteJpeg(path, spec);
  };
}

// Expected values are pixels per inch: 100 per centimetre is 254 and 40 is 101.6. Files with no
// resolution, or with only an aspect ratio, fall back to 72, and a missing vertical value takes
// the horizontal one. PNG stores whole pixels per metre, so 150 ppi becomes 5906 and must be
// rounded back, while 4000 is truly 101.6 and must stay.
const ResolutionCase kResolutionCases[] = {
    {"TiffInches", WriteT(TiffAt(300, 150, RESUNIT_INCH)), 300, 150},
    {"TiffCentimetres", WriteT(TiffAt(100, 100, RESUNIT_CENTIMETER)), 254, 254},
    {"TiffNone", WriteT(TiffAt(std::nullopt, std::nullopt, RESUNIT_INCH)), 72, 72},
    {"TiffAspectOnly", WriteT(TiffAt(2, 1, RESUNIT_NONE)), 72, 72},
    {"TiffOnlyHorizontal", WriteT(TiffAt(200, std::nullopt, RESUNIT_INCH)), 200, 200},
    {"PngWholePpiRestored", WriteP(PngAt(5906)), 150, 150},
    {"PngOddPpiKept", WriteP(PngAt(4000)), 101.6, 101.6},
    {"PngNone", WriteP(PngAt(std::nullopt)), 72, 72},
    {"JpegPerInch", WriteJ(1, 200), 200, 200},
    {"JpegPerCentimetre", WriteJ(2, 40), 101.6, 101.6},
    {"JpegAspectOnly", WriteJ(0, 1), 72, 72},
};

void PrintTo(const ResolutionCase& c, std::ostream* out) { *out << c.name; }

class ImageResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(ImageResolutionTest, ReadsPixelsPerInch) {
  const ResolutionCase& c = GetParam();
  const std::string path = vantor::test::MakeTempDir("resolution") + "/image";
  c.write(path);
  auto image = OpenImage(path);
  // The tolerance is tight on purpose of the rounding case: 5906 x 0.0254 is 150.0124, which would
  // miss 150 by more than 0.01.
  EXPECT_NEAR(image->Info().xResolution, c.x, 0.01);
  EXPECT_NEAR(image->Info().yResolution, c.y, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ImageResolutionTest, ::testing::ValuesIn(kResolutionCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct JpegCase {
  const char* name;
  int components;
  int mode;
};

void PrintTo(const JpegCase& c, std::ostream* out) { *out << c.name; }

class JpegModeTest : public ::testing::TestWithParam<JpegCase> {};

// JPEG is lossy: samples come back close to what was written, and identical on every re-read
// (the decoder restarts for an earlier row).
TEST_P(JpegModeTest, DeliversCloseSamplesAndRereadsIdentically) {
  const JpegCase& c = GetParam();
  const std::string path = vantor::test::MakeTempDir("jpeg") + "/image.jpg";
  test::JpegSpec spec;
  spec.components = c.components;
  test::WriteJpeg(path, spec);
  auto image = OpenImage(path);
  const ImageInfo& info = image->Info();
  // ASSERT here, because the loops below index the buffers and the pattern by this plane count.
  ASSERT_EQ(info.mode, c.mode);
  ASSERT_EQ(info.planes, c.components);
  const size_t rowBytes = info.RowBytes(info.planes);
  std::vector<uint8_t> all(rowBytes * info.height);
  // One request for the whole picture is the reference that the single-row reads further down are
  // compared with.
  image->ReadRows(0, info.height, 0, info.planes - 1, all.data(), rowBytes);
  for (int y = 0; y < info.height; ++y)
    for (int x = 0; x < info.width; ++x)
      for (int p = 0; p < info.planes; ++p) {
        // libjpeg writes CMYK with the Adobe marker, so the samples come back as written.
        ASSERT_NEAR(all[y * rowBytes + x * info.planes + p], test::JpegPattern(x, y, p), 4)
            << "x " << x << " y " << y << " plane " << p;
      }
  std::vector<uint8_t> row(info.width);
  // Starts at the last row, jumps back, repeats row 3, returns to the top and then skips forward
  // to row 9, so going back, staying and skipping are all covered.
  for (int y : {info.height - 1, 3, 3, 0, 9})
    for (int p = 0; p < info.planes; ++p) {
      image->ReadRows(y, y + 1, p, p, row.data(), row.size());
      // Exact equality, unlike the tolerance above: the loss happened when the file was written,
      // and decoding it again must not change a sample.
      for (int x = 0; x < info.width; ++x) ASSERT_EQ(row[x], all[y * rowBytes + x * info.planes + p]);
    }
}

// The component count doubles as the expected number of planes.
INSTANTIATE_TEST_SUITE_P(Jpeg, JpegModeTest,
                         ::testing::Values(JpegCase{"Gray", 1, kModeGrayscale}, JpegCase{"Rgb", 3, kModeRGB},
                                           JpegCase{"Cmyk", 4, kModeCMYK}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host

namespace vantor::host {
namespace {

// YCbCr TIFFs with JPEG compression (what many cameras and editors write) arrive as RGB.
TEST(TiffJpeg, YCbCrIsDeliveredAsRgb) {
  const std::string path = vantor::test::MakeTempDir("tiff-jpeg") + "/ycc.tif";
  const int width = 37, height = 21;
  // The highest value is 50 + 72 + 60 + 40 = 222, so nothing wraps and the picture stays smooth
  // enough for a small tolerance.
  auto value = [](int x, int y, int p) { return 50 + 2 * x + 3 * y + 20 * p; };
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
  // Makes libtiff accept RGB rows and convert them to YCbCr itself. The setting belongs to the
  // JPEG codec, so it works only after the compression tag is set.
  TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 100);
  // A JPEG strip must be a whole number of blocks high, which is 16 rows with the default halved
  // chroma. The 21 rows give one full strip and one of 5.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
  std::vector<uint8_t> row(width * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      for (int p = 0; p < 3; ++p) row[x * 3 + p] = static_cast<uint8_t>(value(x, y, p));
    ASSERT_GE(TIFFWriteScanline(tif, row.data(), y, 0), 0);
  }
  // Closing writes the directory, so the file cannot be opened for reading before this.
  TIFFClose(tif);

  auto image = OpenImage(path);
  ASSERT_EQ(image->Info().mode, kModeRGB);
  // Row 20 is in the second strip, 0 in the first and 17 in the second again, so the reader has to
  // change strips both ways.
  for (int y : {20, 0, 17}) {
    image->ReadRows(y, y + 1, 0, 2, row.data(), row.size());
    for (int x = 0; x < width; ++x)
      for (int p = 0; p < 3; ++p) ASSERT_NEAR(row[x * 3 + p], value(x, y, p), 3) << x << "," << y << "," << p;
  }
}

}  // namespace
}  // namespace vantor::host
