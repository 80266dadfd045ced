// Files the host cannot print are refused with a message naming the file and the problem,
// whether the problem shows when the file is opened or only when its rows are decoded.
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <functional>
#include <vector>

#include "host/ImageFile.h"
#include "tests/host/ImageFixtures.h"
#include "tests/support/TestSupport.h"

namespace vantor::host {
namespace {

using vantor::test::ReadFileOrEmpty;
using vantor::test::WriteFileOrDie;

// Keeps the first `keep` bytes of a file written by `write`.
std::function<void(const std::string&)> Cut(std::function<void(const std::string&)> write, double keep) {
  // The lambda copies its captures, so an entry of kErrorCases still works after Cut has returned.
  return [=](const std::string& path) {
    write(path);
    const std::string bytes = ReadFileOrEmpty(path);
    // Here keep is a fraction of the size: 0.5 of 1001 bytes is 500.5, cut to 500.
    WriteFileOrDie(path, bytes.substr(0, static_cast<size_t>(bytes.size() * keep)));
  };
}

// Takes a byte count instead of a fraction. The first 20 bytes of a PNG hold the 8-byte signature,
// the chunk length and type, and only 4 of the 13 header bytes.
std::function<void(const std::string&)> CutAt(std::function<void(const std::string&)> write, size_t keep) {
  return [=](const std::string& path) {
    write(path);
    WriteFileOrDie(path, ReadFileOrEmpty(path).substr(0, keep));
  };
}

// Low byte first, whatever the host's order: 0x0102 becomes 02 01. The braces build a
// two-character string, so zero bytes are kept.
std::string Le16(uint16_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
std::string Le32(uint32_t v) { return Le16(static_cast<uint16_t>(v & 0xFFFF)) + Le16(static_cast<uint16_t>(v >> 16)); }

// A valid directory at the start of the file whose one strip lies past the end of the file.
void WriteTiffWithMissingStrip(const std::string& path) {
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  // Tags must ascend in a TIFF directory. These describe a 4 x 4 grey image of 8 bits whose
  // 16-byte strip starts at 4096, while the whole file has 8 + 2 + 9 x 12 + 4 = 122 bytes.
  const std::vector<Entry> entries = {{256, 3, 4}, {257, 3, 4}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
                                      {273, 4, 4096}, {277, 3, 1}, {278, 3, 4}, {279, 4, 16}};
  std::string file = "II" + Le16(42) + Le32(8) + Le16(static_cast<uint16_t>(entries.size()));
  // Type 3 is a 16-bit value, which fills the first two of the four value bytes and is padded with
  // zeros; type 4 takes all four.
  for (const Entry& e : entries) file += Le16(e.tag) + Le16(e.type) + Le32(1) + (e.type == 3 ? Le16(static_cast<uint16_t>(e.value)) + Le16(0) : Le32(e.value));
  file += Le32(0);
  WriteFileOrDie(path, file);
}

std::function<void(const std::string&)> Tiff(int samples, int bits, int photometric, int format = 1) {
  return [=](const std::string& path) {
    test::TiffSpec spec;
    spec.samples = samples;
    spec.bits = bits;
    spec.photometric = photometric;
    spec.sampleFormat = format;
    // A palette TIFF needs three runs of 2^bits entries: 3 << 4 = 48 for 4 bits.
    if (photometric == PHOTOMETRIC_PALETTE) spec.colormap.assign(3u << bits, 0);
    test::WriteTiff(path, spec);
  };
}
// With 300 rows the middle of the file falls among the pixel data, so halving it damages the rows
// and not the header.
std::function<void(const std::string&)> Png(bool interlaced, int width = 13) {
  return [=](const std::string& path) {
    test::PngSpec spec;
    spec.interlaced = interlaced;
    spec.width = width;
    spec.height = 300;
    test::WritePng(path, spec);
  };
}
void BigJpeg(const std::string& path) {
  test::JpegSpec spec;
  spec.width = 64;
  spec.height = 256;
  test::WriteJpeg(path, spec);
}
std::function<void(const std::string&)> Bytes(std::string bytes) {
  return [=](const std::string& path) { WriteFileOrDie(path, bytes); };
}

struct ErrorCase {
  const char* name;
  std::function<void(const std::string&)> write;  // null: the file does not exist
  const char* problem;                            // part of the message
};

// The four-byte TIFF header is given an explicit length, because a plain conversion from the
// literal would drop its zero byte.
const ErrorCase kErrorCases[] = {
    {"Missing", nullptr, "cannot open the file: No such file or directory"},
    {"Empty", Bytes(""), "not a TIFF, PNG or JPEG file"},
    {"Text", Bytes("P6\n4 4\n255\n"), "not a TIFF, PNG or JPEG file"},
    {"TiffHeaderOnly", Bytes(std::string("II*\0", 4)), "TIFF"},
    {"TiffTruncated", Cut(Tiff(3, 8, PHOTOMETRIC_RGB), 0.5), "TIFF"},
    {"TiffStripPastEnd", WriteTiffWithMissingStrip, "strip 0 cannot be read"},
    {"TiffTwoBitGrey", Tiff(1, 2, PHOTOMETRIC_MINISBLACK), "2 bits per sample are not supported"},
    {"TiffFourBitPalette", Tiff(1, 4, PHOTOMETRIC_PALETTE), "4 bits per sample are not supported"},
    {"TiffSignedGrey", Tiff(1, 8, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_INT), "signed samples are not supported"},
    {"TiffOneBitRgb", Tiff(3, 1, PHOTOMETRIC_RGB), "RGB images with 1 bits per sample are not supported"},
    {"TiffSixteenBitCmyk", Tiff(4, 16, PHOTOMETRIC_SEPARATED), "CMYK images with 16 bits per sample"},
    {"TiffYCbCrUncompressed", Tiff(3, 8, PHOTOMETRIC_YCBCR), "YCbCr images are only supported with JPEG compression"},
    {"PngTruncated", Cut(Png(false), 0.5), "cannot be decoded"},
    {"PngHeaderCut", CutAt(Png(false), 20), "not a readable PNG file"},
    {"PngInterlaced", Png(true), "interlaced PNG files are not supported"},
    {"PngTooWide", Png(false, 40000), "at most 32767"},
    {"JpegTruncated", Cut(BigJpeg, 0.5), "cannot be decoded"},
    {"JpegGarbage", Bytes("\xFF\xD8\xFF\xE0 this is not a JPEG stream at all"), "JPEG"},
};

// GoogleTest finds this by the argument's type and prints the case name instead of the raw bytes
// of the struct.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class ImageErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ImageErrorTest, NamesTheFileAndTheProblem) {
  const ErrorCase& c = GetParam();
  const std::string path = vantor::test::MakeTempDir("bad-image") + "/" + c.name;
  // A null writer creates nothing, which is the Missing case.
  if (c.write) c.write(path);
  // Stays empty if nothing throws, and then both expectations below fail.
  std::string message;
  try {
    auto image = OpenImage(path);
    const ImageInfo& info = image->Info();
    std::vector<uint8_t> row(info.RowBytes(info.planes));
    // The bottom row is excluded but the last plane is included. Going on to the last row is what
    // brings out damage late in the file.
    for (int y = 0; y < info.height; ++y) image->ReadRows(y, y + 1, 0, info.planes - 1, row.data(), row.size());
  } catch (const ImageError& e) {
    message = e.what();
  }
  // Searching backwards from position 0 can match only at the start, so the message has to begin
  // with the path.
  EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
  EXPECT_NE(message.find(c.problem), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Files, ImageErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageRequest, RowsAndPlanesOutsideTheImageAreRefused) {
  const std::string path = vantor::test::MakeTempDir("range") + "/rgb.tif";
  test::TiffSpec spec;
  spec.samples = 3;
  spec.photometric = PHOTOMETRIC_RGB;
  test::WriteTiff(path, spec);
  auto image = OpenImage(path);
  std::vector<uint8_t> row(image->Info().RowBytes(3) * 2);
  // The default fixture has rows 0 to 10, so a bottom of 12 is one too far.
  EXPECT_THROW(image->ReadRows(10, 12, 0, 2, row.data(), row.size() / 2), ImageError);
  EXPECT_THROW(image->ReadRows(-1, 0, 0, 2, row.data(), row.size()), ImageError);
  EXPECT_THROW(image->ReadRows(0, 1, 2, 3, row.data(), row.size()), ImageError);
  EXPECT_THROW(image->ReadRows(0, 1, 2, 1, row.data(), row.size()), ImageError);
  // The nearest valid request: the last two rows, with bottom equal to the height, and the last
  // plane alone.
  EXPECT_NO_THROW(image->ReadRows(9, 11, 2, 2, row.data(), row.size() / 2));
}

}  // namespace
}  // namespace vantor::host
