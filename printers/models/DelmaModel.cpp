#include "printers/models/DelmaModel.h"

#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 11019;   // "Vantor Delma"
constexpr int kStrLetter = 86;
constexpr int kStrA4 = 71;
constexpr int kStrAutomatic = 11020;       // default colour correction (a built-in profile)
constexpr int kStrMediaLabel = 16;         // "Media:"
constexpr int kStrMediaChoices = 152;      // "Upper Tray;Lower Tray;Paper;Transparency"
constexpr int kStrUpperTray = 100;
constexpr int kStrLowerTray = 101;
constexpr int kStrPaper = 102;
constexpr int kStrQualityLabel = 36;       // "Quality:"
constexpr int kStrQualityChoices = 153;    // "Fast Color;Standard;Enhanced"
constexpr int kStrStandard = 31;
constexpr int kStrIntentLabel = 18;        // "Rendering Intent:"
constexpr int kStrIntentChoices = 154;     // the four intents, then "Use Printer Setting"
constexpr int kStrUsePrinterSetting = 12;  // "Use Printer Setting"
constexpr int kStrFastPreview = 17;
constexpr int kStrManualFeed = 21;
constexpr int kStrCheckPrint = 11005;
constexpr int kStrImageSmoothing = 51;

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
constexpr int kCheckCollate = 5;  // no control: always its default, off

constexpr int kColorCorrectionComboId = kFirstComboId + kRowColorCorrection;  // 1005
constexpr int kColorCorrectionLabelId = kFirstLabelId + kRowColorCorrection;  // 1034
constexpr int kMediaComboId = kFirstComboId + kRowMedia;                      // 1006
constexpr int kIntentComboId = kFirstComboId + kRowIntent;                    // 1008
constexpr int kIntentLabelId = kFirstLabelId + kRowIntent;                    // 1037

constexpr int kResolution = 300;
constexpr int kRefMedia = 1;  // A4

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragManualFeed = 21000;  // "/ManualFeed !1"
constexpr int kFragCheckPrint = 20034;
constexpr int kFragSmoothingOn = 20027;
constexpr int kFragSmoothingOff = 20017;
constexpr int kFragCollateOn = 20015;
constexpr int kFragCollateOff = 20016;

// Fragment of each "Media:" entry, in list order; any other text is a transparency.
constexpr int kMediaFragments[] = {
    20030,  // Upper Tray: /MediaPosition 0
    20031,  // Lower Tray: /MediaPosition 1
    20032,  // Paper: /MediaClass (Paper)
    20033,  // Transparency: /MediaClass (Transparency)
};
constexpr int kOtherMediaFragment = 20033;
// Fragment of each "Quality:" entry: an entry of the printer's /HWResolution list.
constexpr int kQualityFragments[] = {
    20043,  // Fast Color: the first
    20044,  // Standard: the second
    20045,  // Enhanced: the last
};
constexpr int kOtherQualityFragment = 20045;
constexpr int kIntentFragments[] = {
    20100,  // Absolute Colorimetric
    20101,  // Relative Colorimetric
    20102,  // Saturation
    20103,  // Perceptual
    0,      // Use Printer Setting
};

// --- Media table --------------------------------------------------------------------------------
// name, paper w x h, page box (L, B, R, T), imageable w x h, imageable box (L, B, R, T), size
// texts.
constexpr MediaSize kMedia[] = {
    MediaRecord(kStrLetter, 612, 792, {-14.28, -14.16, 597.96, 777.84}, 583.68, 752.16,
                {14.28, 25.68, 597.96, 777.84}, "8.5", "11"),
    MediaRecord(kStrA4, 595, 842, {-14.28, -14.24, 580.72, 827.76}, 566.88, 802.08,
                {14.28, 25.68, 580.72, 827.76}, "8.26", "11.69"),
};
constexpr short kMediaCount = 2;
static_assert(std::size(kMedia) == kMediaCount);

}  // namespace

CVantorDelma::CVantorDelma() : CVantorDelma(nullptr) {}

CVantorDelma::CVantorDelma(Dialog* pDialog) : CBasePrinter(pDialog), m_media(kMedia) {
  SetDefaults();
}

CVantorDelma::~CVantorDelma() = default;

void CVantorDelma::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CVantorDelma::IsCalibratedRGB() {
  return m_strChoice[kRowColorCorrection] == LoadString(kStrCalibratedRGB);
}

void CVantorDelma::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStrLetter);
  m_strChoice[kRowColorCorrection] = LoadString(kStrAutomatic);
  m_strChoice[kRowMedia] = LoadString(kStrPaper);
  m_strChoice[kRowQuality] = LoadString(kStrStandard);
  m_strChoice[kRowIntent] = LoadString(kStrUsePrinterSetting);
  m_nCheck[kCheckCompress] = 1;
  m_nCheck[kCheckFastPreview] = 0;
  m_nCheck[kCheckManualFeed] = 0;
  m_nCheck[kCheckCheckPrint] = 0;
  m_nCheck[kCheckSmoothing] = 0;
  m_nCheck[kCheckCollate] = 0;
}

void CVantorDelma::InitDialogOptions() { ShowModel(kStrQualityChoices); }

void CVantorDelma::ShowModel(int qualityListId) {
  // 1. The rows, built once.
  if (m_rows.empty()) {
    AddMediaSizeRow(kRowMediaSize);
    AddColorCorrectionRow(kRowColorCorrection);
    m_rows.push_back(std::make_unique<CComboRow>(kRowMedia, kStrMediaLabel, kStrMediaChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowQuality, kStrQualityLabel, qualityListId));
    m_rows.push_back(std::make_unique<CComboRow>(kRowIntent, kStrIntentLabel, kStrIntentChoices));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCompress, kStrCompressImageData));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckFastPreview, kStrFastPreview));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckManualFeed, kStrManualFeed));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCheckPrint, kStrCheckPrint));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckSmoothing, kStrImageSmoothing));
  }
  // 2. The manual feed slot is never assumed when the model is shown.
  m_nCheck[kCheckManualFeed] = 0;
  // 3. The defaults, when the user left this model in the dialog.
  ApplyPendingReset();
  // 4 to 6. The base step, every row applied, UpdateControls.
  ShowRowsStep();
  // 7. Device resolution and reference medium.
  m_nXRes = m_nYRes = kResolution;
  m_nRefMedia = kRefMedia;
}

void CVantorDelma::UpdateControls() {
  // 1. The custom-size controls.
  CBasePrinter::UpdateControls();
  ControlSet* controls = Controls();
  if (!controls) return;

  // 2. The rendering intent only matters with "Calibrated RGB".
  ShowPair(*controls, kIntentComboId, kIntentLabelId, IsCalibratedRGB());

  // 3. The manual feed slot takes paper or transparencies: the two trays leave the list while
  // it is ticked and come back when it is not. The medium the combo shows is the one the job
  // asks for: a tray chosen before becomes the slot's first medium, "Paper".
  if (controls->Has(kMediaComboId)) {
    const int count = controls->GetCount(kMediaComboId);
    if (m_nCheck[kCheckManualFeed] == 1 && count >= 4) {
      controls->DeleteString(kMediaComboId, 0);
      controls->DeleteString(kMediaComboId, 0);
      const int kept = controls->FindStringExact(kMediaComboId, -1, m_strChoice[kRowMedia]);
      controls->SetCurSel(kMediaComboId, kept == ControlSet::kError ? 0 : kept);
      m_strChoice[kRowMedia] = controls->GetLBText(kMediaComboId, controls->GetCurSel(kMediaComboId));
    } else if (m_nCheck[kCheckManualFeed] != 1 && count <= 2) {
      controls->InsertString(kMediaComboId, 0, LoadString(kStrUpperTray));
      controls->InsertString(kMediaComboId, 1, LoadString(kStrLowerTray));
      const int kept = controls->FindStringExact(kMediaComboId, -1, m_strChoice[kRowMedia]);
      if (kept != ControlSet::kError) controls->SetCurSel(kMediaComboId, kept);
    }
  }

  // 4. A Lab image has no colour correction but a rendering intent.
  if (IsLabImage()) {
    EnablePair(*controls, kColorCorrectionComboId, kColorCorrectionLabelId, false);
    ShowPair(*controls, kIntentComboId, kIntentLabelId, true);
  }
}

void CVantorDelma::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorDelma::BuildPageSetup() {
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  // 3. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 4. Media by class or tray position.
  EmitFragment(ValueOfChoice(m_strChoice[kRowMedia], kStrMediaChoices, kMediaFragments,
                             kOtherMediaFragment));
  // 5. Manual feed, on or off.
  EmitBoolFragment(kFragManualFeed, m_nCheck[kCheckManualFeed] != 0);
  // 6. Quality.
  EmitQuality(kStrQualityChoices);
  // 7.
  EmitFragment(kFragClosePageDevice);
  // 8 to 11. Check print, smoothing, collation, rendering intent.
  EmitAfterPageDevice();
  // 12.
  EmitFragment(kFragProcessImage);
}

void CVantorDelma::EmitQuality(int qualityListId) {
  EmitFragment(ValueOfChoice(m_strChoice[kRowQuality], qualityListId, kQualityFragments,
                             kOtherQualityFragment));
}

void CVantorDelma::EmitAfterPageDevice() {
  // Check print.
  if (m_nCheck[kCheckCheckPrint]) EmitFragment(kFragCheckPrint);
  // Image smoothing, on or off.
  EmitFragment(m_nCheck[kCheckSmoothing] ? kFragSmoothingOn : kFragSmoothingOff);
  // Collation, on or off.
  EmitFragment(m_nCheck[kCheckCollate] ? kFragCollateOn : kFragCollateOff);
  // The rendering intent, only with "Calibrated RGB" or a Lab image.
  if (IsCalibratedRGB() || IsLabImage())
    if (const int intent = ValueOfChoice(m_strChoice[kRowIntent], kStrIntentChoices, kIntentFragments, 0))
      EmitFragment(intent);
}

void CVantorDelma::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CVantorDelma::SetCheckValue(int nControlId, ControlState* pControl, int nState) {
  CBasePrinter::SetCheckValue(nControlId, pControl, nState);
  UpdateControls();
}

void CVantorDelma::LoadDisplayName(std::string& strName) { strName = LoadString(GetDisplayNameId()); }

short CVantorDelma::GetDisplayNameId() { return kStrDisplayName; }

short CVantorDelma::GetMediaCount() { return kMediaCount; }

const MediaSize* CVantorDelma::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

}  // namespace vantor
