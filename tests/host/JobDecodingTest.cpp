// What a print job costs the image readers and what it takes from the file: every strip, tile
// or row is decoded once however many plane passes the job makes, the file is read through the
// handle it was opened with, transparent pixels come out on white, the orientation tag turns
// the picture, a multi-page file says so, and a progressive JPEG too large to decode within
// the memory bound is refused with the out-of-memory status.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "host/CommandLine.h"
#include "host/DialogScript.h"
#include "host/ExportSession.h"
#include "host/ImageFile.h"
#include "host/PluginModule.h"
#include "hostapi/ExportRecord.h"
#include "tests/host/EndToEndSupport.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host {
namespace {

using test::Pattern;

// Runs a whole job of `image` through the plug-in: packed data, so that an RGB or CMYK image is
// read once per plane in every band.
JobOutcome PrintPacked(ImageSource& image, const std::string& dir) {
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  static PluginModule plugin(vantor::test::BinDir() + "/libVNTRPRNT.so");
  PrintRequest request;
  request.image = image.Path();
  request.model = "Vantor Delma";
  request.channel = "PostScript File";
  request.port = "Binary";
  request.options = {{"Compress Image Data", "on"}};
  request.output = dir + "/job.ps";
  request.answerYes = true;
  ExportSession session(plugin, image, "job", nullptr, nullptr);
  return session.Run(PrintScript(request));
}

struct DecodeCase {
  const char* name;
  std::function<void(const std::string&)> write;
  uint64_t units;  // strips, tiles or rows in the file
};

void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }

// Wide enough that a band of one plane is a few rows, so the job has many bands.
constexpr int kWidth = 2500, kHeight = 60;

test::TiffSpec WideTiff(int samples, int photometric) {
  test::TiffSpec spec;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.samples = samples;
  spec.photometric = photometric;
  spec.rowsPerStrip = 7;
  return spec;
}

std::function<void(const std::string&)> Tiff(test::TiffSpec spec) {
  return [spec](const std::string& path) { test::WriteTiff(path, spec); };
}

const DecodeCase kDecodeCases[] = {
    {"TiffRgbStrips", Tiff(WideTiff(3, PHOTOMETRIC_RGB)), (kHeight + 6) / 7},
    {"TiffRgbLzwStrips",
     Tiff([] {
       test::TiffSpec s = WideTiff(3, PHOTOMETRIC_RGB);
       s.compression = COMPRESSION_LZW;
       return s;
     }()),
     (kHeight + 6) / 7},
    {"TiffCmykPlanarStrips",
     Tiff([] {
       test::TiffSpec s = WideTiff(4, PHOTOMETRIC_SEPARATED);
       s.separate = true;
       return s;
     }()),
     4 * ((kHeight + 6) / 7)},
    {"TiffRgbTiles",
     Tiff([] {
       test::TiffSpec s = WideTiff(3, PHOTOMETRIC_RGB);
       s.tileSize = 32;
       return s;
     }()),
     ((kWidth + 31) / 32) * ((kHeight + 31) / 32)},
    {"PngRgbRows",
     [](const std::string& path) {
       test::PngSpec s;
       s.width = kWidth;
       s.height = kHeight;
       s.colorType = PNG_COLOR_TYPE_RGB;
       test::WritePng(path, s);
     },
     kHeight},
    {"JpegBaselineRows",
     [](const std::string& path) {
       test::JpegSpec s;
       s.width = kWidth;
       s.height = kHeight;
       test::WriteJpeg(path, s);
     },
     kHeight},
    {"JpegProgressiveCmykRows",
     [](const std::string& path) {
       test::JpegSpec s;
       s.width = kWidth;
       s.height = kHeight;
       s.components = 4;
       s.progressive = true;
       test::WriteJpeg(path, s);
     },
     kHeight},
};

class JobDecodingTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(JobDecodingTest, EachUnitIsDecodedOnceForEveryPlanePass) {
  const DecodeCase& c = GetParam();
  const std::string dir = vantor::test::MakeTempDir("decode-once");
  const std::string path = dir + "/image";
  c.write(path);
  auto image = OpenImage(path);
  ASSERT_GT(image->Info().planes, 1);
  const JobOutcome outcome = PrintPacked(*image, dir);
  ASSERT_TRUE(outcome.completed) << outcome.hostError;
  EXPECT_EQ(outcome.rowsDelivered, static_cast<int64_t>(kHeight) * image->Info().planes);
  EXPECT_EQ(image->DecodedUnits(), c.units);
}

INSTANTIATE_TEST_SUITE_P(Readers, JobDecodingTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows thinned for a printer of lower resolution: a band's rows lie far apart, more than the
// window first holds. It grows once instead of decoding the PNG from the top for every pass.
TEST(ThinnedRows, TheWindowGrowsInsteadOfDecodingEveryPassAgain) {
  const std::string dir = vantor::test::MakeTempDir("thinned");
  test::PngSpec spec;
  spec.width = 8000;
  spec.height = 1200;
  spec.colorType = PNG_COLOR_TYPE_RGB;
  spec.pixelsPerMetre = 94488;  // 2400 ppi: every eighth row and column on a 300 dpi printer
  test::WritePng(dir + "/fine.png", spec);
  auto image = OpenImage(dir + "/fine.png");
  const JobOutcome outcome = PrintPacked(*image, dir);
  ASSERT_TRUE(outcome.completed) << outcome.hostError;
  EXPECT_LT(outcome.rowsDelivered, static_cast<int64_t>(spec.height) * 3 / 4);  // the rows are thinned
  EXPECT_LE(image->DecodedUnits(), 2u * spec.height);
}

// Every row and plane of `image` against `expected` (8-bit samples).
void ExpectPixels(ImageSource& image, const std::function<int(int x, int y, int p)>& expected, int tolerance = 0) {
  const ImageInfo& info = image.Info();
  std::vector<uint8_t> row(info.RowBytes(info.planes));
  for (int y = 0; y < info.height; ++y) {
    image.ReadRows(y, y + 1, 0, info.planes - 1, row.data(), row.size());
    for (int x = 0; x < info.width; ++x)
      for (int p = 0; p < info.planes; ++p)
        ASSERT_NEAR(row[x * info.planes + p], expected(x, y, p), tolerance)
            << "at x " << x << " y " << y << " plane " << p;
  }
}

// The file is replaced (a new file renamed over it) after it was opened and again half-way
// through: the job still reads the picture it opened, including when it goes back to the top.
TEST(OpenedFile, ReplacingTheFileMidJobDoesNotChangeThePicture) {
  const std::string dir = vantor::test::MakeTempDir("replaced");
  struct Case {
    const char* name;
    std::function<void(const std::string&, bool other)> write;
    std::function<int(int x, int y, int p)> expected;
    int tolerance;
  } cases[] = {
      {"tiff",
       [](const std::string& path, bool other) {
         test::TiffSpec s;
         s.samples = 3;
         s.photometric = PHOTOMETRIC_RGB;
         s.pages = other ? 2 : 1;  // the second page holds other pixels
         test::WriteTiff(path, s);
         if (other) {
           test::TiffSpec gray;
           test::WriteTiff(path, gray);
         }
       },
       [](int x, int y, int p) { return Pattern(x, y, p, 256); }, 0},
      {"png",
       [](const std::string& path, bool other) {
         test::PngSpec s;
         s.colorType = other ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
         test::WritePng(path, s);
       },
       [](int x, int y, int p) { return Pattern(x, y, p, 256); }, 0},
      {"jpeg",
       [](const std::string& path, bool other) {
         test::JpegSpec s;
         s.components = other ? 1 : 3;
         test::WriteJpeg(path, s);
       },
       [](int x, int y, int p) { return test::JpegPattern(x, y, p); }, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/picture-" + c.name;
    c.write(path, false);
    auto image = OpenImage(path);
    const auto replace = [&] {
      c.write(path + ".new", true);
      std::filesystem::rename(path + ".new", path);
    };
    replace();
    const ImageInfo& info = image->Info();
    std::vector<uint8_t> row(info.RowBytes(info.planes));
    image->ReadRows(0, info.height / 2, 0, info.planes - 1, std::vector<uint8_t>(row.size() * info.height).data(),
                    row.size());
    replace();
    ExpectPixels(*image, c.expected, c.tolerance);  // from the top again: the decoder restarts
  }
}

// Pixel (x, y) of the upright picture is stored pixel (sx, sy) for each orientation value.
struct Turn {
  int orientation;
  bool swapsSides;
  std::function<void(int x, int y, int w, int h, int& sx, int& sy)> stored;  // w, h: stored size
};

const Turn kTurns[] = {
    {1, false, [](int x, int y, int, int, int& sx, int& sy) { sx = x, sy = y; }},
    {2, false, [](int x, int y, int w, int, int& sx, int& sy) { sx = w - 1 - x, sy = y; }},
    {3, false, [](int x, int y, int w, int h, int& sx, int& sy) { sx = w - 1 - x, sy = h - 1 - y; }},
    {4, false, [](int x, int y, int, int h, int& sx, int& sy) { sx = x, sy = h - 1 - y; }},
    {5, true, [](int x, int y, int, int, int& sx, int& sy) { sx = y, sy = x; }},
    {6, true, [](int x, int y, int, int h, int& sx, int& sy) { sx = y, sy = h - 1 - x; }},
    {7, true, [](int x, int y, int w, int h, int& sx, int& sy) { sx = w - 1 - y, sy = h - 1 - x; }},
    {8, true, [](int x, int y, int w, int, int& sx, int& sy) { sx = w - 1 - y, sy = x; }},
};

TEST(Orientation, TiffTagTurnsThePictureUprightUnlessAskedNotTo) {
  const std::string dir = vantor::test::MakeTempDir("orientation");
  for (const Turn& turn : kTurns) {
    SCOPED_TRACE("orientation " + std::to_string(turn.orientation));
    test::TiffSpec spec;
    spec.width = 150;  // more than one column strip of the quarter turns
    spec.height = 70;
    spec.samples = 3;
    spec.photometric = PHOTOMETRIC_RGB;
    spec.orientation = turn.orientation;
    const std::string path = dir + "/turned-" + std::to_string(turn.orientation) + ".tif";
    test::WriteTiff(path, spec);
    auto upright = OpenImage(path);
    EXPECT_EQ(upright->Info().width, turn.swapsSides ? spec.height : spec.width);
    EXPECT_EQ(upright->Info().height, turn.swapsSides ? spec.width : spec.height);
    ExpectPixels(*upright, [&](int x, int y, int p) {
      int sx = 0, sy = 0;
      turn.stored(x, y, spec.width, spec.height, sx, sy);
      return Pattern(sx, sy, p, 256);
    });
    ImageOptions asStored;
    asStored.autorotate = false;
    auto stored = OpenImage(path, asStored);
    ExpectPixels(*stored, [](int x, int y, int p) { return Pattern(x, y, p, 256); });
  }
}

TEST(Orientation, JpegExifTagTurnsThePicture) {
  const std::string dir = vantor::test::MakeTempDir("exif");
  test::JpegSpec spec;
  spec.exifOrientation = 6;  // a phone held upright: stored lying on its side
  test::WriteJpeg(dir + "/phone.jpg", spec);
  auto image = OpenImage(dir + "/phone.jpg");
  ASSERT_EQ(image->Info().width, spec.height);
  ASSERT_EQ(image->Info().height, spec.width);
  ExpectPixels(*image, [&](int x, int y, int p) { return test::JpegPattern(y, spec.height - 1 - x, p); }, 6);
}

TEST(MultiPageTiff, FirstPageWithANoticeOrThePageAskedFor) {
  const std::string dir = vantor::test::MakeTempDir("pages");
  test::TiffSpec spec;
  spec.pages = 3;
  test::WriteTiff(dir + "/pages.tif", spec);
  auto first = OpenImage(dir + "/pages.tif");
  EXPECT_NE(first->Notice().find("3 pages"), std::string::npos) << first->Notice();
  ExpectPixels(*first, [](int x, int y, int p) { return Pattern(x, y, p, 256); });
  ImageOptions third;
  third.page = 3;
  auto chosen = OpenImage(dir + "/pages.tif", third);
  EXPECT_EQ(chosen->Notice(), "");
  ExpectPixels(*chosen, [](int x, int y, int p) { return Pattern(x + 14, y, p, 256); });
  ImageOptions missing;
  missing.page = 4;
  EXPECT_THROW(OpenImage(dir + "/pages.tif", missing), ImageError);
  test::WriteTiff(dir + "/single.tif", test::TiffSpec{});
  EXPECT_EQ(OpenImage(dir + "/single.tif")->Notice(), "");
}

TEST(ProgressiveJpeg, TooLargeToDecodeWithinTheBoundExitsWithOutOfMemory) {
  const std::string dir = vantor::test::MakeTempDir("progressive");
  test::JpegSpec spec;
  spec.width = 7000;  // every coefficient held: 7000 x 4000 x 2 bytes, about 53 MiB
  spec.height = 4000;
  spec.components = 1;
  spec.progressive = true;
  test::WriteJpeg(dir + "/huge.jpg", spec);
  const e2e::ProgramRun run = e2e::RunVantorprint(
      {"print", dir + "/huge.jpg", "-c", "PostScript File", "--output", dir + "/job.ps", "--yes"});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_NE(run.err.find("progressive"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("MiB"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/job.ps"));
}

}  // namespace
}  // namespace vantor::host
