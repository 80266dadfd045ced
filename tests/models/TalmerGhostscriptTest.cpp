// Talmer film recorder jobs run by Ghostscript (with the recorder's procedures and output
// devices as stand-ins): prolog, the model's page setup, a small image and the trailer print
// one page without a PostScript error, and the recorder receives the requested settings.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "postscript/ImageModes.h"
#include "printers/models/TalmerModel.h"
#include "tests/models/LumoTalmerFixture.h"
#include "tests/models/LumoTalmerJob.h"
#include "tests/support/Ghostscript.h"

namespace vantor {
namespace {

using test::Change;
using test::Pick;
using test::Tick;

struct JobCase {
  const char* name;
  int16_t imageMode;
  std::vector<Change> changes;
  // What the probe run after the page prints: output device, interpolation, transfer table,
  // minimum and maximum density ("none" for what was not set).
  std::string expected;
};
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

class TalmerGhostscriptTest : public test::LumoTalmerTest,
                              public testing::WithParamInterface<JobCase> {};

// Prints what the job left in the recorder.
const char kProbe[] =
    "VantorStandIns /Calls get dup /OutputDevice get == "
    "dup /setinterpolate known { /setinterpolate get == } { pop (none) = } ifelse "
    "currentpagedevice /DeviceRenderingInfo get /TransferTableID known "
    "{ currentpagedevice /DeviceRenderingInfo get /TransferTableID get == } { (none) = } ifelse "
    "currenthalftone dup /MinDensity known { /MinDensity get == } { pop (none) = } ifelse "
    "currenthalftone dup /MaxDensity known { /MaxDensity get == } { pop (none) = } ifelse\n";

TEST_P(TalmerGhostscriptTest, JobPrintsOnePage) {
  const JobCase& c = GetParam();
  OpenDatabase();
  SetImageMode(c.imageMode);
  CTalmer model(&dialog_);
  model.InitDialogOptions();
  ApplyAll(model, c.changes);
  const std::string job = test::BuildModelJob(model, test::MakeSmallImage(c.imageMode)) + kProbe;
  const auto result = test::RenderWithGhostscript(job, 9, test::GsColor::Gray);
  ASSERT_TRUE(result.ok) << result.log;
  ASSERT_EQ(result.pages.size(), 1u);
  EXPECT_NE(result.log.find(c.expected), std::string::npos) << result.log;
}

using namespace imagemode;

INSTANTIATE_TEST_SUITE_P(
    Jobs, TalmerGhostscriptTest,
    testing::Values(
        JobCase{"Defaults", kGrayscale, {}, "/Film\nnone\nnone\nnone\nnone"},
        JobCase{"DefaultsRgb", kRgb, {}, "/Film\nnone\nnone\nnone\nnone"},
        JobCase{"DefaultsLab", kLab, {}, "/Film\nnone\nnone\nnone\nnone"},
        JobCase{"DefaultsCmyk", kCmyk, {}, "/Film\nnone\nnone\nnone\nnone"},
        JobCase{"EveryOption", kGrayscale,
                {Pick(1004, "8x10"), Pick(1005, "Clear Film"), Pick(1006, "Cubic 0.50"),
                 Pick(1007, "soc_fixed.03"), Pick(1008, "Clip to Fit"), Pick(1009, "0.04 OD"),
                 Pick(1010, "3.25 OD"), Tick(1012, 0), Tick(1013, 1)},
                "/Film\n/Cubic\n/soc_fixed.03\n0.04\n3.25"},
        JobCase{"PaperWithCustomTable", kGrayscale,
                {Pick(1004, "Letter"), Pick(1006, "Replication"), Pick(1007, "Custom Table 3"),
                 Pick(1008, "Adjust to Fit"), Pick(1009, "0.30 OD"), Pick(1010, "2.40 OD")},
                "/Paper\n/Replicate\n/Custom3\n0.3\n2.4"}),
    [](const testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
