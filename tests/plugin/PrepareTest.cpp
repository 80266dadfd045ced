// Prepare: the image mode check, the memory negotiation and the three row buffers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "plugin/PrintPlugInApp.h"

namespace vantor {
namespace {

// Drives the Prepare selector through DispatchHostCall, each time on a new app and a record
// holding only mode, size and memory offer. The tests then read three things together: the result
// code, maxData as the call left it, and whether m_pRowEncoder exists. Success lowers maxData to
// the need and creates the encoder, while a refusal leaves both as they were.
ExportRecord Record(int16_t mode, int16_t width, int32_t maxData) {
  ExportRecord record{};
  record.imageMode = mode;
  record.imageSize = VPoint16{50, width};
  record.maxData = maxData;
  return record;
}

// The odd starting value matches no expected code, so a dispatch that leaves the result unwritten
// fails the caller's comparison.
int16_t Prepare(CPrintPlugInApp& app, ExportRecord& record) {
  int16_t result = 0x5A5A;
  DispatchHostCall(app, kSelectorPrepare, &record, &result);
  return result;
}

TEST(Prepare, PrintableModesLowerTheBudgetAndGetTheirBuffers) {
  const struct {
    int16_t mode;
    const char* name;
    int planes;
  } cases[] = {{kModeBitmap, "Bitmap", 1}, {kModeGrayscale, "Grayscale", 1}, {kModeIndexed, "Indexed", 1},
               {kModeRGB, "RGB", 3},       {kModeCMYK, "CMYK", 4},           {kModeLab, "Lab", 3},
               {kModeGray16, "16-bit Grayscale", 1}, {kModeRGB48, "48-bit RGB", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPrintPlugInApp app;
    ExportRecord record = Record(c.mode, 1000, 10'000'000);
    EXPECT_EQ(Prepare(app, record), kResultOk);
    // 4 * 1000 + 196606 = 200606 for each mode here: the need grows with the width, not with
    // planes or sample depth.
    EXPECT_EQ(record.maxData, 4 * 1000 + 196606);
    ASSERT_NE(app.m_pRowEncoder, nullptr);
    // The buffers take a whole row of every plane, packed and encoded, in the worst case.
    app.m_pRowEncoder->StartJob(RowFormat{.imageMode = c.mode, .planesPerPass = c.planes, .outputWidth = 1000,
                                          .pack = true, .ascii85 = true});
    // Two bytes for each of the 1000 pixels covers the 16-bit modes. Neighbouring bytes differ by
    // 37 (11, 48, 85), so no two equal bytes follow each other and packing finds no runs.
    std::vector<uint8_t> row(2000u * c.planes);
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 37 + 11);
    EXPECT_FALSE(app.m_pRowEncoder->EncodeRow(row.data()).empty());
  }
}

TEST(Prepare, UnprintableModesAreRefusedAndNothingChanges) {
  const struct {
    int16_t mode;
    const char* name;
  } cases[] = {{kModeHSL, "HSL"},     {kModeHSB, "HSB"}, {kModeMultichannel, "Multichannel"},
               {kModeDuotone, "Duotone"}, {12, "code 12"}, {31, "code 31"},
               {32, "beyond the table"},  {-1, "negative"}, {32767, "largest code"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPrintPlugInApp app;
    ExportRecord record = Record(c.mode, 1000, 10'000'000);
    EXPECT_EQ(Prepare(app, record), kResultBadMode);
    // The offer of 10,000,000 must survive, since a refused mode reserves nothing.
    EXPECT_EQ(record.maxData, 10'000'000);
    EXPECT_EQ(app.m_pRowEncoder, nullptr);
  }
}

TEST(Prepare, TheHostMustOfferAtLeastTheNeed) {
  // For width 640 this is 2560 + 196606 = 199166. An offer of 199165 is refused and left alone,
  // 199166 is just enough, and 199167 is lowered to 199166.
  const int32_t need = 4 * 640 + 196606;
  const struct {
    int32_t maxData;
    int16_t result;
    int32_t maxDataAfter;
  } cases[] = {{need - 1, kResultMemFull, need - 1}, {0, kResultMemFull, 0}, {need, kResultOk, need},
               {need + 1, kResultOk, need}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxData);
    CPrintPlugInApp app;
    ExportRecord record = Record(kModeRGB, 640, c.maxData);
    EXPECT_EQ(Prepare(app, record), c.result);
    EXPECT_EQ(record.maxData, c.maxDataAfter);
    EXPECT_EQ(app.m_pRowEncoder != nullptr, c.result == kResultOk);
  }
}

}  // namespace
}  // namespace vantor
