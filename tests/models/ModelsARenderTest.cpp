// Jobs of the Vantor Jorra, Cordo, Delma, Fenno and Galio run by Ghostscript: prolog, the
// model's page setup, a small image and the trailer print one page without a PostScript error,
// for the defaults and with every option off its default (with a profile, with "Calibrated
// RGB" and for a Lab image).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/CordoModel.h"
#include "printers/models/DelmaModel.h"
#include "printers/models/FennoModel.h"
#include "printers/models/GalioModel.h"
#include "printers/models/JorraModel.h"
#include "tests/models/LumoTalmerJob.h"
#include "tests/models/ModelFixtureA.h"
#include "tests/support/Ghostscript.h"

namespace vantor {
namespace {

using namespace imagemode;
using test::Change;
using test::Pick;
using test::Tick;

// Renders one complete job per table entry and checks that a page with visible marks comes out. A
// case carries a model factory, an image mode and dialog changes; the shared test body sets the
// mode, builds the model on the fixture's dialog, fills the rows, applies the changes and only
// then composes the job. The image mode serves both the model's settings and the sample image, so
// the two agree. A fatal failure in an earlier stage ends the test before a later one relies on
// its result.
struct RenderCase {
  // Also becomes the last part of the test's name, so it has to be unique in the suite and made of
  // letters, digits and underscores.
  const char* name;
  // A factory and not a finished model: the table is built when the tests are registered, before a
  // fixture with its dialog exists.
  std::function<std::unique_ptr<CBasePrinter>(Dialog*)> make;
  int16_t imageMode;
  // Applied in this order. A combo id names a row, not a meaning: "Perceptual" is picked from 1008
  // for the Jorra but from 1007 for the Fenno.
  std::vector<Change> changes;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RenderCase; failures then show the case's name and not a dump of its bytes.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

// Gives the model classes one common signature, so that Make<CVantorJorra> and its siblings fit
// RenderCase::make. The result is owned through the base class.
template <class Model>
std::unique_ptr<CBasePrinter> Make(Dialog* dialog) {
  return std::make_unique<Model>(dialog);
}

class ModelsARenderTest : public test::ModelsATest, public testing::WithParamInterface<RenderCase> {};

// Some sample of the page is darker than the white paper: the image was drawn.
bool HasInk(const test::GsPage& page) {
  // Samples run up to 255 for white; 199 counts as ink and 200 does not, which leaves room for
  // near-white shades.
  for (uint8_t sample : page.samples)
    if (sample < 200) return true;
  // Also the answer for a page without samples, so an empty raster fails the test.
  return false;
}

TEST_P(ModelsARenderTest, JobPrintsOnePage) {
  const RenderCase& c = GetParam();
  OpenDatabase();
  // Set before the model exists, and the same mode the sample image is made in below.
  SetImageMode(c.imageMode);
  std::unique_ptr<CBasePrinter> model = c.make(&dialog_);
  // Fills the lists first, because the changes below pick entries by their text.
  model->InitDialogOptions();
  ApplyAll(*model, c.changes);
  // A fatal failure inside ApplyAll leaves only that helper; without this check the job would be
  // rendered with part of the changes.
  if (HasFatalFailure()) return;
  const std::string job = test::BuildModelJob(*model, test::MakeSmallImage(c.imageMode));
  const auto result = test::RenderWithGhostscript(job, 18, test::GsColor::Gray);
  ASSERT_TRUE(result.ok) << result.log;
  // Fatal, because pages[0] is read next and would be out of range for an empty result.
  ASSERT_EQ(result.pages.size(), 1u);
  // A job can finish without an error and still leave the sheet blank; this catches a lost image.
  EXPECT_TRUE(HasInk(result.pages[0]));
}

// Check boxes 1012 (compression) and 1013 (fast preview) off and on their defaults everywhere.
INSTANTIATE_TEST_SUITE_P(
    Jobs, ModelsARenderTest,
    testing::Values(
        RenderCase{"JorraDefaults", Make<CVantorJorra>, kRgb, {}},
        RenderCase{"JorraEveryOptionWithProfile", Make<CVantorJorra>, kRgb,
                   {Pick(1004, "#10 Envelope"), Pick(1005, "DIC"), Pick(1006, "Upper Tray"), Pick(1007, "Premium"),
                    Tick(1012, 0), Tick(1013, 1), Tick(1014, 0), Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"JorraEveryOptionCalibratedRgb", Make<CVantorJorra>, kRgb,
                   {Pick(1004, "Legal"), Pick(1005, "Calibrated RGB"), Pick(1006, "Transparency"),
                    Pick(1007, "Premium Monochrome"), Pick(1008, "Perceptual"), Tick(1012, 0), Tick(1013, 1),
                    Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"JorraEveryOptionLab", Make<CVantorJorra>, kLab,
                   {Pick(1004, "A4"), Pick(1006, "Multi-Purpose Tray"), Pick(1007, "Presentation"),
                    Pick(1008, "Saturation"), Tick(1013, 1), Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"CordoDefaults", Make<CVantorCordo>, kRgb, {}},
        RenderCase{"CordoEveryOptionWithProfile", Make<CVantorCordo>, kCmyk,
                   {Pick(1004, "A4"), Pick(1005, "SWOP Press"), Pick(1006, "Transparency"), Pick(1007, "Enhanced"),
                    Tick(1012, 0), Tick(1013, 1), Tick(1014, 1), Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"CordoEveryOptionCalibratedRgb", Make<CVantorCordo>, kRgb,
                   {Pick(1005, "Calibrated RGB"), Pick(1006, "Lower Tray"), Pick(1007, "Fast Color"),
                    Pick(1008, "Absolute Colorimetric"), Tick(1012, 0), Tick(1013, 1), Tick(1014, 1), Tick(1015, 1),
                    Tick(1016, 1)}},
        RenderCase{"CordoEveryOptionLab", Make<CVantorCordo>, kLab,
                   {Pick(1004, "A4"), Pick(1006, "Upper Tray"), Pick(1007, "Enhanced"), Pick(1008, "Perceptual"),
                    Tick(1013, 1), Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"DelmaDefaults", Make<CVantorDelma>, kRgb, {}},
        RenderCase{"DelmaEveryOptionWithProfile", Make<CVantorDelma>, kGrayscale,
                   {Pick(1004, "A4"), Pick(1005, "Monochrome"), Pick(1006, "Upper Tray"), Pick(1007, "Enhanced"),
                    Tick(1012, 0), Tick(1013, 1), Tick(1014, 1), Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"DelmaEveryOptionCalibratedRgb", Make<CVantorDelma>, kRgb,
                   {Pick(1005, "Calibrated RGB"), Pick(1006, "Transparency"), Pick(1007, "Fast Color"),
                    Pick(1008, "Saturation"), Tick(1012, 0), Tick(1013, 1), Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"DelmaEveryOptionLab", Make<CVantorDelma>, kLab,
                   {Pick(1006, "Lower Tray"), Pick(1008, "Relative Colorimetric"), Tick(1014, 1), Tick(1016, 1)}},
        RenderCase{"FennoDefaults", Make<CVantorFenno>, kRgb, {}},
        RenderCase{"FennoEveryOptionWithProfile", Make<CVantorFenno>, kRgb,
                   {Pick(1004, "Letter Extra"), Pick(1005, "Photo"), Pick(1006, "Transparency"), Tick(1012, 0),
                    Tick(1013, 1), Tick(1014, 1)}},
        RenderCase{"FennoEveryOptionCmykStrip", Make<CVantorFenno>, kCmyk,
                   {Pick(1004, "A4"), Pick(1005, "Euroscale Press"), Pick(1006, "Upper Tray"), Tick(1014, 1)}},
        RenderCase{"FennoEveryOptionCalibratedRgb", Make<CVantorFenno>, kRgb,
                   {Pick(1005, "Calibrated RGB"), Pick(1006, "Paper"), Pick(1007, "Absolute Colorimetric"),
                    Tick(1012, 0), Tick(1013, 1)}},
        RenderCase{"FennoEveryOptionLab", Make<CVantorFenno>, kLab,
                   {Pick(1006, "Lower Tray"), Pick(1007, "Perceptual"), Tick(1013, 1)}},
        RenderCase{"GalioDefaults", Make<CVantorGalio>, kRgb, {}},
        RenderCase{"GalioEveryOptionWithProfile", Make<CVantorGalio>, kRgb,
                   {Pick(1004, "Legal"), Pick(1005, "Simulate Display"), Pick(1006, "Multi-Purpose Manual Feed"),
                    Pick(1007, "Fabric Transfer"), Pick(1008, "Premium"), Tick(1012, 0), Tick(1013, 1),
                    Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"GalioEveryOptionCalibratedRgb", Make<CVantorGalio>, kRgb,
                   {Pick(1004, "A4"), Pick(1005, "Calibrated RGB"), Pick(1006, "Middle Tray"),
                    Pick(1008, "Fast Monochrome"), Pick(1009, "Relative Colorimetric"), Tick(1012, 0), Tick(1013, 1),
                    Tick(1014, 0), Tick(1015, 1), Tick(1016, 1)}},
        RenderCase{"GalioEveryOptionLab", Make<CVantorGalio>, kLab,
                   {Pick(1006, "Multi-Purpose Tray"), Pick(1008, "Presentation"), Pick(1009, "Saturation"),
                    Tick(1013, 1), Tick(1015, 1), Tick(1016, 1)}}),
    [](const testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
