#include "printers/models/FennoModel.h"

#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 26;      // "Vantor Fenno"
constexpr int kStrLetter = 86;
constexpr int kStrA4 = 71;
constexpr int kStrLetterExtra = 87;
constexpr int kStrVividColor = 98;         // default colour correction
constexpr int kStrMediaLabel = 16;         // "Media:"
constexpr int kStrMediaChoices = 34;       // "Upper Tray;Lower Tray;AutoSelect;Paper;Transparency"
constexpr int kStrAutoSelect = 103;
constexpr int kStrIntentLabel = 18;        // "Rendering Intent:"
constexpr int kStrIntentChoices = 19;      // the four intents, then "Use printer's default"
constexpr int kStrUsePrintersDefault = 13; // "Use Printer's Default"
constexpr int kStrFastPreview = 17;
constexpr int kStrColorControlStrip = 52;

// --- Rows and controls --------------------------------------------------------------------------
constexpr int kRowMediaSize = 0;
constexpr int kRowColorCorrection = 1;
constexpr int kRowMedia = 2;
constexpr int kRowIntent = 3;
constexpr int kCheckCompress = 0;
constexpr int kCheckFastPreview = 1;
constexpr int kCheckColorStrip = 2;

constexpr int kColorCorrectionComboId = kFirstComboId + kRowColorCorrection;  // 1005
constexpr int kColorCorrectionLabelId = kFirstLabelId + kRowColorCorrection;  // 1034
constexpr int kIntentComboId = kFirstComboId + kRowIntent;                    // 1007
constexpr int kIntentLabelId = kFirstLabelId + kRowIntent;                    // 1036
constexpr int kColorStripCheckId = kFirstCheckId + kCheckColorStrip;          // 1014

constexpr int kResolution = 600;
constexpr int kRefMedia = 2;  // Letter Extra

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragColorStrip = 19100;

// Fragment of each "Media:" entry, in list order; any other text is a transparency.
constexpr int kMediaFragments[] = {
    17020,  // Upper Tray: /MediaType (Upper Tray)
    17021,  // Lower Tray: /MediaType (Lower Tray)
    17024,  // AutoSelect: tray switch, any medium
    17022,  // Paper: /MediaColor (White)
    17023,  // Transparency: /MediaColor (Transparent)
};
constexpr int kOtherMediaFragment = 17023;
constexpr int kIntentFragments[] = {
    20100,  // Absolute Colorimetric
    20101,  // Relative Colorimetric
    20102,  // Saturation
    20103,  // Perceptual
    0,      // Use printer's default
};

// --- Media table --------------------------------------------------------------------------------
// name, paper w x h, page box (L, B, R, T), imageable w x h, imageable box (L, B, R, T), size
// texts.
constexpr MediaSize kMedia[] = {
    MediaRecord(kStrLetter, 612, 792, {-8.4, -6.96002, 603.6, 785.04}, 595.2, 752.4,
                {8.4, 6.96002, 603.6, 759.36}, "8.5", "11"),
    MediaRecord(kStrA4, 595, 842, {-7.7178, -7.05499, 587.282, 834.945}, 579.84, 802.32,
                {7.7178, 7.05499, 587.558, 809.375}, "8.26", "11.69"),
    MediaRecord(kStrLetterExtra, 689, 955, {-8.40948, -6.72198, 680.591, 948.278}, 672, 915.6,
                {8.40948, 6.72198, 680.409, 922.322}, "9.57", "13.26"),
};
constexpr short kMediaCount = 3;
static_assert(std::size(kMedia) == kMediaCount);

}  // namespace

CVantorFenno::CVantorFenno() : CVantorFenno(nullptr) {}

CVantorFenno::CVantorFenno(Dialog* pDialog) : CBasePrinter(pDialog), m_media(kMedia) { SetDefaults(); }

CVantorFenno::~CVantorFenno() = default;

void CVantorFenno::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CVantorFenno::IsColorStripOn() {
  if (IsCalibratedRGB() || IsLabImage()) return false;
  return m_nCheck[kCheckColorStrip] != 0;
}

bool CVantorFenno::IsCalibratedRGB() {
  return m_strChoice[kRowColorCorrection] == LoadString(kStrCalibratedRGB);
}

void CVantorFenno::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStrLetter);
  m_strChoice[kRowColorCorrection] = LoadString(kStrVividColor);
  m_strChoice[kRowMedia] = LoadString(kStrAutoSelect);
  m_strChoice[kRowIntent] = LoadString(kStrUsePrintersDefault);
  m_nCheck[kCheckCompress] = 1;
  m_nCheck[kCheckFastPreview] = 0;
  m_nCheck[kCheckColorStrip] = 0;
}

void CVantorFenno::InitDialogOptions() {
  // 1. The rows, built once.
  if (m_rows.empty()) {
    AddMediaSizeRow(kRowMediaSize);
    AddColorCorrectionRow(kRowColorCorrection);
    m_rows.push_back(std::make_unique<CComboRow>(kRowMedia, kStrMediaLabel, kStrMediaChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowIntent, kStrIntentLabel, kStrIntentChoices));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCompress, kStrCompressImageData));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckFastPreview, kStrFastPreview));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckColorStrip, kStrColorControlStrip));
  }
  // 2. The defaults, when the user left this model in the dialog.
  ApplyPendingReset();
  // 3 to 5. The base step, every row applied, UpdateControls.
  ShowRowsStep();
  // 6. Device resolution and reference medium.
  m_nXRes = m_nYRes = kResolution;
  m_nRefMedia = kRefMedia;
}

void CVantorFenno::UpdateControls() {
  // 1. The custom-size controls.
  CBasePrinter::UpdateControls();
  ControlSet* controls = Controls();
  if (!controls) return;

  // 2. "Calibrated RGB": a rendering intent, and no strip (it has no colour correction to name).
  const bool calibrated = IsCalibratedRGB();
  ShowPair(*controls, kIntentComboId, kIntentLabelId, calibrated);
  EnableIfPresent(*controls, kColorStripCheckId, !calibrated);

  // 3. A Lab image has no colour correction, hence no strip, but a rendering intent.
  if (IsLabImage()) {
    for (int id : {kColorStripCheckId, kColorCorrectionComboId, kColorCorrectionLabelId})
      EnableIfPresent(*controls, id, false);
    ShowPair(*controls, kIntentComboId, kIntentLabelId, true);
  }
}

void CVantorFenno::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorFenno::BuildPageSetup() {
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  // 3. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 4. Media by tray or media colour.
  EmitFragment(ValueOfChoice(m_strChoice[kRowMedia], kStrMediaChoices, kMediaFragments,
                             kOtherMediaFragment));
  // 5.
  EmitFragment(kFragClosePageDevice);
  // 6. The rendering intent, only with "Calibrated RGB" or a Lab image.
  if (IsCalibratedRGB() || IsLabImage())
    if (const int intent = ValueOfChoice(m_strChoice[kRowIntent], kStrIntentChoices, kIntentFragments, 0))
      EmitFragment(intent);
  // 7. The colour control strip, drawn when the page ends.
  if (IsColorStripOn()) EmitFragment(kFragColorStrip);
  // 8.
  EmitFragment(kFragProcessImage);
}

void CVantorFenno::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CVantorFenno::LoadDisplayName(std::string& strName) { strName = LoadString(kStrDisplayName); }

short CVantorFenno::GetDisplayNameId() { return kStrDisplayName; }

short CVantorFenno::GetMediaCount() { return kMediaCount; }

const MediaSize* CVantorFenno::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

}  // namespace vantor
