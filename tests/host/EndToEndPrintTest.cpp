// `vantorprint print` from image file to printed page: a TIFF, PNG or JPEG of every mode the
// format can carry goes through the plug-in and the file channel, and Ghostscript prints the
// job. The image is at the model's resolution, so one image pixel is one device pixel and the
// printed pixels must be the source's (16-bit modes print their high bytes, JPEG its decoded
// samples, Lab within the tolerance of the colour conversion).
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host::e2e {
namespace {

using test::Pattern;
using vantor::test::GsColor;

constexpr int kModelDpi = 300;  // Vantor Delma
constexpr const char* kModel = "Vantor Delma";

// Decoded samples of a JPEG file as libjpeg delivers them (grey, RGB or CMYK).
struct Decoded {
  int width = 0, height = 0, components = 0;
  std::vector<uint8_t> samples;
};

Decoded DecodeJpeg(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) throw std::runtime_error("cannot read " + path);
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_stdio_src(&cinfo, file);
  jpeg_read_header(&cinfo, TRUE);
  jpeg_start_decompress(&cinfo);
  Decoded d;
  d.width = static_cast<int>(cinfo.output_width);
  d.height = static_cast<int>(cinfo.output_height);
  d.components = cinfo.output_components;
  d.samples.resize(static_cast<size_t>(d.width) * d.height * d.components);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = d.samples.data() + static_cast<size_t>(cinfo.output_scanline) * d.width * d.components;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::fclose(file);
  return d;
}

struct PrintCase {
  const char* name;
  const char* extension;
  int width, height;
  std::function<void(const std::string&)> write;
  // The expected device pixel; `jpeg` holds the decoded file for JPEG cases.
  std::function<void(const Decoded& jpeg, int x, int y, uint8_t* out)> expected;
  GsColor device = GsColor::Rgb;
  int largest = 0;
  double mean = 0;
  std::vector<std::string> extraArgs;
};

void PrintTo(const PrintCase& c, std::ostream* out) { *out << c.name; }

PrintCase Case(const char* name, const char* extension, int width, int height,
               std::function<void(const std::string&)> write,
               std::function<void(const Decoded&, int, int, uint8_t*)> expected, GsColor device = GsColor::Rgb,
               int largest = 0, double mean = 0, std::vector<std::string> extraArgs = {}) {
  return {name, extension, width, height, std::move(write), std::move(expected), device, largest, mean,
          std::move(extraArgs)};
}

test::TiffSpec Tiff(int samples, int bits, int photometric, int width = 40, int height = 24) {
  test::TiffSpec spec;
  spec.width = width;
  spec.height = height;
  spec.samples = samples;
  spec.bits = bits;
  spec.photometric = photometric;
  spec.xResolution = spec.yResolution = kModelDpi;
  return spec;
}
test::TiffSpec TiffPalette() {
  test::TiffSpec spec = Tiff(1, 8, PHOTOMETRIC_PALETTE);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) spec.colormap.push_back(static_cast<uint16_t>(((i * (c + 1)) % 256) * 257));
  return spec;
}
test::PngSpec Png(int type, int depth, int width = 40, int height = 24) {
  test::PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colorType = type;
  spec.depth = depth;
  spec.pixelsPerMetre = 11811;  // 300 ppi
  if (type == PNG_COLOR_TYPE_PALETTE) spec.paletteSize = 1 << depth;
  return spec;
}
test::JpegSpec Jpeg(int components) {
  test::JpegSpec spec;
  spec.width = 40;
  spec.height = 24;
  spec.components = components;
  spec.densityUnit = 1;
  spec.density = kModelDpi;
  return spec;
}

std::function<void(const std::string&)> WriteT(test::TiffSpec s) {
  return [s](const std::string& p) { test::WriteTiff(p, s); };
}
std::function<void(const std::string&)> WriteP(test::PngSpec s) {
  return [s](const std::string& p) { test::WritePng(p, s); };
}
std::function<void(const std::string&)> WriteJ(test::JpegSpec s) {
  return [s](const std::string& p) { test::WriteJpeg(p, s); };
}

void Gray(uint8_t v, uint8_t* out) { out[0] = out[1] = out[2] = v; }

// Bitmap: `blackWhen` is the file bit that prints black.
auto BitmapPixel(int blackWhen) {
  return [blackWhen](const Decoded&, int x, int y, uint8_t* out) {
    Gray(Pattern(x, y, 0, 2) == blackWhen ? 0 : 255, out);
  };
}
void GrayPixel(const Decoded&, int x, int y, uint8_t* out) { Gray(static_cast<uint8_t>(Pattern(x, y, 0, 256)), out); }
void Gray16Pixel(const Decoded&, int x, int y, uint8_t* out) { Gray(Pattern(x, y, 0, 65536) >> 8, out); }
void RgbPixel(const Decoded&, int x, int y, uint8_t* out) {
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(Pattern(x, y, c, 256));
}
void Rgb48Pixel(const Decoded&, int x, int y, uint8_t* out) {
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(Pattern(x, y, c, 65536) >> 8);
}
// A TIFF's separated samples are ink amounts, as the CMYK device's.
void CmykPixel(const Decoded&, int x, int y, uint8_t* out) {
  for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(Pattern(x, y, c, 256));
}
void TiffPalettePixel(const Decoded&, int x, int y, uint8_t* out) {
  const int i = Pattern(x, y, 0, 256);
  for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((i * (c + 1)) % 256);
}
void PngPalettePixel(const Decoded&, int x, int y, uint8_t* out) {
  const int i = Pattern(x, y, 0, 256);
  out[0] = static_cast<uint8_t>(i);
  out[1] = static_cast<uint8_t>(255 - i);
  out[2] = static_cast<uint8_t>(i / 2);
}
// CIELAB TIFFs hold signed a* and b*; the editor offsets them by 128.
void LabPixel(const Decoded&, int x, int y, uint8_t* out) {
  uint8_t lab[3];
  for (int c = 0; c < 3; ++c) lab[c] = static_cast<uint8_t>(Pattern(x, y, c, 256) ^ (c ? 0x80 : 0));
  LabToSrgb(lab, out);
}
void JpegGrayPixel(const Decoded& d, int x, int y, uint8_t* out) {
  Gray(d.samples[static_cast<size_t>(y) * d.width + x], out);
}
void JpegRgbPixel(const Decoded& d, int x, int y, uint8_t* out) {
  for (int c = 0; c < 3; ++c) out[c] = d.samples[(static_cast<size_t>(y) * d.width + x) * 3 + c];
}
// Adobe CMYK JPEGs hold 255 for no ink.
void JpegCmykPixel(const Decoded& d, int x, int y, uint8_t* out) {
  for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(255 - d.samples[(static_cast<size_t>(y) * d.width + x) * 4 + c]);
}

// The 16-bit images are wide enough for their high bytes to span a useful range.
const std::vector<PrintCase> kCases = {
    Case("TiffBitmap", "tif", 40, 24, WriteT(Tiff(1, 1, PHOTOMETRIC_MINISWHITE)), BitmapPixel(1)),
    // Odd sizes: the white-is-one bits print black only at even (x, y), and the last row and
    // column must hold black for the image to be found on the page.
    Case("PngBitmap", "png", 41, 25, WriteP(Png(PNG_COLOR_TYPE_GRAY, 1, 41, 25)), BitmapPixel(0)),
    Case("TiffGrayscale", "tif", 40, 24, WriteT(Tiff(1, 8, PHOTOMETRIC_MINISBLACK)), GrayPixel),
    Case("PngGrayscale", "png", 40, 24, WriteP(Png(PNG_COLOR_TYPE_GRAY, 8)), GrayPixel),
    Case("JpegGrayscale", "jpg", 40, 24, WriteJ(Jpeg(1)), JpegGrayPixel),
    Case("TiffIndexed", "tif", 40, 24, WriteT(TiffPalette()), TiffPalettePixel),
    Case("PngIndexed", "png", 40, 24, WriteP(Png(PNG_COLOR_TYPE_PALETTE, 8)), PngPalettePixel),
    Case("TiffRgb", "tif", 40, 24, WriteT(Tiff(3, 8, PHOTOMETRIC_RGB)), RgbPixel),
    Case("PngRgb", "png", 40, 24, WriteP(Png(PNG_COLOR_TYPE_RGB, 8)), RgbPixel),
    Case("JpegRgb", "jpg", 40, 24, WriteJ(Jpeg(3)), JpegRgbPixel),
    Case("TiffCmyk", "tif", 40, 24, WriteT(Tiff(4, 8, PHOTOMETRIC_SEPARATED)), CmykPixel, GsColor::Cmyk),
    // An Adobe CMYK JPEG has no JFIF density, so it is 72 ppi: 24 % brings it to 300.
    Case("JpegCmyk", "jpg", 40, 24, WriteJ(Jpeg(4)), JpegCmykPixel, GsColor::Cmyk, 0, 0, {"--scale", "24"}),
    Case("TiffLab", "tif", 40, 24, WriteT(Tiff(3, 8, PHOTOMETRIC_CIELAB)), LabPixel, GsColor::Rgb, 48, 3.0),
    Case("TiffGray16", "tif", 160, 90, WriteT(Tiff(1, 16, PHOTOMETRIC_MINISBLACK, 160, 90)), Gray16Pixel),
    Case("PngGray16", "png", 160, 90, WriteP(Png(PNG_COLOR_TYPE_GRAY, 16, 160, 90)), Gray16Pixel),
    Case("TiffRgb48", "tif", 160, 90, WriteT(Tiff(3, 16, PHOTOMETRIC_RGB, 160, 90)), Rgb48Pixel),
    Case("PngRgb48", "png", 160, 90, WriteP(Png(PNG_COLOR_TYPE_RGB, 16, 160, 90)), Rgb48Pixel),
};

class EndToEndPrintTest : public ::testing::TestWithParam<PrintCase> {};

TEST_P(EndToEndPrintTest, PrintsTheSourcePixels) {
  const PrintCase& c = GetParam();
  const std::string dir = vantor::test::MakeTempDir("e2e-print");
  const std::string image = dir + "/image." + c.extension, job = dir + "/job.ps";
  c.write(image);
  const Decoded jpeg = std::string(c.extension) == "jpg" ? DecodeJpeg(image) : Decoded{};

  std::vector<std::string> args = {"print", image, "-m", kModel, "--output", job};
  args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
  const ProgramRun run = RunVantorprint(args);
  ASSERT_EQ(run.status, 0) << run.err;

  const vantor::test::GsResult printed =
      vantor::test::RenderWithGhostscript(vantor::test::ReadFileOrEmpty(job), kModelDpi, c.device);
  ASSERT_TRUE(printed.ok) << printed.log;
  ASSERT_EQ(printed.pages.size(), 1u);
  const auto expected = [&](int x, int y, uint8_t* out) { c.expected(jpeg, x, y, out); };
  EXPECT_EQ(CompareImageOnPage(printed.pages[0], c.width, c.height, expected, c.largest, c.mean), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, EndToEndPrintTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::host::e2e
