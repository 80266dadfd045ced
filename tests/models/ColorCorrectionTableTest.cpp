// Every offered model, every colour-correction choice its row offers: the page setup it builds
// carries the colour correction the choice names. The names and the PostScript texts are paired
// by position in the profile tables, so a shifted table prints every choice as its neighbour
// (colour images in grey, "None" as automatic); this test reads the texts themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "postscript/ImageModes.h"
#include "printers/models/CordoModel.h"
#include "printers/models/DelmaModel.h"
#include "printers/models/EstraModel.h"
#include "printers/models/FennoModel.h"
#include "printers/models/GalioModel.h"
#include "printers/models/IverModel.h"
#include "printers/models/JorraModel.h"
#include "printers/models/KeltoModel.h"
#include "printers/models/LumoModel.h"
#include "tests/models/ModelFixtureA.h"

namespace vantor {
namespace {

constexpr int kColorCorrectionCombo = 1005;

// What the PostScript of each choice name must select: the virtual colour device's transform,
// "null" for none, and nothing at all for the printer's own setting.
const std::map<std::string, std::string> kTransformOf = {
    {"None", "/VirtualColorDevice null"},
    {"Automatic", "/ColorTransform /Automatic"},
    {"Vivid Color", "/ColorTransform /OstBlue"},
    {"Photo", "/ColorTransform /OstPhoto"},
    {"Simulate Display", "/ColorTransform /OstDisplay"},
    {"sRGB Display", "/ColorTransform /OstDisplay"},
    {"SWOP Press", "/ColorTransform /SWOP-Coated"},
    {"Euroscale Press", "/ColorTransform /Euroscale-Coated"},
    {"Commercial Press", "/ColorTransform /Commercial-Coated"},
    {"SNAP Press", "/ColorTransform /SNAP-Newsprint"},
    {"DIC", "/ColorTransform /DaiNippon"},
    {"Toyo", "/ColorTransform /Toyo"},
    {"FujiProof", "/ColorTransform /Fuji-NA"},
    {"Monochrome", "/ColorTransform /Gray"},
    {"Use Printer Setting", ""},
    {"Use Printer Settings", ""},
};

// Letters only, lower case, without a plural "s": "Use Printer Settings" and
// "UsePrinterSetting" name the same choice.
std::string Folded(std::string text) {
  std::string out;
  for (unsigned char c : text)
    if (std::isalpha(c)) out += static_cast<char>(std::tolower(c));
  if (!out.empty() && out.back() == 's') out.pop_back();
  return out == "srgbdisplay" ? "simulatedisplay" : out;
}

// The name in the text's leading comment ("% ColorCorrection: Vivid Color"), where it has one.
std::string CommentName(const std::string& setup) {
  if (setup.rfind("% ", 0) != 0) return {};
  const std::size_t colon = setup.find(':');
  const std::size_t end = setup.find_first_of("\r\n");
  if (colon == std::string::npos || colon > end) return {};
  return setup.substr(colon + 1, end - colon - 1);
}

// The first line of the page-device fragment, which follows the profile's PostScript.
std::string PageDeviceStart() {
  std::string text;
  LoadFragmentText(32000, text);
  return text.substr(0, text.find_first_of("\r\n"));
}

struct ModelCase {
  const char* name;
  std::function<std::unique_ptr<CBasePrinter>(Dialog*)> make;
};
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

template <class Model>
ModelCase Make(const char* name) {
  return {name, [](Dialog* d) { return std::make_unique<Model>(d); }};
}

class ColorCorrectionTable : public test::ModelsATest, public testing::WithParamInterface<ModelCase> {};

TEST_P(ColorCorrectionTable, EveryChoiceSendsTheCorrectionItNames) {
  OpenDatabase();
  std::unique_ptr<CBasePrinter> model = GetParam().make(&dialog_);
  ShowAndChange(*model, imagemode::kRgb, {});
  const std::vector<std::string> choices = dialog_.Items(kColorCorrectionCombo);
  ASSERT_GT(choices.size(), 1u);
  for (const std::string& choice : choices) {
    if (choice == "Calibrated RGB") continue;  // no profile: the prolog's own colour space
    SCOPED_TRACE(GetParam().name + std::string(" / ") + choice);
    Apply(*model, test::Pick(kColorCorrectionCombo, choice));
    model->BuildPageSetup();
    const std::string setup = model->GetPageSetup();
    const std::string profileText = setup.substr(0, setup.find(PageDeviceStart()));

    const auto expected = kTransformOf.find(choice);
    ASSERT_NE(expected, kTransformOf.end()) << "a choice this table does not know";
    if (expected->second.empty()) {
      EXPECT_EQ(profileText.find("/VirtualColorDevice"), std::string::npos) << profileText;
    } else {
      EXPECT_NE(profileText.find(expected->second), std::string::npos) << profileText;
    }
    const std::string comment = CommentName(profileText);
    if (!comment.empty()) {
      EXPECT_EQ(Folded(comment), Folded(choice)) << profileText;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(OfferedModels, ColorCorrectionTable,
                         testing::Values(Make<CVantorJorra>("Jorra"), Make<CVantorCordo>("Cordo"),
                                         Make<CVantorDelma>("Delma"), Make<CVantorFenno>("Fenno"),
                                         Make<CVantorGalio>("Galio"), Make<CVantorEstra>("Estra"),
                                         Make<CVantorIver>("Iver"), Make<CVantorKelto>("Kelto"),
                                         Make<CVantorLumo>("Lumo")),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vantor
