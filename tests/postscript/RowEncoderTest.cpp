/*
 * Checks the bytes a RowEncoder produces for a host row and the limits on how many row bytes a
 * band may hold. The table tests start an encoder with one format and compare a single encoded
 * row, while the job tests keep one encoder through several calls, because packing and ASCII85
 * state lives in it between them. Encoded output points into the encoder's own buffer, so it is
 * copied out before the next call. The band tests need no encoder: they first ask whether a row
 * fits, then how many rows go together.
 */
#include "postscript/RowEncoder.h"

#include <gtest/gtest.h>

#include "postscript/BandLimits.h"
#include "postscript/ImageModes.h"

namespace vantor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Take(std::span<const uint8_t> s) { return Bytes(s.begin(), s.end()); }

// One host row and the bytes expected for it. `width` is the host width in pixels, while the
// output width sits in `format` and is smaller when the row is reduced.
struct RowCase {
  const char* name;
  int32_t width;
  RowFormat format;
  Bytes hostRow;
  Bytes sent;
};

// The defaults give a plain row: no packing, no reduction, and ASCII85 left as RowFormat sets it,
// so the tests that want it switch it on themselves.
RowFormat Format(int16_t mode, int planes, int32_t outputWidth, bool pack = false, bool reduce = false,
                 double step = 1.0) {
  RowFormat f;
  f.imageMode = mode;
  f.planesPerPass = planes;
  f.outputWidth = outputWidth;
  f.pack = pack;
  f.reduceWidth = reduce;
  f.horizontalStep = step;
  return f;
}

// Bitmap bits are inverted on expansion: 0xC0 starts with two set bits, which become two 0 bytes,
// and clear bits become 0xFF. In packed output a length byte n above 128 stands for 257 - n
// copies, so 0xF7 (247) means ten bytes of 0xFF. Reduction with step 2 takes pixels 0, 2, 4 and so
// on; 0xAA has its set bits exactly there, hence 0xF9 (249), eight copies of 0.
const std::vector<RowCase>& RowCases() {
  static const std::vector<RowCase> cases = {
      {"GrayAsItIs", 4, Format(imagemode::kGrayscale, 1, 4), {1, 2, 3, 4}, {1, 2, 3, 4}},
      {"BitmapExpandedToTheWidth", 10, Format(imagemode::kBitmap, 1, 10), {0xC0, 0x00},
       {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"BitmapPackedIgnoresTheExtraBits", 10, Format(imagemode::kBitmap, 1, 10, true), {0x00, 0x3F},
       {0xF7, 0xFF}},
      {"SixteenBitHighBytes", 2, Format(imagemode::kRgb48, 3, 2), {0, 0x80, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8},
       {0x80, 0x7F, 2, 4, 6, 8}},
      {"ReducedRgb", 4, Format(imagemode::kRgb, 3, 2, false, true, 2.0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
       {1, 2, 3, 7, 8, 9}},
      {"ReducedSixteenBitGray", 4, Format(imagemode::kGray16, 1, 2, false, true, 2.0), {0, 10, 0, 20, 0, 30, 0, 40},
       {10, 30}},
      {"ReducedBitmapThenPacked", 16, Format(imagemode::kBitmap, 1, 8, true, true, 2.0), {0xAA, 0xAA},
       {0xF9, 0}},
      {"OnePlaneOfCmyk", 3, Format(imagemode::kCmyk, 1, 3, true), {9, 9, 9}, {0xFE, 9}},
  };
  return cases;
}

class RowEncoderTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowEncoderTest, SendsTheConvertedRow) {
  const RowCase& c = GetParam();
  // The encoder has room for four planes whatever the case uses, so StartJob also runs with
  // formats smaller than the buffers.
  RowEncoder encoder(c.width, 4);
  encoder.StartJob(c.format);
  EXPECT_EQ(Take(encoder.EncodeRow(c.hostRow.data())), c.sent);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowEncoderTest, ::testing::ValuesIn(RowCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ASCII85 groups run on across rows, the end-of-data mark goes through the encoder, and the
// final flush writes the last partial group; every row comes out of the same buffer.
TEST(RowEncoderJobTest, Ascii85RunsAcrossRowsToTheEnd) {
  RowEncoder encoder(3, 1);
  RowFormat f = Format(imagemode::kGrayscale, 1, 3, true);
  f.ascii85 = true;
  encoder.StartJob(f);
  const Bytes row = {'a', 'b', 'c'};  // packed: 02 'a' 'b' 'c'
  std::string text;
  const uint8_t* buffer = nullptr;
  for (int i = 0; i < 3; ++i) {
    const auto out = encoder.EncodeRow(row.data());
    // The pointer from the second row is compared with that of the third, which shows that a row's
    // bytes are overwritten by the next call.
    if (i == 1) buffer = out.data();
    if (i == 2) {
      EXPECT_EQ(out.data(), buffer);
    }
    text.append(out.begin(), out.end());
  }
  // The end mark must come before FinishAscii85, since it is itself encoded. The lone byte 0x80,
  // padded with zeros, gives the base-85 digits 41 and 11, written as 'J' and ','.
  const auto end = encoder.EncodeEndOfData();
  text.append(end.begin(), end.end());
  const auto finish = encoder.FinishAscii85();
  text.append(finish.begin(), finish.end());
  // 13 bytes: 02 61 62 63 x3, then 80: three groups and one byte.
  EXPECT_EQ(text, "!b#PJ!b#PJ!b#PJJ,~>\r");

  // A new job starts with a clear state.
  encoder.StartJob(f);
  const auto fresh = encoder.FinishAscii85();
  EXPECT_EQ(std::string(fresh.begin(), fresh.end()), "~>\r");
}

// Without ASCII85 the mark stays raw: 128 is the length byte that ends run-length data.
TEST(RowEncoderJobTest, BinaryEndOfDataIsOneByte) {
  RowEncoder encoder(8, 1);
  encoder.StartJob(Format(imagemode::kGrayscale, 1, 8, true));
  EXPECT_EQ(Take(encoder.EncodeEndOfData()), Bytes{128});
}

// Each refused format breaks one limit of an encoder for 100 pixels and 3 planes: four planes, 101
// output pixels, and a reducing step below 1. The last format fills the buffers exactly and must
// pass.
TEST(RowEncoderJobTest, RefusesFormatsBeyondItsBuffers) {
  RowEncoder encoder(100, 3);
  EXPECT_THROW(encoder.StartJob(Format(imagemode::kCmyk, 4, 100)), std::invalid_argument);
  EXPECT_THROW(encoder.StartJob(Format(imagemode::kRgb, 3, 101)), std::invalid_argument);
  EXPECT_THROW(encoder.StartJob(Format(imagemode::kRgb, 3, 50, false, true, 0.5)), std::invalid_argument);
  EXPECT_NO_THROW(encoder.StartJob(Format(imagemode::kRgb, 3, 100)));
}

// The worst row for the buffers: literal-only packed data, ASCII85 encoded with bytes carried
// over from the row before (run under the address sanitizer to see an overrun).
TEST(RowEncoderJobTest, WorstCaseRowFitsTheBuffers) {
  const int32_t width = 5001;
  RowEncoder encoder(width, 4);
  RowFormat f = Format(imagemode::kCmyk, 4, width, true);
  f.ascii85 = true;
  encoder.StartJob(f);
  Bytes row(width * 4);
  // Neighbouring bytes differ by 7 or 8, so the packer finds no run and has to send literals.
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  // One length byte per 128 literals: 20004 bytes need 157 more, 20161 in all. That is one more
  // than a multiple of 4, so the four rows start with 0, 1, 2 and 3 bytes carried over.
  const size_t packed = row.size() + (row.size() + 127) / 128;
  for (int i = 0; i < 4; ++i) {
    const size_t sent = encoder.EncodeRow(row.data()).size();
    EXPECT_GE(sent, packed / 4 * 5);
    EXPECT_LE(sent, (packed + 3) / 4 * 5 + packed / 64 + 1);
  }
}

struct BandCase {
  const char* name;
  int32_t width, planes, height;
  bool fits;
  int32_t rowsPerBand;
};

// The limit is 65535 bytes: 100-byte rows give 655 per band, 16384-byte rows give 3, and 16383 * 4
// = 65532 leaves room for one. A short image caps the band at its own height.
const BandCase kBands[] = {
    {"GraySmall", 100, 1, 100, true, 100},
    {"GrayTall", 100, 1, 5000, true, 655},
    {"CmykWidestInterleaved", 16383, 4, 100, true, 1},
    {"CmykTooWideInterleaved", 16384, 4, 100, false, 0},
    {"CmykWideOnePlaneAtATime", 16384, 1, 100, true, 3},
    {"ExactlyOneString", 65535, 1, 10, true, 1},
    {"BeyondOneString", 65536, 1, 10, false, 0},
    {"RgbTooWide", 21846, 3, 10, false, 0},
};

class BandLimitTest : public ::testing::TestWithParam<BandCase> {};

TEST_P(BandLimitTest, RefusesRowsThePrologCannotRead) {
  const BandCase& c = GetParam();
  const auto refused = CheckRowFitsPrologStrings(c.width, c.planes);
  EXPECT_EQ(!refused.has_value(), c.fits);
  if (refused) {
    // The message must give both the row's size and the limit, so the user can see how far over it
    // is.
    EXPECT_NE(refused->find(std::to_string(static_cast<long long>(c.width) * c.planes) + " bytes"), std::string::npos)
        << *refused;
    EXPECT_NE(refused->find("65535"), std::string::npos);
  } else {
    EXPECT_EQ(RowsPerBand(c.width, c.planes, c.height), c.rowsPerBand);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BandLimitTest, ::testing::ValuesIn(kBands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
