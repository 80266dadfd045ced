// The page preview: the layout it computes for the dialog (fit scale, copies, clipping, the size
// texts) and the picture it draws (outline, grey blocks or the image's colours).
#include <gtest/gtest.h>

#include "framework/Resources.h"
#include "tests/ui/PrintDialogFixture.h"

namespace vantor::test {
namespace {

using namespace printdlg;

// The test printer's imageable area is 4800 x 6300 device pixels at 600 dpi.
struct FitCase {
  // Image size in pixels and its resolution. On the printer a side takes pixels * 600 / ppi device
  // pixels, so 300 pixels at 100 ppi take 1800.
  int width, height, ppi;
  const char* scaleText;  // what the scale edit shows with "Scale to Fit"
  double fitScale;
};

class FitScaleTest : public PrintDialogTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitScaleTest, ScaleToFitUsesTheLargestScaleThatFits) {
  const FitCase& c = GetParam();
  host_.SetImage(kModeRGB, c.width, c.height, c.ppi);
  Open();
  Click(kScaleToFit, 1);
  EXPECT_EQ(Text(kScale), c.scaleText);
  // The preview keeps the exact scale while the edit shows a whole percentage, so the two are
  // checked apart.
  EXPECT_NEAR(dialog_->Preview()->FitScale(), c.fitScale, 1e-3);
  EXPECT_FALSE(Visible(kClippingWarning));
  dialog_->OnOK();
  ASSERT_TRUE(dialog_->IsEnded());
  // The print settings follow the percentage shown, not the exact fit: the second case prints at
  // 2.66 although FitScale() is about 2.6667.
  EXPECT_DOUBLE_EQ(dialog_->GetPrintSettings().dScale, std::stoi(c.scaleText) / 100.0);
}

INSTANTIATE_TEST_SUITE_P(Images, FitScaleTest,
                         ::testing::Values(FitCase{10, 10, 72, "2000", 20.0},       // capped at 20
                                           FitCase{300, 150, 100, "266", 4800.0 / 1800},
                                           FitCase{720, 720, 72, "80", 0.8},
                                           FitCase{30000, 30000, 72, "10", 4800.0 / 250000}));  // shown at least 10 %

// `separation` is typed in the unit of `measure`: inches for "us", millimetres for "metric".
// `layout` is columns x rows and `number` is their product.
struct ReplicationCase {
  const char* measure;
  bool replicate;
  const char* separation;
  int width, height;  // at 72 ppi
  const char* layout;
  const char* number;
};

class ReplicationTest : public PrintDialogTest, public ::testing::WithParamInterface<ReplicationCase> {};

TEST_P(ReplicationTest, CopiesAcrossAndDown) {
  const ReplicationCase& c = GetParam();
  UseMeasure(c.measure);
  host_.SetImage(kModeRGB, c.width, c.height, 72);
  Open();
  Type(kSeparation, c.separation);
  Click(kReplicate, c.replicate ? 1 : 0);
  EXPECT_EQ(Text(kLayout), c.layout);
  EXPECT_EQ(Text(kNumberOfImages), c.number);
  dialog_->OnOK();
  ASSERT_TRUE(dialog_->IsEnded());
  const PrintSettings s = dialog_->GetPrintSettings();
  // The settings must carry the same counts that the dialog displayed.
  EXPECT_EQ(std::to_string(s.nColumns) + " x " + std::to_string(s.nRows), c.layout);
}

// A 100 x 100 image at 72 ppi is 833 device pixels wide and high.
INSTANTIATE_TEST_SUITE_P(Layouts, ReplicationTest,
                         ::testing::Values(ReplicationCase{"us", true, "0", 100, 100, "5 x 7", "35"},
                                           ReplicationCase{"us", true, "1", 100, 100, "3 x 4", "12"},
                                           ReplicationCase{"metric", true, "25.4", 100, 100, "3 x 4", "12"},
                                           ReplicationCase{"us", false, "0", 100, 100, "1 x 1", "1"},
                                           ReplicationCase{"us", true, "0", 720, 720, "1 x 1", "1"},
                                           // 1 point wide: 600 copies of 8 device pixels (8.33
                                           // truncated), but only 576 fit the 576 points across.
                                           ReplicationCase{"us", true, "0", 1, 700, "576 x 1", "576"}));

// `imageSize` is the scaled width and height in the unit of `measure`; the text itself names no
// unit.
struct SizeTextCase {
  const char* measure;
  int width, height, ppi;
  const char* scale;
  const char* imageSize;
  bool clipping;
};

class ImageSizeTextTest : public PrintDialogTest, public ::testing::WithParamInterface<SizeTextCase> {};

TEST_P(ImageSizeTextTest, SizeTextAndClippingWarning) {
  const SizeTextCase& c = GetParam();
  UseMeasure(c.measure);
  host_.SetImage(kModeRGB, c.width, c.height, c.ppi);
  Open();
  Type(kScale, c.scale);
  EXPECT_EQ(Text(kImageSize), c.imageSize);
  // The warning text, its picture and the preview's own flag have to change together.
  EXPECT_EQ(Visible(kClippingWarning), c.clipping);
  EXPECT_EQ(Visible(kClippingPicture), c.clipping);
  EXPECT_EQ(dialog_->Preview()->IsClipping(), c.clipping);
}

// 300 pixels at 100 ppi are 3 inches or 76.2 mm. The 720-pixel image is 6000 device pixels each
// way at 100 %, too wide for 4800 though not too high for 6300. At 80 % it is exactly 4800 wide,
// and a copy that just touches the edge does not count as clipped.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageSizeTextTest,
                         ::testing::Values(SizeTextCase{"us", 300, 150, 100, "100", "3.00 x 1.50", false},
                                           SizeTextCase{"metric", 300, 150, 100, "100", "76.20 x 38.10", false},
                                           SizeTextCase{"us", 300, 150, 100, "50", "1.50 x 0.75", false},
                                           // 10 inches across on an 8-inch printable width
                                           SizeTextCase{"us", 720, 720, 72, "100", "10.00 x 10.00", true},
                                           SizeTextCase{"us", 720, 720, 72, "80", "8.00 x 8.00", false},
                                           SizeTextCase{"metric", 720, 720, 72, "100", "254.00 x 254.00", true}));

TEST_F(PrintDialogTest, MediaSizeTextFollowsTheOrientation) {
  Open();
  EXPECT_EQ(Text(kMediaSize), "8.5 x 11");
  Click(kLandscape, 1);
  EXPECT_EQ(Text(kMediaSize), "11 x 8.5");
  // The preview turns with the sheet.
  const PixelRect r = dialog_->Preview()->Rect();
  EXPECT_GT(r.width, r.height);
}

TEST_F(PrintDialogTest, ACustomSheetTheModelCannotPreviewHidesTheLayout) {
  Open();
  // The entry is looked up in the string resources, so the test does not depend on the wording.
  Select(kFirstComboId, LoadString(kStrCustom));
  EXPECT_EQ(Text(kLayout), "? x ?");
  EXPECT_EQ(Text(kNumberOfImages), "?");
  EXPECT_EQ(Text(kImageSize), "? x ?");
  EXPECT_EQ(dialog_->Preview()->Rect().width, 0);
  EXPECT_TRUE(dialog_->Preview()->Raster().IsEmpty());
  EXPECT_TRUE(Visible(kCustomWidth));
  // Going back to a known sheet must restore both layout and preview, which shows that the unknown
  // state does not stick.
  Select(kFirstComboId, "Letter");
  EXPECT_EQ(Text(kLayout), "1 x 1");
  EXPECT_GT(dialog_->Preview()->Rect().width, 0);
}

// The preview's raster: sample the middle of the first copy (bottom left of the box).
class PreviewRasterTest : public PrintDialogTest {
 protected:
  // The dialog must be open on a sheet with a preview, since the printable size is a divisor. The
  // 4 removed from each side length leaves a 2-pixel border all round. Rows count from the top, so
  // the copy's centre is measured up from the bottom. With a box of 80 x 105 and a 3 x 1.5 inch
  // image on 8 x 10.5 printable inches, the copy is 30 x 15 and the sample is taken at (17, 100).
  Rgb FirstCopyCentre() {
    CPreviewButton& p = *dialog_->Preview();
    const int boxW = p.Rect().width - 4, boxH = p.Rect().height - 4;
    const int copyW = p.ImageSize().cx * boxW / p.PrintableSize().cx;
    const int copyH = p.ImageSize().cy * boxH / p.PrintableSize().cy;
    return p.Raster().Pixel(2 + copyW / 2, 2 + boxH - copyH / 2);
  }
};

// `sample` is the value given to the host's test image, `expected` the colour the preview should
// draw for it, and `readsRows` whether the preview should ask the host for image rows at all.
struct ColourCase {
  int16_t mode;
  uint8_t sample;
  Rgb expected;
  bool readsRows;
};

class ColourPreviewTest : public PreviewRasterTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourPreviewTest, ColourPreviewOrGreyBlocks) {
  const ColourCase& c = GetParam();
  host_.SetImage(c.mode, 300, 150, 100);
  host_.Image().sample = c.sample;
  Open();
  // Before the colour preview is switched on, each mode draws the plain block.
  EXPECT_EQ(FirstCopyCentre(), kPreviewBlock);
  Click(kShowPreview, 1);
  EXPECT_EQ(FirstCopyCentre(), c.expected);
  EXPECT_EQ(host_.Image().requests > 0, c.readsRows);
  // The page outline runs along the control's border, the rest of the page is the background.
  const PreviewRaster& raster = dialog_->Preview()->Raster();
  EXPECT_EQ(raster.Pixel(0, 0), kPreviewOutline);
  // This point is near the top right corner, well away from the single 3 x 1.5 inch copy at the
  // bottom left.
  EXPECT_EQ(raster.Pixel(raster.Width() - 10, 10), kPreviewBackground);
}

// A CMYK sample of 255 must come out white, so in the host's data 255 means no ink, the reverse of
// the samples Ghostscript.h describes. Indexed images keep the block and cause no row request.
INSTANTIATE_TEST_SUITE_P(Modes, ColourPreviewTest,
                         ::testing::Values(ColourCase{kModeRGB, 30, {30, 30, 30}, true},
                                           ColourCase{kModeGrayscale, 90, {90, 90, 90}, true},
                                           ColourCase{kModeCMYK, 255, {255, 255, 255}, true},
                                           // Indexed images never get the colour preview.
                                           ColourCase{kModeIndexed, 30, kPreviewBlock, false}));

TEST_F(PreviewRasterTest, ARefusedRowStoresTheHostErrorAndLeavesGreyBlocks) {
  host_.Image().failWith = -1;
  Open();
  Click(kShowPreview, 1);
  EXPECT_EQ(host_.result, -1);
  // One request means that reading stops at the first refused row.
  EXPECT_EQ(host_.Image().requests, 1);
  EXPECT_EQ(FirstCopyCentre(), kPreviewBlock);
  // The preview is not read again at every refresh.
  Click(kCenter, 1);
  // Centring redraws the preview, so a second attempt would show up as a higher count.
  EXPECT_EQ(host_.Image().requests, 1);
}

TEST_F(PreviewRasterTest, ReadsAboutTwiceAsManyRowsAsItDraws) {
  host_.SetImage(kModeRGB, 300, 3000, 100);
  Open();
  Click(kShowPreview, 1);
  const int bitmapRows = dialog_->Preview()->ColorBitmap().Height();
  // Without this check a bitmap of no rows would make both bounds 0 and the test would pass with
  // nothing read.
  ASSERT_GT(bitmapRows, 0);
  // The bounds scale with the bitmap, so they hold for any preview size: 100 bitmap rows allow 200
  // to 300 requests.
  EXPECT_GE(host_.Image().requests, 2 * bitmapRows);
  EXPECT_LE(host_.Image().requests, 3 * bitmapRows);
}

TEST_F(PreviewRasterTest, CentredCopiesSitInTheMiddle) {
  host_.SetImage(kModeRGB, 100, 100, 72);
  Open();
  Click(kCenter, 1);
  // The reference is taken once and used after the second click too, so the last check relies on
  // the redraw going into the same raster object.
  const PreviewRaster& raster = dialog_->Preview()->Raster();
  EXPECT_EQ(raster.Pixel(raster.Width() / 2, raster.Height() / 2), kPreviewBlock);
  Click(kCenter, 0);
  // Uncentred, the copy reaches 833 device pixels from the bottom left, short of the middle of the
  // 4800 x 6300 area at 2400 and 3150.
  EXPECT_EQ(raster.Pixel(raster.Width() / 2, raster.Height() / 2), kPreviewBackground);
}

}  // namespace
}  // namespace vantor::test
