// The host's 16.16 values as the module reads them: three decimals, truncated, and a fraction
// divided by 65535.
#include <gtest/gtest.h>

#include "framework/Fixed.h"

namespace vantor {
namespace {

TEST(Fixed, ConvertsWithThreeTruncatedDecimals) {
  const struct {
    int32_t fixed;
    double value;
  } cases[] = {
      {0x00488000, 72.5},   // a typical resolution
      {0x00014000, 1.25},
      {0x00011999, 1.099},  // 1.0999... truncated, not rounded
      {0x0001FFFF, 2.0},    // 0xFFFF / 65535 is a whole unit
      {0x00480000, 72.0},
      {0x00000000, 0.0},
      {static_cast<int32_t>(0xFFFF0000u), 65535.0},  // the integer part is unsigned
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(FixedToDouble(c.fixed), c.value) << std::hex << c.fixed;
}

}  // namespace
}  // namespace vantor
