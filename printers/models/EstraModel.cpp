#include "printers/models/EstraModel.h"

#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/models/CustomMediaSize.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 11003;   // "Vantor Estra"
constexpr int kStrLetter = 86;
constexpr int kStrVividColor = 11007;      // default colour correction (a profile of the family)
constexpr int kStrMediaLabel = 16;         // "Media:"
constexpr int kStrMediaChoices = 96;       // "Upper Tray;Lower Tray;Paper;Transparency;Any Tray"
constexpr int kStrPaper = 102;
constexpr int kStrQualityLabel = 36;       // "Quality:"
constexpr int kStrQualityChoices = 97;     // "Fast Color;Standard;Enhanced"
constexpr int kStrStandard = 31;
constexpr int kStrIntentLabel = 18;        // "Rendering Intent:"
constexpr int kStrIntentChoices = 46;      // the four intents, then "Use printer's default"
constexpr int kStrUsePrintersDefault = 13; // "Use Printer's Default"
constexpr int kStrFastPreview = 17;
constexpr int kStrManualFeed = 21;
constexpr int kStrCheckPrint = 11005;
constexpr int kStrImageSmoothing = 51;
constexpr int kStrColorControlStrip = 52;

// --- Rows and controls --------------------------------------------------------------------------
constexpr int kRowMediaSize = 0;
constexpr int kRowColorCorrection = 1;
constexpr int kRowMedia = 2;
constexpr int kRowQuality = 3;
constexpr int kRowIntent = 4;
constexpr int kCheckCompress = 0;
constexpr int kCheckFastPreview = 1;
constexpr int kCheckManualFeed = 2;
constexpr int kCheckCheckPrint = 3;
constexpr int kCheckSmoothing = 4;
constexpr int kCheckColorStrip = 5;

constexpr int kColorCorrectionComboId = kFirstComboId + kRowColorCorrection;  // 1005
constexpr int kColorCorrectionLabelId = kFirstLabelId + kRowColorCorrection;  // 1034
constexpr int kIntentComboId = kFirstComboId + kRowIntent;                    // 1008
constexpr int kIntentLabelId = kFirstLabelId + kRowIntent;                    // 1037
constexpr int kColorStripCheckId = kFirstCheckId + kCheckColorStrip;          // 1017

constexpr int kResolution = 300;
constexpr int kRefMedia = 4;  // Tabloid Maximum, also while "Custom" is chosen

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragManualFeed = 21000;
constexpr int kFragCheckPrint = 20034;
constexpr int kFragSmoothingOn = 20027;
constexpr int kFragSmoothingOff = 20017;
constexpr int kFragColorStrip = 19100;
constexpr int kFragAnyTray = 20011;
constexpr int kFragEnhanced = 20037;

// Fragment of each "Media:" entry, in list order. A text that is no entry lets the printer
// choose, as "Any Tray" does.
constexpr int kMediaFragments[] = {
    20030,        // Upper Tray: /MediaPosition 0
    20031,        // Lower Tray: /MediaPosition 1
    20032,        // Paper: /MediaClass (Paper), any tray
    20033,        // Transparency: /MediaClass (Transparency), any tray
    kFragAnyTray, // Any Tray: no position, no class, any tray
};
// Quality fragments (encoded procedures); any other text is "Enhanced".
constexpr int kQualityFragments[] = {
    20035,  // Fast Color
    20036,  // Standard
    20037,  // Enhanced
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
    MediaRecord(86, 612, 792, {-14.28, -14.16, 597.72, 777.84}, 583.68, 752.16,
                {14.28, 14.16, 597.96, 766.32}, "8.5", "11"),            // Letter
    MediaRecord(111, 612, 1008, {-14.28, -14.16, 597.72, 993.84}, 583.68, 968.16,
                {14.28, 14.16, 597.96, 982.32}, "8.5", "14"),            // Legal
    MediaRecord(112, 792, 1224, {-14.28, -14.1599, 777.72, 1209.84}, 763.68, 1184.16,
                {14.28, 14.1599, 777.96, 1198.32}, "11", "17"),          // Tabloid
    MediaRecord(113, 864, 1296, {-14.28, -13.96, 849.72, 1281.84}, 835.68, 1256.16,
                {14.28, 14.1599, 849.96, 1270.32}, "12", "18"),          // Tabloid Extra
    MediaRecord(151, 942, 1336, {-14.4, -13.96, 927.6, 1322.04}, 913.68, 1296.24,
                {14.4, 13.96, 928.08, 1310.2}, "13.08", "18.56"),        // Tabloid Maximum
    MediaRecord(114, 522, 756, {-14.28, -14.16, 507.72, 741.84}, 493.92, 716.16,
                {14.28, 14.16, 508.2, 730.32}, "7.25", "10.5"),          // Executive
    MediaRecord(115, 261, 458, {-14.28, -14.16, 246.72, 453.84}, 232.8, 428.16,
                {14.28, 14.16, 247.08, 442.32}, "3.63", "6.5"),          // Personal Envelope
    MediaRecord(116, 297, 684, {-14.28, -14.16, 282.72, 669.84}, 268.8, 644.16,
                {14.28, 14.16, 283.08, 658.32}, "4.13", "9.5"),          // #10 Envelope
    MediaRecord(72, 842, 1191, {-14.28, -15.24, 827.72, 1175.76}, 813.6, 1150.08,
                {14.28, 15.24, 827.88, 1165.32}, "11.69", "16.54"),      // A3
    MediaRecord(71, 595, 842, {-14.28, -14.24, 580.72, 827.76}, 566.88, 802.08,
                {14.28, 14.24, 581.16, 816.32}, "8.26", "11.69"),        // A4
    MediaRecord(117, 420, 595, {-14.28, -14.08, 405.72, 580.92}, 391.68, 555.12,
                {14.28, 14.08, 405.96, 569.2}, "5.83", "8.26"),          // A5
    MediaRecord(118, 709, 1001, {-14.28, -13.9999, 694.72, 987}, 680.64, 961.2,
                {14.28, 13.9999, 694.92, 975.2}, "9.85", "13.9"),        // ISO B4
    MediaRecord(119, 499, 709, {-14.28, -14.2, 484.72, 694.8}, 470.88, 669.12,
                {14.28, 14.2, 485.16, 683.32}, "6.93", "9.85"),          // ISO B5
    MediaRecord(120, 354, 499, {-14.28, -14.08, 339.72, 484.92}, 325.92, 459.12,
                {14.28, 14.08, 340.2, 473.2}, "4.92", "6.93"),           // ISO B6
    MediaRecord(121, 323, 459, {-14.28, -13.92, 308.72, 445.08}, 294.72, 419.28,
                {14.28, 13.92, 309, 433.2}, "4.49", "6.38"),             // C6 Envelope
    MediaRecord(122, 312, 624, {-14.28, -14.16, 297.72, 609.84}, 283.68, 584.16,
                {14.28, 14.16, 297.96, 598.32}, "4.33", "8.67"),         // DL Envelope
    // Custom: a Letter sheet until SetCustomMediaSize sizes it; only the left and bottom
    // margins are fixed.
    MediaRecord(124, 612, 792, {-14.28, -14.24, 0, 0}, 0, 0, {14.28, 25.68, 0, 0}, "1", "1"),
};
constexpr short kMediaCount = 17;
static_assert(std::size(kMedia) == kMediaCount);
constexpr int kCustomMedia = kMediaCount - 1;

// Custom sheets from 3.625 x 6 to 13.08 x 18.55 inches; Letter when nothing was typed.
constexpr CustomSizeRule kCustomSize = {"Estra", {3.625, 13.08, 6, 18.55}, "8.5", "11", "215.9", "279.4"};

}  // namespace

CVantorEstra::CVantorEstra() : CVantorEstra(nullptr) {}

CVantorEstra::CVantorEstra(Dialog* pDialog)
    : CBasePrinter(pDialog), m_media(std::begin(kMedia), std::end(kMedia)) {
  SetDefaults();
}

CVantorEstra::~CVantorEstra() = default;

void CVantorEstra::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CVantorEstra::IsCalibratedRGB() {
  return m_strChoice[kRowColorCorrection] == LoadString(kStrCalibratedRGB);
}

bool CVantorEstra::IsColorStripOn() {
  if (IsCalibratedRGB() || IsLabImage()) return false;
  return m_nCheck[kCheckColorStrip] != 0;
}

void CVantorEstra::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStrLetter);
  m_strChoice[kRowColorCorrection] = LoadString(kStrVividColor);
  m_strChoice[kRowMedia] = LoadString(kStrPaper);
  m_strChoice[kRowQuality] = LoadString(kStrStandard);
  m_strChoice[kRowIntent] = LoadString(kStrUsePrintersDefault);
  m_nCheck[kCheckCompress] = 1;
  for (int check : {kCheckFastPreview, kCheckManualFeed, kCheckCheckPrint, kCheckSmoothing, kCheckColorStrip})
    m_nCheck[check] = 0;
}

void CVantorEstra::InitDialogOptions() {
  // 1. The rows, built once.
  if (m_rows.empty()) {
    AddMediaSizeRow(kRowMediaSize);
    AddColorCorrectionRow(kRowColorCorrection);
    m_rows.push_back(std::make_unique<CComboRow>(kRowMedia, kStrMediaLabel, kStrMediaChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowQuality, kStrQualityLabel, kStrQualityChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowIntent, kStrIntentLabel, kStrIntentChoices));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCompress, kStrCompressImageData));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckFastPreview, kStrFastPreview));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckManualFeed, kStrManualFeed));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCheckPrint, kStrCheckPrint));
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

void CVantorEstra::UpdateControls() {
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
}

bool CVantorEstra::HidesPreviewForCustomSize() { return IsCustomSizeOutsideLimits(*this, kCustomSize); }

void CVantorEstra::OnCustomMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorEstra::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorEstra::BuildPageSetup() {
  const bool calibratedOrLab = IsCalibratedRGB() || IsLabImage();
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  // 3. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 4. Media source or class.
  EmitFragment(ValueOfChoice(m_strChoice[kRowMedia], kStrMediaChoices, kMediaFragments, kFragAnyTray));
  // 5. Manual feed ("false" after InitDialogOptions).
  EmitBoolFragment(kFragManualFeed, m_nCheck[kCheckManualFeed] != 0);
  // 6. Quality.
  EmitFragment(ValueOfChoice(m_strChoice[kRowQuality], kStrQualityChoices, kQualityFragments, kFragEnhanced));
  // 7.
  EmitFragment(kFragClosePageDevice);
  // 8. Check print, ignored by a printer without it.
  if (m_nCheck[kCheckCheckPrint]) EmitFragment(kFragCheckPrint);
  // 9. Image smoothing, on or off.
  EmitFragment(m_nCheck[kCheckSmoothing] ? kFragSmoothingOn : kFragSmoothingOff);
  // 10. The rendering intent, only with "Calibrated RGB" or a Lab image.
  if (calibratedOrLab)
    if (const int intent = ValueOfChoice(m_strChoice[kRowIntent], kStrIntentChoices, kIntentFragments, 0))
      EmitFragment(intent);
  // 11. Colour control strip.
  if (IsColorStripOn()) EmitFragment(kFragColorStrip);
  // 12.
  EmitFragment(kFragProcessImage);
}

void CVantorEstra::AdjustPrologFields(PrologFieldTable& fields) {
  // Field 13 tells the prolog whether the image is smoothed.
  fields['N'] = LoadString(m_nCheck[kCheckSmoothing] ? kStrTrue : kStrFalse);
}

void CVantorEstra::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CVantorEstra::LoadDisplayName(std::string& strName) { strName = LoadString(kStrDisplayName); }

short CVantorEstra::GetDisplayNameId() { return kStrDisplayName; }

short CVantorEstra::GetMediaCount() { return kMediaCount; }

const MediaSize* CVantorEstra::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

int CVantorEstra::SetCustomMediaSize(std::string strWidth, std::string strHeight) {
  return ApplyCustomMediaSize(*this, kCustomSize, std::move(strWidth), std::move(strHeight),
                              m_media[kCustomMedia]);
}

void CVantorEstra::LoadCustomMediaSize(std::string& strWidth, std::string& strHeight) {
  LoadCustomSizeTexts(kCustomSize, strWidth, strHeight);
}

void CVantorEstra::SaveCustomMediaSize(std::string strWidth, std::string strHeight) {
  SaveCustomSizeTexts(kCustomSize, strWidth, strHeight);
}

}  // namespace vantor
