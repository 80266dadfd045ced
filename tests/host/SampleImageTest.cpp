// samples/sample.tif is what the sample generator makes; VANTOR_WRITE_SAMPLE=1 rewrites it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/ImageFile.h"
#include "host/SampleImage.h"
#include "hostapi/ExportRecord.h"
#include "tests/support/TestSupport.h"

namespace vantor::host {
namespace {

// Holds the shipped file to the generator: it decodes the picture row by row and compares each
// sample with what SamplePixel gives for that position. Mode and size are asserted first, because
// the loop bounds and the three-sample pixel stride depend on them.
TEST(SampleImage, ShippedFileIsTheGeneratedPicture) {
  const std::string shipped = vantor::test::SourceDir() + "/samples/sample.tif";
  // The rewrite comes before the checks, so a fresh file is tested in the same run.
  if (std::getenv("VANTOR_WRITE_SAMPLE")) WriteSampleImage(shipped);
  ASSERT_TRUE(std::filesystem::exists(shipped));
  EXPECT_LT(std::filesystem::file_size(shipped), 1u << 20);

  auto image = OpenImage(shipped);
  const ImageInfo& info = image->Info();
  ASSERT_EQ(info.mode, kModeRGB);
  ASSERT_EQ(info.width, kSampleWidth);
  ASSERT_EQ(info.height, kSampleHeight);
  EXPECT_DOUBLE_EQ(info.xResolution, kSampleResolution);
  EXPECT_DOUBLE_EQ(info.yResolution, kSampleResolution);
  std::vector<uint8_t> row(info.RowBytes(3));
  for (int y = 0; y < info.height; ++y) {
    // One row per read, as interleaved planes 0 to 2.
    image->ReadRows(y, y + 1, 0, 2, row.data(), row.size());
    for (int x = 0; x < info.width; ++x) {
      unsigned char expected[3];
      SamplePixel(x, y, expected);
      for (int p = 0; p < 3; ++p) ASSERT_EQ(row[x * 3 + p], expected[p]) << "x " << x << " y " << y;
    }
  }
}

}  // namespace
}  // namespace vantor::host
