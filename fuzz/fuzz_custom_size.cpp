// The custom-size file of the models with a custom sheet: the input is the ".inl" file in the
// configuration folder. The texts read from it are parsed as lengths and the custom medium is
// resized for them, as the dialog does when the medium is "Custom".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/Platform.h"
#include "printers/models/CustomMediaSize.h"

namespace {

const std::string& InlPath() {
  static const std::string path = [] {
    setenv("XDG_CONFIG_HOME", vantor::fuzz::ScratchDir().c_str(), 1);
    std::filesystem::create_directories(vantor::fuzz::ScratchDir() + "/vantorprint");
    return vantor::platform::ConfigFilePath(".inl");
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantor;
  const std::string& path = InlPath();
  std::filesystem::path target(path);
  fuzz::WriteScratchFile(std::filesystem::relative(target, fuzz::ScratchDir()).string(), fuzz::AsText(data, size));
  static const CustomSizeRule kRules[] = {
      {"Estra", {3.625, 13.08, 6, 18.55}, "8.5", "11", "215.9", "279.4"},
      {"Iver", {4, 12, 5, 17}, "8.5", "11", "215.9", "279.4"},
  };
  for (const CustomSizeRule& rule : kRules) {
    std::string width, height;
    LoadCustomSizeTexts(rule, width, height);
    if (width.size() > 9 || height.size() > 9) std::abort();
    const double w = ParseCustomLength(width);
    const double h = ParseCustomLength(height);
    if (!std::isfinite(w) || !std::isfinite(h)) std::abort();
    const CustomSizeLimits limits = LimitsInDialogUnit(rule.limits);
    MediaSize custom{};
    ResizeCustomMedia(custom, std::clamp(w, limits.dMinWidth, limits.dMaxWidth) * 72,
                      std::clamp(h, limits.dMinHeight, limits.dMaxHeight) * 72);
  }
  (void)ParseCustomLength(fuzz::AsText(data, size));
  return 0;
}
