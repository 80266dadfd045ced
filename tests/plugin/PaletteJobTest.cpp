// An Indexed Color job: the palette travels as the channel carries data. On a 7-bit channel
// (ASCII85 image data) every byte of the job is printable text, so palette entries that hold
// an end-of-job byte, line ends or bytes above 127 cannot end or corrupt the job; a binary
// channel keeps the 768 raw bytes. Either way the printer draws the palette's colours.
#include <gtest/gtest.h>

#include <string>

#include "framework/Resources.h"
#include "tests/plugin/JobFixture.h"
#include "tests/support/Ghostscript.h"

namespace vantor::test {
namespace {

struct PaletteCase {
  const char* name;
  int port;  // string id of the file channel's format
  bool sevenBit;
};
void PrintTo(const PaletteCase& c, std::ostream* os) { *os << c.name; }

class PaletteJob : public JobFixture, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(PaletteJob, PrintsThePalettesColours) {
  const PaletteCase& c = GetParam();
  app->choice.model = "Vantor Delma";
  app->choice.port = LoadString(c.port);
  const std::string path = outDir + "/job.ps";
  AnswerSaveDialog(path);
  // 16 x 16 pixels, pixel (x, y) of index 16 y + x; the palette is full of the bytes that harm
  // a 7-bit stream: 0x04 (end of job), CR, LF, Ctrl-Z and bytes above 127.
  MemoryImage image = PatternImage(kModeIndexed, 16, 16, 300);
  for (int i = 0; i < 256; ++i) {
    image.pixels[i] = static_cast<uint8_t>(i);
    image.red[i] = static_cast<uint8_t>(i % 3 == 0 ? 0x04 : i);
    image.green[i] = static_cast<uint8_t>(i % 5 == 0 ? 0x0D : 255 - i);
    image.blue[i] = static_cast<uint8_t>(i % 7 == 0 ? 0x0A : (i * 37) & 0xFF);
  }
  JobHost host(ENTRYPOINT, image, false);
  for (int32_t& value : host.record.monitor) value = 0;
  host.Run();
  ASSERT_EQ(host.ResultOf(kSelectorStart), kResultOk);
  const std::string job = ReadFileOrEmpty(path);

  if (c.sevenBit) {
    for (std::size_t i = 0; i < job.size(); ++i) {
      const unsigned char byte = static_cast<unsigned char>(job[i]);
      const bool text = (byte >= 32 && byte < 127) || byte == '\r' || byte == '\n' || byte == '\t';
      ASSERT_TRUE(text) << "byte " << int{byte} << " at offset " << i;
    }
  } else {
    const std::string raw(reinterpret_cast<const char*>(image.red), 1);  // the first entry's red
    EXPECT_NE(job.find("ReadLUT " + raw), std::string::npos) << "the palette is sent as bytes";
  }

  const GsResult printed = RenderWithGhostscript(job, 300, GsColor::Rgb);
  ASSERT_TRUE(printed.ok) << printed.log;
  ASSERT_EQ(printed.pages.size(), 1u);
  const GsPage& page = printed.pages[0];
  // Find the image: the first row and column that are not paper white.
  int left = -1, top = -1;
  for (int y = 0; y < page.height && top < 0; ++y)
    for (int x = 0; x < page.width; ++x) {
      const uint8_t* p = page.Pixel(x, y);
      if (p[0] != 255 || p[1] != 255 || p[2] != 255) {
        left = x, top = y;
        break;
      }
    }
  ASSERT_GE(top, 0) << "the page is blank";
  int wrong = 0;
  for (int i = 0; i < 256; ++i) {
    // Pixel index 0 is (0, 0) but may be white-ish; every entry is checked where it lies.
    const uint8_t* p = page.Pixel(left + i % 16, top + i / 16);
    if (p[0] != image.red[i] || p[1] != image.green[i] || p[2] != image.blue[i]) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Channels, PaletteJob,
                         ::testing::Values(PaletteCase{"SevenBit", 3 /* ASCII base-85 */, true},
                                           PaletteCase{"Binary", 28 /* Binary */, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor::test
