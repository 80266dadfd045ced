#include "postscript/PageMarks.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(PageMarks, CopiesThatFit) {
  struct Case {
    double printable, copy, gap;
    int copies;
  } cases[] = {
      {584.45, 1, 0, 584},      // one-point copies: not the 608 of whole device pixels
      {100, 25, 0, 4},          // an exact fit keeps its last copy
      {0.3 * 3, 0.3, 0, 3},     // ... also when the sum is not exact in binary
      {100, 30, 5, 3},          // 3 x 30 + 2 x 5 = 100
      {99.9, 30, 5, 2},
      {50, 80, 0, 1},           // larger than the area: one copy, clipped
      {100, 0, 0, 1},           // nothing to step by
      {100, 1e-9, 0, 32767},    // as many as a count can hold
  };
  for (const Case& c : cases)
    EXPECT_EQ(CopiesThatFit(c.printable, c.copy, c.gap), c.copies) << c.printable << " / " << c.copy;
}

TEST(PageMarks, NothingInsideTheImageableAreaMarksNothing) {
  PrologInputs in;
  in.paperBox = {0, 792, 0, 612};
  in.imageableExtent = {0, 792, 0, 612};
  EXPECT_TRUE(MarkedArea(in).empty);  // an image of no pixels
  in.imageWidth = in.imageHeight = 10;
  EXPECT_FALSE(MarkedArea(in).empty);
}

}  // namespace
}  // namespace vantor
