#include "printers/models/CustomMediaSize.h"

#include <charconv>
#include <cmath>

#include "framework/ControlSet.h"
#include "framework/PrivateProfile.h"
#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "platform/Platform.h"
#include "printers/BasePrinter.h"
#include "printers/PrinterContext.h"

namespace vantor {

namespace {

constexpr int kCustomWidthId = 1055;
constexpr int kCustomHeightId = 1056;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
// Texts read from the ".inl" file keep at most this many characters.
constexpr std::size_t kMaxStoredChars = 9;
constexpr double kLimitTolerance = kCustomLengthTolerance;

std::string DialogText(CBasePrinter& model, int id) {
  ControlSet* controls = model.Controls();
  return controls && controls->Has(id) ? controls->GetText(id) : std::string();
}

void SetDialogText(CBasePrinter& model, int id, const std::string& text) {
  ControlSet* controls = model.Controls();
  if (controls && controls->Has(id)) controls->SetText(id, text);
}

// A limit with two decimals, rounded towards the inside of the range so that the text offered as
// "the closest valid number" passes the same check (3.625 becomes "3.63", not "3.62").
std::string LimitText(double limit, bool isMinimum) {
  const double hundredths = isMinimum ? std::ceil(limit * 100 - 1e-4) : std::floor(limit * 100 + 1e-4);
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, hundredths / 100, std::chars_format::fixed, 2);
  return std::string(text, result.ptr);
}

// Step of the custom-size check for one length: clamps `text` into [min, max]. While validating
// for Print the clamp is reported (message `messageId`) and the clamped text shown in edit
// `editId`. Returns true when it reported.
bool ClampLength(CBasePrinter& model, std::string& text, double min, double max, int messageId,
                 int editId) {
  const double value = ParseCustomLength(text);
  const bool tooSmall = value < min - kLimitTolerance;
  const bool tooLarge = value > max + kLimitTolerance;
  if (!tooSmall && !tooLarge) return false;
  const bool report = CurrentPrinterContext().bValidatingForPrint;
  // The message names the allowed lengths, so the user knows what to type.
  if (report)
    ShowMessage(LoadString(messageId) + "\nAllowed values: " + LimitText(min, true) + " to " + LimitText(max, false) +
                    (CurrentPrinterContext().bMetric ? " mm." : " inches."),
                MessageIcon::Warning, MessageButtons::Ok);
  text = tooSmall ? LimitText(min, true) : LimitText(max, false);
  if (report) SetDialogText(model, editId, text);
  return report;
}

}  // namespace

double ParseCustomLength(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  if (start < text.size() && text[start] == '+') ++start;
  double value = 0;
  const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value,
                                      std::chars_format::fixed);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

CustomSizeLimits LimitsInDialogUnit(const CustomSizeLimits& inches) {
  if (!CurrentPrinterContext().bMetric) return inches;
  return {inches.dMinWidth * kMillimetresPerInch, inches.dMaxWidth * kMillimetresPerInch,
          inches.dMinHeight * kMillimetresPerInch, inches.dMaxHeight * kMillimetresPerInch};
}

bool IsCustomSizeOutsideLimits(CBasePrinter& model, const CustomSizeRule& rule) {
  const std::string width = DialogText(model, kCustomWidthId);
  const std::string height = DialogText(model, kCustomHeightId);
  if (width.empty() || height.empty()) return false;
  const CustomSizeLimits limits = LimitsInDialogUnit(rule.limits);
  const double w = ParseCustomLength(width);
  const double h = ParseCustomLength(height);
  return w < limits.dMinWidth - kLimitTolerance || w > limits.dMaxWidth + kLimitTolerance ||
         h < limits.dMinHeight - kLimitTolerance || h > limits.dMaxHeight + kLimitTolerance;
}

int ApplyCustomMediaSize(CBasePrinter& model, const CustomSizeRule& rule, std::string strWidth,
                         std::string strHeight, MediaSize& custom) {
  // 1. Only the "Custom" medium has a size to apply.
  if (model.m_strChoice[0] != LoadString(kStrCustom)) return 1;
  const bool metric = CurrentPrinterContext().bMetric;
  const std::string defaultWidth = metric ? rule.pszWidthMm : rule.pszWidth;
  const std::string defaultHeight = metric ? rule.pszHeightMm : rule.pszHeight;
  // Nothing typed yet: the sheet is the default one the dialog is about to show, not the
  // smallest sheet the limits allow.
  if (strWidth.empty() && strHeight.empty()) {
    strWidth = defaultWidth;
    strHeight = defaultHeight;
  }
  // 2 to 4. Clamp each length into its limits, reporting only while validating for Print.
  const CustomSizeLimits limits = LimitsInDialogUnit(rule.limits);
  bool reported = ClampLength(model, strWidth, limits.dMinWidth, limits.dMaxWidth,
                              kStrWidthOutOfLimits, kCustomWidthId);
  reported |= ClampLength(model, strHeight, limits.dMinHeight, limits.dMaxHeight,
                          kStrHeightOutOfLimits, kCustomHeightId);
  // 5. Empty edits get the default size.
  if (DialogText(model, kCustomWidthId).empty() && DialogText(model, kCustomHeightId).empty()) {
    SetDialogText(model, kCustomWidthId, defaultWidth);
    SetDialogText(model, kCustomHeightId, defaultHeight);
  }
  // 6. The reference medium for a custom sheet.
  model.OnCustomMediaSelected();
  // 7. The "Custom" entry for the resulting sheet, in points.
  const double unitsPerInch = metric ? kMillimetresPerInch : 1.0;
  ResizeCustomMedia(custom, ParseCustomLength(strWidth) * kPointsPerInch / unitsPerInch,
                    ParseCustomLength(strHeight) * kPointsPerInch / unitsPerInch);
  // 8.
  return reported ? 0 : 1;
}

void ResizeCustomMedia(MediaSize& custom, double dWidth, double dHeight) {
  custom.dWidth = dWidth;
  custom.dHeight = dHeight;
  custom.dPageRight = custom.dWidth + custom.dPageLeft;
  custom.dPageTop = custom.dHeight + custom.dPageBottom;
  custom.dPrintWidth = custom.dPageRight - custom.dImageLeft;
  custom.dPrintHeight = custom.dPageTop - custom.dImageBottom;
  custom.dImageRight = custom.dWidth - custom.dImageLeft;
  custom.dImageTop = custom.dPrintHeight + custom.dImageBottom;
}

// The custom-size file's text: only a regular file of bounded size is read. Anything else in
// its place gives the defaults; what is wrong with it is said once per path and process (the
// dialog reads the file at every model change).
std::string ReadCustomSizeFile(const std::string& path) {
  const platform::OwnFile file = platform::ReadOwnFile(path, kMaxPrivateProfileBytes);
  std::string problem;
  switch (file.status) {
    case platform::OwnFileStatus::Read: return file.bytes;
    case platform::OwnFileStatus::Missing:
    case platform::OwnFileStatus::Device: return {};
    case platform::OwnFileStatus::Unreadable: problem = "could not be read (" + file.error + ")"; break;
    case platform::OwnFileStatus::NotRegular: problem = "is damaged: it is not a regular file"; break;
    case platform::OwnFileStatus::TooLarge:
      problem = "is damaged: it is larger than " + std::to_string(kMaxPrivateProfileBytes / 1024) + " KB";
      break;
  }
  static std::string reported;
  if (reported != path) {
    reported = path;
    ShowMessage("The custom size file " + path + " " + problem +
                ". The default custom sizes are used, and the file is left as it is.");
  }
  return {};
}

void LoadCustomSizeTexts(const CustomSizeRule& rule, std::string& strWidth, std::string& strHeight) {
  const std::string data = ReadCustomSizeFile(platform::ConfigFilePath(".inl"));
  // The defaults are in the dialog's unit: inch texts read as millimetres would be a sheet of
  // 8.5 x 11 mm, below every limit.
  const bool metric = CurrentPrinterContext().bMetric;
  const char* width = metric ? rule.pszWidthMm : rule.pszWidth;
  const char* height = metric ? rule.pszHeightMm : rule.pszHeight;
  strWidth = GetProfileString(data, rule.pszSection, "x", width).substr(0, kMaxStoredChars);
  strHeight = GetProfileString(data, rule.pszSection, "y", height).substr(0, kMaxStoredChars);
}

void SaveCustomSizeTexts(const CustomSizeRule& rule, const std::string& strWidth,
                         const std::string& strHeight) {
  // A file that cannot be written only loses the custom size; the job is not affected.
  const std::string path = platform::ConfigFilePath(".inl");
  WritePrivateProfileString(rule.pszSection, "x", strWidth, path);
  WritePrivateProfileString(rule.pszSection, "y", strHeight, path);
}

}  // namespace vantor
