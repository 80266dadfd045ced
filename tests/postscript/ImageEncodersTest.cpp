/*
 * Checks the image data encoders and sample converters against hand-worked outputs and against
 * small decoders written here. Pack and Unpack wrap the run-length packer and its inverse;
 * DecodeAscii85 plays the inverse for the text encoder. Table-driven suites pin exact bytes, while
 * the random tests use fixed seeds so that a failing trial comes back on the next run. The text
 * encoder keeps leftover bytes in an Ascii85State, so rows must pass through one state in order,
 * with FinishAscii85 last.
 */
#include "postscript/ImageEncoders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Pack(const Bytes& in) {
  // The extra byte keeps the buffer non-empty for an empty row, whatever the bound gives for 0;
  // the returned length then trims it.
  Bytes out(PackBitsBound(in.size()) + 1);
  out.resize(PackBitsRow(in.data(), in.size(), out.data()));
  return out;
}

// What a RunLengthDecode filter reads back.
Bytes Unpack(const Bytes& packed) {
  Bytes out;
  for (size_t i = 0; i < packed.size();) {
    // A header of 0 to 127 is followed by n + 1 literal bytes, and 129 to 255 repeats the next
    // byte 257 - n times: 0xFE (254) means 3 copies, 0x81 (129) means 128, the longest run. 128 is
    // the filter's end-of-data mark, so a row must not contain it as a header.
    const int n = packed[i++];
    if (n < 128) {
      out.insert(out.end(), packed.begin() + i, packed.begin() + i + n + 1);
      i += n + 1;
    } else if (n > 128) {
      out.insert(out.end(), 257 - n, packed[i++]);
    } else {
      ADD_FAILURE() << "end-of-data mark inside a row";
      break;
    }
  }
  return out;
}

struct PackCase {
  const char* name;
  Bytes in, out;
};

Bytes Repeat(size_t n, uint8_t v) { return Bytes(n, v); }
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

const std::vector<PackCase>& PackCases() {
  // Runs and literals both stop at 128 bytes. The run of 200 becomes 128 + 72, and 257 - 72 = 185
  // = 0xB9 is the second header.
  static const std::vector<PackCase> cases = {
      {"RepeatThenLiteral", {0xAA, 0xAA, 0xAA, 0xBB}, {0xFE, 0xAA, 0x00, 0xBB}},
      {"LongRunSplitAt128", Repeat(200, 7), {0x81, 7, 0xB9, 7}},
      {"ThreeLiterals", {1, 2, 3}, {2, 1, 2, 3}},
      {"TwoEqualBytesStayLiteral", {1, 2}, {1, 1, 2}},
      {"PairAtTheEnd", {5, 9, 9}, {2, 5, 9, 9}},
      {"LiteralStopsBeforeARun", {1, 2, 3, 3, 3}, {1, 1, 2, 0xFE, 3}},
      {"SingleByte", {42}, {0, 42}},
      {"Empty", {}, {}},
      {"LiteralOf128ThenMore", Join({[] {
                                       Bytes b(130);
                                       for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i);
                                       return b;
                                     }()}),
       [] {
         // Of the 130 literals, header 127 carries the first 128 (0 to 127) and header 1 carries
         // the two left over.
         Bytes b{127};
         for (int i = 0; i < 128; ++i) b.push_back(static_cast<uint8_t>(i));
         b.insert(b.end(), {1, 128, 129});
         return b;
       }()},
      {"RunOfExactly128ThenTwo", Repeat(130, 3), {0x81, 3, 1, 3, 3}},
      {"RunOfThreeAfter127Literals", Join({[] {
                                             Bytes b(127);
                                             // Odd values from 1 to 253: no two neighbours are
                                             // equal and none is zero, so the three zeros after
                                             // them start a run of their own, one byte before the
                                             // literal would be full.
                                             for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 2 + 1);
                                             return b;
                                           }(),
                                           Repeat(3, 0)}),
       [] {
         Bytes b{126};
         for (int i = 0; i < 127; ++i) b.push_back(static_cast<uint8_t>(i * 2 + 1));
         b.insert(b.end(), {0xFE, 0});
         return b;
       }()},
  };
  return cases;
}

class PackBitsTest : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackBitsTest, PacksAsRunLengthDecodeReads) {
  EXPECT_EQ(Pack(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, PackBitsTest, ::testing::ValuesIn(PackCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Random rows with runs of every length at every offset: the word-wide search for runs must
// agree with the byte-by-byte rule, and the packed data must decode to the row.
TEST(PackBitsTest, RoundTripsRowsWithRunsAnywhere) {
  std::mt19937 random(5);
  for (int trial = 0; trial < 2000; ++trial) {
    Bytes row(random() % 700);
    for (size_t i = 0; i < row.size();) {
      const size_t run = random() % 5 == 0 ? 1 + random() % 300 : 1;
      // Every third trial draws from only three values, so short accidental repeats turn up often
      // beside the deliberate runs.
      const uint8_t v = static_cast<uint8_t>(random() % (trial % 3 == 0 ? 3 : 256));
      for (size_t k = 0; k < run && i < row.size(); ++k) row[i++] = v;
    }
    const Bytes packed = Pack(row);
    ASSERT_LE(packed.size(), PackBitsBound(row.size()));
    ASSERT_EQ(Unpack(packed), row) << "trial " << trial;
    // A literal run shorter than 128 that does not end the row stops at three equal bytes.
    size_t pos = 0;
    for (size_t i = 0; i < packed.size();) {
      const int n = packed[i];
      if (n < 128) {
        pos += n + 1;
        i += n + 2;
        // A literal with n = 127 stopped because it was full, and one that reaches the end of the
        // row stopped for want of bytes; neither says anything about the run rule.
        if (n < 127 && pos < row.size()) {
          ASSERT_TRUE(row[pos] == row[pos + 1] && row[pos + 1] == row[pos + 2]) << "trial " << trial;
        }
      } else {
        pos += 257 - n;
        i += 2;
      }
    }
  }
}

struct Ascii85Case {
  const char* name;
  std::vector<Bytes> rows;
  std::string out;
};

const std::vector<Ascii85Case>& Ascii85Cases() {
  // A full group of four bytes gives five characters, and a partial one of k bytes gives k + 1.
  // {0, 1} is padded to 0x00010000 = 65536 = 9 x 85 x 85 + 511, so its first digits are 0, 0, 9,
  // written from '!' up as "!!*". In the carried case the first four bytes give "9jqo^" and the
  // last one, 0x69, gives "B`".
  static const std::vector<Ascii85Case> cases = {
      {"ZeroGroupIsZ", {{0, 0, 0, 0}}, "z~>\r"},
      {"PartialGroupAtTheEnd", {{0, 1}}, "!!*~>\r"},
      {"PartialZeroGroupIsNeverZ", {{0, 0, 0}}, "!!!!~>\r"},
      {"NothingAtAll", {}, "~>\r"},
      {"FullGroup", {{0xFF, 0xFF, 0xFF, 0xFF}}, "s8W-!~>\r"},
      {"GroupCarriedAcrossRows", {{0x4D, 0x61}, {0x6E}, {0x20, 0x69}}, "9jqo^B`~>\r"},
      {"RowOfOneByteOnly", {{0x4D}, {0x61, 0x6E, 0x20}}, "9jqo^~>\r"},
  };
  return cases;
}

class Ascii85Test : public ::testing::TestWithParam<Ascii85Case> {};

TEST_P(Ascii85Test, EncodesWithTheStateCarried) {
  const Ascii85Case& c = GetParam();
  Ascii85State state;
  std::string out;
  for (const Bytes& row : c.rows) {
    // The bound is asked for this row alone, yet the call may also write a group begun by earlier
    // rows: {0x61, 0x6E, 0x20} after {0x4D} writes five characters for three bytes.
    std::vector<uint8_t> buffer(Ascii85Bound(row.size()));
    const size_t n = EncodeAscii85(state, row.data(), row.size(), buffer.data());
    out.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  }
  uint8_t end[kAscii85FinishBound];
  out.append(end, end + FinishAscii85(state, end));
  EXPECT_EQ(out, c.out);
}

INSTANTIATE_TEST_SUITE_P(Cases, Ascii85Test, ::testing::ValuesIn(Ascii85Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Collects base-85 digits until five make a 32-bit group, sent out high byte first. CR is skipped,
// so line breaks may fall anywhere, and '~' ends the data. A "z" stands for four zero bytes and
// leaves the digit count alone, so it is meaningful only between groups.
Bytes DecodeAscii85(const std::string& text) {
  Bytes out;
  uint64_t value = 0;
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') continue;
    if (c == '~') break;
    if (c == 'z') {
      out.insert(out.end(), 4, 0);
      continue;
    }
    value = value * 85 + static_cast<uint64_t>(c - 33);
    if (++count == 5) {
      for (int k = 3; k >= 0; --k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
      value = 0;
      count = 0;
    }
  }
  if (count > 0) {
    // A short last group is filled up with the highest digit, 84, because the encoder dropped its
    // low digits; rounding up this way keeps the leading bytes right. Of count digits, count - 1
    // bytes are real: two digits give one byte.
    for (int k = count; k < 5; ++k) value = value * 85 + 84;
    for (int k = 3; k > 4 - count; --k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
  }
  return out;
}

// Rows of any length, zeros among them: the text decodes to the bytes, lines end with a lone
// CR after the group that takes them past 80 characters, and no line is longer than 85.
TEST(Ascii85Test, LinesAndRoundTrip) {
  std::mt19937 random(9);
  Ascii85State state;
  std::string text;
  Bytes all;
  for (int row = 0; row < 400; ++row) {
    // Short rows leave groups over for the next; long ones are written a line at a time, and
    // runs of zeros put "z" groups anywhere in a line.
    Bytes bytes(row % 2 ? random() % 97 : random() % 1500);
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (random() % 50 == 0) {
        // The inner loop moves the outer index along, writing 4 to 12 zeros or as many as still
        // fit. The check after it is needed because i may now stand at the end.
        for (size_t end = std::min(bytes.size(), i + 4 + random() % 9); i < end; ++i) bytes[i] = 0;
        if (i == bytes.size()) break;
      }
      bytes[i] = random() % 4 == 0 ? 0 : static_cast<uint8_t>(random());
    }
    all.insert(all.end(), bytes.begin(), bytes.end());
    std::vector<uint8_t> buffer(Ascii85Bound(bytes.size()));
    const size_t n = EncodeAscii85(state, bytes.data(), bytes.size(), buffer.data());
    // The bound must leave at least three bytes unused after each row.
    ASSERT_LE(n + 3, buffer.size());
    text.append(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
  }
  uint8_t end[kAscii85FinishBound];
  text.append(end, end + FinishAscii85(state, end));
  EXPECT_EQ(DecodeAscii85(text), all);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  size_t start = 0;
  // The condition leaves out the CR that closes the text after "~>", since that last line may be
  // shorter than 81 characters.
  for (size_t cr = text.find('\r'); cr != std::string::npos && cr + 1 < text.size(); cr = text.find('\r', start)) {
    // A line of exactly 80 characters stays open for one more group: "z" makes it 81, a full group
    // 85.
    EXPECT_GE(cr - start, 81u);
    EXPECT_LE(cr - start, 85u);
    start = cr + 1;
  }
}

TEST(SampleConversionTest, BitmapBlackBitsBecomeZeroBytes) {
  const uint8_t bits[] = {0xC0, 0x00};  // 10 pixels: two black, eight white
  // Whole source bytes are expanded, so 10 pixels fill 16 output bytes. A caller must round the
  // width up to a multiple of 8 when sizing the buffer.
  uint8_t out[16];
  ExpandBitmapRow(bits, 10, out);
  const Bytes want = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(Bytes(out, out + 16), want);
  const uint8_t mixed[] = {0xA5};
  ExpandBitmapRow(mixed, 8, out);
  EXPECT_EQ(Bytes(out, out + 8), (Bytes{0, 0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0}));
}

// The second byte of each pair is kept and the low one dropped without rounding: 0x7FFF gives
// 0x7F.
TEST(SampleConversionTest, SixteenBitSamplesKeepTheirHighByte) {
  const uint8_t samples[] = {0x00, 0x80, 0xFF, 0x7F, 0x34, 0x12, 0xFF, 0xFF};  // little-endian
  uint8_t out[4];
  ReduceSixteenBitSamples(samples, 4, out);
  EXPECT_EQ(Bytes(out, out + 4), (Bytes{0x80, 0x7F, 0x12, 0xFF}));
}

struct ReductionCase {
  const char* name;
  int pixelBytes;
  size_t outputWidth;
  double step;
  std::vector<size_t> sourcePixels;
};

// Worked from the 0.5 start: with step 2.1, pixel 4 is trunc(8.9) = 8 and pixel 5 is trunc(11.0) =
// 11, so source pixel 10 is passed over.
const ReductionCase kReductions[] = {
    {"HalfGray", 1, 5, 2.0, {0, 2, 4, 6, 8}},
    {"UnevenStep", 1, 10, 2.1, {0, 2, 4, 6, 8, 11, 13, 15, 17, 19}},
    {"RgbPixelsWhole", 3, 4, 2.5, {0, 3, 5, 8}},
    {"CmykPixelsWhole", 4, 3, 3.0, {0, 3, 6}},
};

class ReductionTest : public ::testing::TestWithParam<ReductionCase> {};

// Output pixel k is source pixel trunc(0.5 + k x step), copied whole; in place as the job does.
TEST_P(ReductionTest, KeepsTheChosenPixels) {
  const ReductionCase& c = GetParam();
  // At most 64 x 4 = 256 bytes, so every byte in the row has a different value and a wrong pixel
  // or a shifted channel cannot match by chance.
  Bytes row(64 * c.pixelBytes);
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i + 1);
  const Bytes source = row;
  // Source and destination are the same row. That works front to back because each step is at
  // least 1, so a pixel is never written ahead of the one being read; the untouched copy serves
  // for comparison.
  ReduceRowHorizontally(row.data(), c.outputWidth, c.pixelBytes, c.step, row.data());
  for (size_t k = 0; k < c.outputWidth; ++k)
    for (int b = 0; b < c.pixelBytes; ++b)
      EXPECT_EQ(row[k * c.pixelBytes + b], source[c.sourcePixels[k] * c.pixelBytes + b]) << "pixel " << k;
}

INSTANTIATE_TEST_SUITE_P(Cases, ReductionTest, ::testing::ValuesIn(kReductions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
