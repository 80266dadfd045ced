// Splitting editor rows by plane and joining planes back, for the plane counts and widths that
// take the block-wise paths and the pixels left over after them.
#include <gtest/gtest.h>

#include <vector>

#include "host/SampleConvert.h"

namespace vantor::host {
namespace {

// Splits a row of interleaved pixels into planes, checks each byte's new position, then joins the
// planes back, once all together and once for the last plane alone.
TEST(SplitPlanes, EveryPixelLandsInItsPlaneAndJoinsBack) {
  for (int bps : {1, 2})
    for (int planes : {2, 3, 4})
      for (int width : {1, 15, 16, 17, 31, 48, 63, 100}) {
        SCOPED_TRACE(std::to_string(planes) + " planes, " + std::to_string(bps) + " bytes, width " + std::to_string(width));
        const size_t bytes = static_cast<size_t>(width) * planes * bps;
        std::vector<uint8_t> row(bytes);
        // The values step by 7 modulo 256 and so repeat only after 256 bytes; samples swapped
        // within a pixel or with a neighbour differ.
        for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(i * 7 + 3);
        // The filler makes bytes that the split leaves unwritten likely to show up as mismatches.
        std::vector<uint8_t> planar(bytes, 0xEE);
        SplitPlanes(row.data(), planes, bps, width, planar.data());
        // With width 16, 3 planes and 2 bytes, pixel 2 of plane 1 moves from byte (2*3+1)*2 = 14
        // to byte (16+2)*2 = 36.
        for (int x = 0; x < width; ++x)
          for (int p = 0; p < planes; ++p)
            for (int b = 0; b < bps; ++b)
              ASSERT_EQ(planar[(static_cast<size_t>(p) * width + x) * bps + b], row[(static_cast<size_t>(x) * planes + p) * bps + b])
                  << "pixel " << x << " plane " << p;
        std::vector<uint8_t> joined(bytes);
        JoinPlanes(planar.data(), planes, 0, planes - 1, bps, width, joined.data());
        EXPECT_EQ(joined, row);
        std::vector<uint8_t> one(static_cast<size_t>(width) * bps);
        JoinPlanes(planar.data(), planes, planes - 1, planes - 1, bps, width, one.data());
        for (int x = 0; x < width; ++x)
          ASSERT_EQ(one[static_cast<size_t>(x) * bps], row[(static_cast<size_t>(x) * planes + planes - 1) * bps]);
      }
}

}  // namespace
}  // namespace vantor::host
