// Jobs of the Estra, Iver and Kelto run in Ghostscript without a PostScript error: each
// model's defaults and a job with every option changed from its default.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/EstraModel.h"
#include "printers/models/IverModel.h"
#include "printers/models/KeltoModel.h"
#include "tests/models/LumoTalmerJob.h"
#include "tests/models/ModelFixtureB.h"
#include "tests/support/Ghostscript.h"

namespace vantor {
namespace {

using test::Change;
using test::Pick;
using test::Tick;

// Renders each table entry to a page, with custom sheet sizes among the cases. The body sets the
// image mode, creates the model, fills the dialog, types the two size texts, applies the changes
// in order and hands the finished job to Ghostscript. The fixture has already opened the database
// and redirected the configuration folder and the message boxes, so the body can start with the
// image mode.
struct RenderCase {
  const char* name;
  std::function<std::unique_ptr<CBasePrinter>(Dialog*)> make;
  int16_t imageMode;
  std::vector<Change> changes;
  // The two sizes come last and have defaults, so cases that use a listed sheet can leave them out
  // of their braces.
  const char* customWidth = "";  // typed before the changes, for a "Custom" medium
  const char* customHeight = "";
};
// Has to stay in RenderCase's namespace, where googletest looks it up to name a failing case.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

// Wraps a constructor in a function, since a constructor itself can't be stored in
// RenderCase::make.
template <typename T>
std::unique_ptr<CBasePrinter> Make(Dialog* dialog) {
  return std::make_unique<T>(dialog);
}

class ModelsBRenderTest : public test::CustomModelTest, public testing::WithParamInterface<RenderCase> {};

TEST_P(ModelsBRenderTest, RendersWithoutPostScriptError) {
  const RenderCase& c = GetParam();
  SetImageMode(c.imageMode);
  std::unique_ptr<CBasePrinter> model = c.make(&dialog_);
  model->InitDialogOptions();
  // Comes after the rows are filled and before the picks, so the texts are in place when "Custom"
  // is chosen: EstraCustomCalibratedIntent types 10 and 15, then picks the sheet.
  SetCustomTexts(c.customWidth, c.customHeight);
  ApplyAll(*model, c.changes);
  // Stops here if a change could not be applied, as a fatal failure in ApplyAll doesn't end the
  // test by itself.
  ASSERT_FALSE(HasFatalFailure());
  const std::string job = test::BuildModelJob(*model, test::MakeSmallImage(c.imageMode));
  const test::GsResult result = test::RenderWithGhostscript(job, 12, test::GsColor::Rgb);
  EXPECT_TRUE(result.ok) << result.log;
  // Only the number of pages is read, so neither check has to be fatal and both get reported.
  EXPECT_EQ(result.pages.size(), 1u);
}

using namespace imagemode;

// The row of the rendering intent depends on the model, and a case must pick it by that id:
// "Relative Colorimetric" from 1011 for the Iver, "Absolute Colorimetric" from 1008 for the Kelto.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelsBRenderTest,
    testing::Values(
        RenderCase{"EstraDefaults", Make<CVantorEstra>, kRgb, {}},
        RenderCase{"EstraEveryOption", Make<CVantorEstra>, kRgb,
                   {Pick(1004, "Tabloid"), Pick(1005, "SWOP Press"), Pick(1006, "Any Tray"),
                    Pick(1007, "Enhanced"), Tick(1012, 0), Tick(1013, 1), Tick(1014, 1), Tick(1015, 1),
                    Tick(1016, 1), Tick(1017, 1)}},
        RenderCase{"EstraCustomCalibratedIntent", Make<CVantorEstra>, kRgb,
                   {Pick(1004, "Custom"), Pick(1005, "Calibrated RGB"), Pick(1006, "Upper Tray"),
                    Pick(1007, "Fast Color"), Pick(1008, "Perceptual")},
                   "10", "15"},
        RenderCase{"EstraLab", Make<CVantorEstra>, kLab, {Pick(1008, "Saturation"), Pick(1006, "Lower Tray")}},
        RenderCase{"IverDefaults", Make<CVantorIver>, kRgb, {}},
        RenderCase{"IverEveryOption", Make<CVantorIver>, kCmyk,
                   {Pick(1004, "ANSI C"), Pick(1005, "SWOP Press"), Pick(1006, "Enhanced"), Pick(1007, "Hot"),
                    Pick(1009, "After Each Job"), Pick(1010, "90 deg, long side first"), Tick(1012, 0),
                    Tick(1013, 1), Tick(1015, 1), Tick(1016, 1), Tick(1017, 1), Tick(1018, 1), Tick(1019, 1),
                    Tick(1020, 1)}},
        RenderCase{"IverCustomCalibratedIntent", Make<CVantorIver>, kRgb,
                   {Pick(1004, "Custom"), Pick(1005, "Calibrated RGB"), Pick(1007, "None"),
                    Pick(1008, "After Each Page"), Pick(1011, "Relative Colorimetric")},
                   "20", "60"},
        RenderCase{"KeltoDefaults", Make<CVantorKelto>, kRgb, {}},
        RenderCase{"KeltoEveryOption", Make<CVantorKelto>, kGrayscale,
                   {Pick(1004, "SRA3"), Pick(1005, "Vivid Color"), Pick(1006, "Tray 2"),
                    Pick(1007, "Photo Monochrome"), Tick(1012, 0), Tick(1013, 1), Tick(1014, 1), Tick(1015, 1),
                    Tick(1016, 1)}},
        RenderCase{"KeltoCustomCalibratedIntent", Make<CVantorKelto>, kRgb,
                   {Pick(1004, "Custom"), Pick(1005, "Calibrated RGB"), Pick(1007, "Enhanced"),
                    Pick(1008, "Absolute Colorimetric"), Tick(1015, 1)},
                   "8", "12"}),
    [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
