// Media geometry: the current medium, the boxes in both orientations, the integer sizes the
// layout reads, and the media-size text.
#include <gtest/gtest.h>

#include "tests/printers/BasePrinterTestModel.h"

namespace vantor {
namespace {

class GeometryTest : public test::BasePrinterTest {
 protected:
  // Family id 0 stands for no built-in family, which is enough here because geometry depends on
  // the media table alone. The dialog belongs to the base fixture and is therefore constructed
  // before the model that points to it.
  test::TestModel model_{&dialog_, 0};
};

// A box lists the low and high edge of one axis, then of the other; landscape swaps the two pairs
// and leaves the numbers alone. For Letter the page box spans 776.22 + 15.78 = 792 by 601.68 +
// 10.32 = 612 points. It starts below zero because the origin is not at the paper's corner. The
// extent is the imageable box moved to zero: 776.22 - 15.9 = 760.32.
TEST_F(GeometryTest, BoxesExchangeTheirAxesInLandscape) {
  model_.m_strChoice[0] = LoadString(test::kLetterId);
  struct BoxCase {
    const char* what;
    void (CBasePrinter::*get)(MediaBox&, bool);
    MediaBox portrait;
    MediaBox landscape;
  };
  const BoxCase cases[] = {
      {"page", &CBasePrinter::GetPageBox, {-15.78, 776.22, -10.32, 601.68},
       {-10.32, 601.68, -15.78, 776.22}},
      {"imageable", &CBasePrinter::GetImageableBox, {15.9, 776.22, 10.32, 601.68},
       {10.32, 601.68, 15.9, 776.22}},
      {"extent", &CBasePrinter::GetImageableExtent, {0, 760.32, 0, 591.36}, {0, 591.36, 0, 760.32}},
  };
  // The same box variable is used for both orientations, so the second call must overwrite all
  // four edges.
  for (const BoxCase& c : cases) {
    MediaBox box{};
    (model_.*c.get)(box, false);
    EXPECT_EQ(box, c.portrait) << c.what;
    (model_.*c.get)(box, true);
    EXPECT_EQ(box, c.landscape) << c.what;
  }
}

TEST_F(GeometryTest, CurrentMediumIsMatchedExactly) {
  model_.m_strChoice[0] = LoadString(test::kA4Id);
  EXPECT_EQ(model_.FindCurrentMedia(), &test::kTestMedia[1]);

  // The dialog matches combo entries ignoring case, the media table does not.
  for (const std::string& name : {std::string("a4"), std::string("A4 "), std::string()}) {
    model_.m_strChoice[0] = name;
    EXPECT_EQ(model_.FindCurrentMedia(), nullptr) << name;
    // Recognisable values show that the box getters leave their output untouched when no medium
    // matches. Callers must therefore initialise the box themselves, while the size getters return
    // zeros.
    MediaBox box{1, 2, 3, 4};
    model_.GetPageBox(box, false);
    model_.GetImageableBox(box, true);
    model_.GetImageableExtent(box, false);
    EXPECT_EQ(box, (MediaBox{1, 2, 3, 4}));
    EXPECT_EQ(model_.GetPaperSize(), (CSize{0, 0}));
    EXPECT_EQ(model_.GetImageableSizeInPixels(), (CSize{0, 0}));
    std::string text;
    model_.GetMediaSizeText(text, false);
    EXPECT_EQ(text, "Unknown Page");
  }
}

// Fractions are dropped before the resolution is applied, so the order of the steps affects the
// result. With 300 dpi across, 591.36 points become 591 and then 2462 pixels, while scaling the
// unrounded value would give 2464.
TEST_F(GeometryTest, IntegerSizesTruncate) {
  model_.m_strChoice[0] = LoadString(test::kLetterId);
  model_.m_nXRes = 300;
  model_.m_nYRes = 600;
  EXPECT_EQ(model_.GetPaperSize(), (CSize{612, 792}));
  // 591.36 -> 591 points, 591 * 300 / 72 = 2462 (integer division); 760 * 600 / 72 = 6333.
  EXPECT_EQ(model_.GetImageableSizeInPixels(), (CSize{2462, 6333}));
  EXPECT_EQ(model_.GetResolution(), (CSize{300, 600}));

  // The reference medium is chosen by its index in the media table, independently of the stored
  // choice, which is still Letter here.
  model_.m_nRefMedia = 1;
  EXPECT_EQ(model_.GetReferencePaperSize(), (CSize{595, 842}));
  model_.m_nRefMedia = 3;  // past the table
  EXPECT_EQ(model_.GetReferencePaperSize(), (CSize{0, 0}));
}

// Each edge is truncated on its own: 10.32, 15.9, 601.68 and 776.22 become 10, 15, 601 and 776.
// The call also stores the rectangle in the model, so asking for the other orientation replaces
// what was stored.
TEST_F(GeometryTest, ImageableRectIsStoredAndReturnedWithYUp) {
  model_.m_strChoice[0] = LoadString(test::kLetterId);
  const CRect portrait = model_.GetImageableRect(false);
  EXPECT_EQ(portrait, (CRect{10, 15, 601, 776}));  // left, top = lower edge, right, bottom = upper
  EXPECT_EQ(model_.m_rcImageable, (ImageableRect{10, 15, 601, 776}));
  const CRect landscape = model_.GetImageableRect(true);
  EXPECT_EQ(landscape, (CRect{15, 10, 776, 601}));
  EXPECT_EQ(model_.m_rcImageable, (ImageableRect{15, 10, 776, 601}));
}

TEST_F(GeometryTest, MediaSizeText) {
  struct TextCase {
    int mediaId;
    bool metric;
    bool landscape;
    const char* text;
  };
  // The A4 text equals 8.26 x 11.69 inches times 25.4. Converting 595 x 842 points directly would
  // give 209.90 x 297.04, so the rounding to hundredths of an inch is part of the expected result.
  const TextCase cases[] = {
      {test::kLetterId, false, false, "8.5 x 11"},
      {test::kLetterId, false, true, "11 x 8.5"},
      {test::kLetterId, true, false, "215.90 x 279.40"},
      {test::kLetterId, true, true, "279.40 x 215.90"},
      {test::kA4Id, true, false, "209.80 x 296.93"},
      {kStrCustom, false, false, "1 x 1"},
  };
  for (const TextCase& c : cases) {
    // The unit is read from the shared printer context and not passed as an argument, so it has to
    // be set before the text is requested.
    CurrentPrinterContext().bMetric = c.metric;
    model_.m_strChoice[0] = LoadString(c.mediaId);
    std::string text;
    model_.GetMediaSizeText(text, c.landscape);
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace vantor
