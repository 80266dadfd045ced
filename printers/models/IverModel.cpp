#include "printers/models/IverModel.h"

#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/PrinterContext.h"
#include "printers/models/CustomMediaSize.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 27;        // "Vantor Iver"
constexpr int kStrAnsiB = 67;
constexpr int kStrQualityLabel = 36;         // "Quality:"
constexpr int kStrQualityChoices = 37;       // "Standard;Enhanced"
constexpr int kStrFusingLabel = 38;          // "Fusing:"
constexpr int kStrFusingChoices = 39;        // "None;Cold;Hot"
constexpr int kStrAdvanceLabel = 40;         // "Advance Media:"
constexpr int kStrAdvanceChoices = 41;       // "Never;After Each Job;After Each Page"
constexpr int kStrCutLabel = 42;             // "Cut Media:"
constexpr int kStrCutChoices = 43;           // "Never;After Each Job;After Each Page"
constexpr int kStrRotationLabel = 44;        // "Page Rotation:"
constexpr int kStrRotationChoices = 45;      // "None, short side first;90 deg, ..."
constexpr int kStrIntentLabel = 18;          // "Rendering Intent:"
constexpr int kStrIntentChoices = 46;        // the four intents, then "Use printer's default"
constexpr int kStrStandard = 31;
constexpr int kStrCold = 32;
constexpr int kStrHot = 91;
constexpr int kStrNever = 105;
constexpr int kStrAfterEachPage = 33;
constexpr int kStrNoRotation = 30;           // "None, short side first"
constexpr int kStrUsePrintersDefault = 13;   // "Use Printer's Default"
constexpr int kStrFastPreview = 17;
constexpr int kStrManualFeed = 21;
constexpr int kStrPrintPreview = 47;
constexpr int kStrMirrorPrint = 48;
constexpr int kStrCenterPage = 49;
constexpr int kStrNoMargins = 50;
constexpr int kStrImageSmoothing = 51;
constexpr int kStrColorControlStrip = 52;

// --- Rows and controls --------------------------------------------------------------------------
constexpr int kRowMediaSize = 0;
constexpr int kRowColorCorrection = 1;
constexpr int kRowQuality = 2;
constexpr int kRowFusing = 3;
constexpr int kRowAdvance = 4;
constexpr int kRowCut = 5;
constexpr int kRowRotation = 6;
constexpr int kRowIntent = 7;
constexpr int kCheckCompress = 0;
constexpr int kCheckFastPreview = 1;
constexpr int kCheckManualFeed = 2;
constexpr int kCheckPrintPreview = 3;
constexpr int kCheckMirrorPrint = 4;
constexpr int kCheckCenterPage = 5;
constexpr int kCheckNoMargins = 6;  // shown and stored only
constexpr int kCheckSmoothing = 7;
constexpr int kCheckColorStrip = 8;

constexpr int kColorCorrectionComboId = kFirstComboId + kRowColorCorrection;  // 1005
constexpr int kColorCorrectionLabelId = kFirstLabelId + kRowColorCorrection;  // 1034
constexpr int kAdvanceComboId = kFirstComboId + kRowAdvance;                  // 1008
constexpr int kAdvanceLabelId = kFirstLabelId + kRowAdvance;                  // 1037
constexpr int kIntentComboId = kFirstComboId + kRowIntent;                    // 1011
constexpr int kIntentLabelId = kFirstLabelId + kRowIntent;                    // 1040
constexpr int kColorStripCheckId = kFirstCheckId + kCheckColorStrip;          // 1020

constexpr int kResolution = 300;
constexpr int kRefMedia = 18;        // Arch E
constexpr int kRefMediaLong = 20;    // Custom, for a custom sheet longer than Arch E
constexpr double kArchEHeightInches = 48;

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragManualFeed = 21000;
constexpr int kFragPrintModeStandard = 18060;  // fusing mode as its value
constexpr int kFragPrintModeEnhanced = 18061;
constexpr int kFragAdvanceMedia = 20021;
constexpr int kFragCutMedia = 20022;
constexpr int kFragOrientation = 20023;
constexpr int kFragMirrorPrint = 20024;
constexpr int kFragCenterPage = 20026;
constexpr int kFragPrintPreview = 20020;
constexpr int kFragSmoothingOn = 20027;
constexpr int kFragSmoothingOff = 20017;
constexpr int kFragColorStrip = 19100;

// Values written into the fragments, per list entry in list order; kNoValue for a text that is
// no entry (that step then emits nothing).
constexpr int kNoValue = -1;
constexpr int kFusingValues[] = {
    0,  // None
    1,  // Cold
    2,  // Hot
};
constexpr int kAdvanceOrCutValues[] = {
    0,  // Never
    2,  // After Each Job
    4,  // After Each Page
};
constexpr int kRotationValues[] = {
    0,  // None, short side first
    1,  // 90 deg, long side first
    2,  // 180 deg, short side first
    3,  // 270 deg, long side first
};
constexpr int kIntentFragments[] = {
    20100,  // Absolute Colorimetric
    20101,  // Relative Colorimetric
    20102,  // Saturation
    20103,  // Perceptual
    0,      // Use printer's default
};

// --- Media table --------------------------------------------------------------------------------
// name, paper w x h, page box (L, B, R, T), imageable w x h, imageable box (L, B, R, T), size texts
constexpr MediaSize kMedia[] = {
    MediaRecord(66, 612, 792, {-14.4, -22.44, 597.6, 769.56}, 583.68, 707.04,
                {14.4, 22.44, 598.08, 729.48}, "8.5", "11"),             // ANSI A
    MediaRecord(67, 792, 1224, {-14.4, -22.44, 777.6, 1201.56}, 760.32, 1139.04,
                {14.4, 22.44, 774.72, 1161.48}, "11", "17"),             // ANSI B
    MediaRecord(68, 1224, 1584, {-14.4, -22.44, 1209.6, 1561.56}, 1190.4, 1499.04,
                {14.4, 22.44, 1204.8, 1521.48}, "17", "22"),             // ANSI C
    MediaRecord(69, 1584, 2448, {-14.4, -22.44, 1569.6, 2425.56}, 1551.36, 2363.04,
                {14.4, 22.44, 1565.76, 2385.48}, "22", "34"),            // ANSI D
    MediaRecord(70, 2448, 3168, {-14.4, -22.44, 2433.6, 3145.56}, 2419.2, 3083.04,
                {14.4, 22.44, 2433.6, 3105.48}, "34", "44"),             // ANSI E
    MediaRecord(71, 595, 842, {-14.4, -22.52, 580.6, 819.48}, 560.64, 756.96,
                {14.4, 22.52, 575.04, 779.48}, "8.26", "11.69"),         // A4
    MediaRecord(72, 842, 1191, {-14.4, -22.56, 827.6, 1168.44}, 806.4, 1105.92,
                {14.4, 22.56, 820.8, 1128.48}, "11.69", "16.54"),        // A3
    MediaRecord(73, 1191, 1684, {-14.4, -22.6, 1176.6, 1661.4}, 1159.68, 1598.88,
                {14.4, 22.6, 1174.08, 1621.48}, "16.54", "23.39"),       // A2
    MediaRecord(74, 1684, 2384, {-14.4, -22.76, 1669.6, 2361.24}, 1651.2, 2298.72,
                {14.4, 22.76, 1665.6, 2321.48}, "23.39", "33.11"),       // A1
    MediaRecord(75, 2384, 3370, {-14.4, -22.36, 2369.6, 3347.64}, 2350.08, 3285.12,
                {14.4, 22.36, 2364.48, 3307.48}, "33.11", "46.81"),      // A0
    MediaRecord(76, 729, 1032, {-14.4, -22.44, 714.6, 1009.56}, 698.88, 947.04,
                {14.4, 22.44, 713.28, 969.48}, "10.12", "14.33"),        // JIS B4
    MediaRecord(77, 1032, 1460, {-14.4, -22.28, 1017.6, 1437.72}, 998.4, 1375.2,
                {14.4, 22.28, 1012.8, 1397.48}, "14.33", "20.28"),       // JIS B3
    MediaRecord(78, 1460, 2064, {-14.4, -22.44, 1445.6, 2041.56}, 1428.48, 1979.04,
                {14.4, 22.44, 1442.88, 2001.48}, "20.28", "28.67"),      // JIS B2
    MediaRecord(79, 2064, 2920, {-14.4, -22.6, 2049.6, 2897.4}, 2035.2, 2834.88,
                {14.4, 22.6, 2049.6, 2857.48}, "28.67", "40.56"),        // JIS B1
    MediaRecord(80, 648, 864, {-14.4, -22.44, 633.6, 841.56}, 614.4, 779.04,
                {14.4, 22.44, 628.8, 801.48}, "9.00", "12.00"),          // Arch A
    MediaRecord(81, 864, 1296, {-14.4, -22.44, 849.6, 1273.56}, 829.44, 1211.04,
                {14.4, 22.44, 843.84, 1233.48}, "12.00", "18.00"),       // Arch B
    MediaRecord(82, 1296, 1728, {-14.4, -22.44, 1281.6, 1705.56}, 1267.2, 1643.04,
                {14.4, 22.44, 1281.6, 1665.48}, "18.00", "24.00"),       // Arch C
    MediaRecord(83, 1728, 2592, {-14.4, -22.44, 1713.6, 2569.56}, 1697.28, 2507.04,
                {14.4, 22.44, 1711.68, 2529.48}, "24.00", "36.00"),      // Arch D
    MediaRecord(84, 2592, 3456, {-14.4, -22.44, 2577.6, 3433.56}, 2557.44, 3371.04,
                {14.4, 22.44, 2571.84, 3393.48}, "36.00", "48.00"),      // Arch E
    MediaRecord(85, 2160, 3024, {-14.4, -22.44, 2145.6, 3001.56}, 2127.36, 2939.04,
                {14.4, 22.44, 2141.76, 2961.48}, "30.00", "42.00"),      // 30x42
    // Custom: an 11 x 17 inch sheet until SetCustomMediaSize sizes it; only the left and bottom
    // margins are fixed.
    MediaRecord(124, 792, 1224, {-14.4, -22.76, 0, 0}, 0, 0, {22.76, 62.52, 0, 0}, "1", "1"),
};
constexpr short kMediaCount = 21;
static_assert(std::size(kMedia) == kMediaCount);
constexpr int kCustomMedia = kMediaCount - 1;

// Custom sheets from 7 x 7 to 36 x 455 inches; 11 x 17 when nothing was typed.
constexpr CustomSizeRule kCustomSize = {"Iver", {7, 36, 7, 455}, "11", "17", "279.4", "431.8"};

constexpr int kCustomHeightId = 1056;

}  // namespace

CVantorIver::CVantorIver() : CVantorIver(nullptr) {}

CVantorIver::CVantorIver(Dialog* pDialog)
    : CBasePrinter(pDialog), m_media(std::begin(kMedia), std::end(kMedia)) {
  SetDefaults();
}

CVantorIver::~CVantorIver() = default;

void CVantorIver::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CVantorIver::IsCalibratedRGB() {
  return m_strChoice[kRowColorCorrection] == LoadString(kStrCalibratedRGB);
}

bool CVantorIver::IsColorStripOn() {
  if (IsCalibratedRGB() || IsLabImage()) return false;
  return m_nCheck[kCheckColorStrip] != 0;
}

void CVantorIver::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStrAnsiB);
  // No fixed colour correction: applying the row selects the list's first entry.
  m_strChoice[kRowColorCorrection].clear();
  m_strChoice[kRowQuality] = LoadString(kStrStandard);
  m_strChoice[kRowFusing] = LoadString(kStrCold);
  m_strChoice[kRowAdvance] = LoadString(kStrNever);
  m_strChoice[kRowCut] = LoadString(kStrAfterEachPage);
  m_strChoice[kRowRotation] = LoadString(kStrNoRotation);
  m_strChoice[kRowIntent] = LoadString(kStrUsePrintersDefault);
  m_nCheck[kCheckCompress] = 1;
  for (int check = kCheckFastPreview; check <= kCheckColorStrip; ++check) m_nCheck[check] = 0;
}

void CVantorIver::InitDialogOptions() {
  // 1. The rows, built once.
  if (m_rows.empty()) {
    AddMediaSizeRow(kRowMediaSize);
    AddColorCorrectionRow(kRowColorCorrection);
    m_rows.push_back(std::make_unique<CComboRow>(kRowQuality, kStrQualityLabel, kStrQualityChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowFusing, kStrFusingLabel, kStrFusingChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowAdvance, kStrAdvanceLabel, kStrAdvanceChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowCut, kStrCutLabel, kStrCutChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowRotation, kStrRotationLabel, kStrRotationChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowIntent, kStrIntentLabel, kStrIntentChoices));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCompress, kStrCompressImageData));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckFastPreview, kStrFastPreview));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckManualFeed, kStrManualFeed));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckPrintPreview, kStrPrintPreview));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckMirrorPrint, kStrMirrorPrint));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCenterPage, kStrCenterPage));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckNoMargins, kStrNoMargins));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckSmoothing, kStrImageSmoothing));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckColorStrip, kStrColorControlStrip));
  }
  // 2. Manual feed is never carried over from an earlier job.
  m_nCheck[kCheckManualFeed] = 0;
  // 3. The defaults, when the user left this model in the dialog.
  ApplyPendingReset();
  // 4 to 6. The base step, every row applied, UpdateControls.
  ShowRowsStep();
  // 7. Device resolution and reference medium.
  m_nXRes = m_nYRes = kResolution;
  m_nRefMedia = kRefMedia;
}

void CVantorIver::UpdateControls() {
  // 1. The custom-size controls.
  CBasePrinter::UpdateControls();
  ControlSet* controls = Controls();
  if (!controls) return;
  // 2. The rendering intent only matters with "Calibrated RGB", which has no colour strip.
  const bool calibrated = IsCalibratedRGB();
  ShowPair(*controls, kIntentComboId, kIntentLabelId, calibrated);
  EnableIfPresent(*controls, kColorStripCheckId, !calibrated);
  // 3. A Lab image has neither colour correction nor strip, but a rendering intent.
  if (IsLabImage()) {
    EnableIfPresent(*controls, kColorStripCheckId, false);
    EnablePair(*controls, kColorCorrectionComboId, kColorCorrectionLabelId, false);
    ShowPair(*controls, kIntentComboId, kIntentLabelId, true);
  }
  // 4. Hot fusing leaves no choice of when to advance the media.
  const bool hot = m_strChoice[kRowFusing] == LoadString(kStrHot);
  EnablePair(*controls, kAdvanceComboId, kAdvanceLabelId, !hot);
}

bool CVantorIver::HidesPreviewForCustomSize() { return IsCustomSizeOutsideLimits(*this, kCustomSize); }

void CVantorIver::OnCustomMediaSelected() {
  // A custom sheet longer than Arch E is its own reference.
  ControlSet* controls = Controls();
  const std::string height = controls && controls->Has(kCustomHeightId) ? controls->GetText(kCustomHeightId) : "";
  const double archE = kArchEHeightInches * (CurrentPrinterContext().bMetric ? 25.4 : 1.0);
  m_nRefMedia = ParseCustomLength(height) > archE + kCustomLengthTolerance ? kRefMediaLong : kRefMedia;
}

void CVantorIver::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorIver::BuildPageSetup() {
  const bool calibratedOrLab = IsCalibratedRGB() || IsLabImage();
  const int fusing = ValueOfChoice(m_strChoice[kRowFusing], kStrFusingChoices, kFusingValues, kNoValue);
  const int advance = ValueOfChoice(m_strChoice[kRowAdvance], kStrAdvanceChoices, kAdvanceOrCutValues, kNoValue);
  const int cut = ValueOfChoice(m_strChoice[kRowCut], kStrCutChoices, kAdvanceOrCutValues, kNoValue);
  const int rotation = ValueOfChoice(m_strChoice[kRowRotation], kStrRotationChoices, kRotationValues, kNoValue);
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  // 3. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 4. Manual feed ("false" after InitDialogOptions).
  EmitBoolFragment(kFragManualFeed, m_nCheck[kCheckManualFeed] != 0);
  // 5. Print mode with the fusing mode.
  if (fusing != kNoValue)
    EmitIntFragment(m_strChoice[kRowQuality] == LoadString(kStrStandard) ? kFragPrintModeStandard
                                                                         : kFragPrintModeEnhanced,
                    fusing);
  // 6. Advancing the media, except with hot fusing.
  const bool hot = m_strChoice[kRowFusing] == LoadString(kStrHot);
  if (fusing != kNoValue && !hot && advance != kNoValue) EmitIntFragment(kFragAdvanceMedia, advance);
  // 7. Cutting the media.
  if (cut != kNoValue) EmitIntFragment(kFragCutMedia, cut);
  // 8. Page rotation.
  if (rotation != kNoValue) EmitIntFragment(kFragOrientation, rotation);
  // 9. Mirror print.
  EmitBoolFragment(kFragMirrorPrint, m_nCheck[kCheckMirrorPrint] != 0);
  // 10.
  EmitFragment(kFragClosePageDevice);
  // 11. Centring, a page-device call of its own.
  if (m_nCheck[kCheckCenterPage]) EmitFragment(kFragCenterPage);
  // 12. Print preview.
  EmitBoolFragment(kFragPrintPreview, m_nCheck[kCheckPrintPreview] != 0);
  // 13. Image smoothing, on or off.
  EmitFragment(m_nCheck[kCheckSmoothing] ? kFragSmoothingOn : kFragSmoothingOff);
  // 14. The rendering intent, only with "Calibrated RGB" or a Lab image.
  if (calibratedOrLab)
    if (const int intent = ValueOfChoice(m_strChoice[kRowIntent], kStrIntentChoices, kIntentFragments, 0))
      EmitFragment(intent);
  // 15. Colour control strip.
  if (IsColorStripOn()) EmitFragment(kFragColorStrip);
  // 16.
  EmitFragment(kFragProcessImage);
}

void CVantorIver::AdjustPrologFields(PrologFieldTable& fields) {
  // Field 13 (set from IsPrologFlagOn) ends up telling the prolog whether the image is smoothed.
  fields['N'] = LoadString(m_nCheck[kCheckSmoothing] ? kStrTrue : kStrFalse);
}

void CVantorIver::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CVantorIver::LoadDisplayName(std::string& strName) { strName = LoadString(kStrDisplayName); }

short CVantorIver::GetDisplayNameId() { return kStrDisplayName; }

short CVantorIver::GetMediaCount() { return kMediaCount; }

const MediaSize* CVantorIver::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

int CVantorIver::SetCustomMediaSize(std::string strWidth, std::string strHeight) {
  return ApplyCustomMediaSize(*this, kCustomSize, std::move(strWidth), std::move(strHeight),
                              m_media[kCustomMedia]);
}

void CVantorIver::LoadCustomMediaSize(std::string& strWidth, std::string& strHeight) {
  LoadCustomSizeTexts(kCustomSize, strWidth, strHeight);
}

void CVantorIver::SaveCustomMediaSize(std::string strWidth, std::string strHeight) {
  SaveCustomSizeTexts(kCustomSize, strWidth, strHeight);
}

}  // namespace vantor
