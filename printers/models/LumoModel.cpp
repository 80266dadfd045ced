#include "printers/models/LumoModel.h"

#include <initializer_list>
#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 192;     // "Vantor Lumo"
constexpr int kStrLetter = 86;
constexpr int kStrA4 = 71;
constexpr int kStrEnvelope10 = 116;        // "#10 Envelope"
constexpr int kStrEnvelope6 = 191;         // "#6 3/4 Envelope"
constexpr int kStrEnvelopeC5 = 183;
constexpr int kStrEnvelopeDL = 122;
constexpr int kStrChoukei3 = 184;
constexpr int kStrChoukei4 = 190;
constexpr int kStrAutomatic = 146;         // default colour correction
constexpr int kStrMediaLabel = 16;         // "Media:"
constexpr int kStrMediaChoices = 189;      // "Upper Tray;Middle Tray;Lower Tray;Paper;Transparency"
constexpr int kStrPaper = 102;
constexpr int kStrQualityLabel = 36;       // "Quality:"
constexpr int kStrQualityChoices = 188;    // "Fast Color;Standard;Enhanced;High-Resolution/Photo"
constexpr int kStrStandard = 31;
constexpr int kStrIntentLabel = 18;        // "Rendering Intent:"
constexpr int kStrIntentChoices = 19;      // the four intents, then "Use printer's default"
constexpr int kStrUsePrintersDefault = 13; // "Use Printer's Default"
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

constexpr int kColorCorrectionComboId = kFirstComboId + kRowColorCorrection;  // 1005
constexpr int kColorCorrectionLabelId = kFirstLabelId + kRowColorCorrection;  // 1034
constexpr int kMediaComboId = kFirstComboId + kRowMedia;                      // 1006
constexpr int kIntentComboId = kFirstComboId + kRowIntent;                    // 1008
constexpr int kIntentLabelId = kFirstLabelId + kRowIntent;                    // 1037
constexpr int kManualFeedCheckId = kFirstCheckId + kCheckManualFeed;          // 1014

constexpr int kResolution = 600;
constexpr int kRefMedia = 1;  // A4

// Entries of the "Media:" list (string 189), by position.
enum MediaEntry { kUpperTray, kMiddleTray, kLowerTray, kPaper, kTransparency };

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragManualPaperFeed = 77739;
constexpr int kFragManualTransparencyFeed = 77740;
constexpr int kFragCheckPrint = 77723;
constexpr int kFragSmoothingOn = 77724;
constexpr int kFragSmoothingOff = 77725;
constexpr int kFragHighResolutionPhoto = 77741;

// Fragment of each list entry, in list order; 0 where an entry emits nothing.
constexpr int kTrayMediaFragments[] = {
    77734,  // Upper Tray
    77735,  // Middle Tray: position chosen from the printer's input attributes
    77736,  // Lower Tray: the same
    77737,  // Paper
    77738,  // Transparency
};
constexpr int kQualityFragments[] = {
    77731,  // Fast Color: /HWResolution[273 300]
    77732,  // Standard: /HWResolution[409 409]
    77733,  // Enhanced: /HWResolution[491 982]
    77741,  // High-Resolution/Photo: /HWResolution[600 1200]
};
constexpr int kIntentFragments[] = {
    20100,  // Absolute Colorimetric
    20101,  // Relative Colorimetric
    20102,  // Saturation
    20103,  // Perceptual
    0,      // Use printer's default
};

// --- Media table --------------------------------------------------------------------------------
// name, paper w x h, page box (L, B, R, T), imageable w x h, imageable box (L, B, R, T), size
// texts. Every envelope has the imageable right edge 241.086.
constexpr MediaSize kMedia[] = {
    MediaRecord(kStrLetter, 612, 792, {-14.3472, -13.0269, 597.653, 778.973}, 584.45, 764.714,
                {14.3472, 13.0269, 598.797, 777.741}, "8.5", "11"),
    MediaRecord(kStrA4, 595, 842, {-14.3472, -14.176, 580.653, 827.824}, 566.846, 813.477,
                {14.3472, 14.176, 581.193, 827.653}, "8.26", "11.69"),
    MediaRecord(kStrEnvelope10, 297, 684, {-14.3472, -13.4669, 282.653, 670.533}, 226.738, 656.274,
                {14.3472, 13.4669, 241.086, 669.741}, "4.13", "9.5"),
    MediaRecord(kStrEnvelope6, 261, 468, {-14.3472, -12.9388, 246.653, 455.061}, 226.738, 440.802,
                {14.3472, 12.9388, 241.086, 453.741}, "3.625", "6.5"),
    MediaRecord(kStrEnvelopeC5, 459, 649, {-14.3472, -13.6748, 444.653, 635.325}, 226.738, 621.066,
                {14.3472, 13.6748, 241.086, 634.741}, "6.38", "9.01"),
    MediaRecord(kStrEnvelopeDL, 312, 624, {-14.3472, -14.0244, 297.653, 609.976}, 226.738, 595.716,
                {14.3472, 14.0244, 241.086, 609.741}, "4.33", "8.67"),
    MediaRecord(kStrChoukei3, 340, 666, {-14.3472, -13.775, 325.653, 652.225}, 226.738, 637.966,
                {14.3472, 13.775, 241.086, 651.741}, "4.72", "9.25"),
    MediaRecord(kStrChoukei4, 255, 581, {-14.3472, -13.2738, 240.653, 567.726}, 226.738, 553.467,
                {14.3472, 13.2738, 241.086, 566.741}, "3.542", "8.069"),
};
constexpr short kMediaCount = 8;
static_assert(std::size(kMedia) == kMediaCount);
constexpr int kFirstEnvelope = 2;  // rows 2 to 7 are the envelopes

// --- Helpers ------------------------------------------------------------------------------------

// Empties the "Media:" combo and adds `entries` of the media list in that order.
void FillMediaCombo(ControlSet& controls, std::initializer_list<MediaEntry> entries) {
  controls.ResetContent(kMediaComboId);
  for (MediaEntry entry : entries) controls.AddString(kMediaComboId, ChoiceEntry(kStrMediaChoices, entry));
}

}  // namespace

CVantorLumo::CVantorLumo() : CVantorLumo(nullptr) {}

CVantorLumo::CVantorLumo(Dialog* pDialog) : CBasePrinter(pDialog), m_media(kMedia) { SetDefaults(); }

CVantorLumo::~CVantorLumo() = default;

void CVantorLumo::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CVantorLumo::IsCalibratedRGB() {
  return m_strChoice[kRowColorCorrection] == LoadString(kStrCalibratedRGB);
}

bool CVantorLumo::IsManualFeedMode() {
  for (short i = kFirstEnvelope; i < GetMediaCount(); ++i) {
    const MediaSize* media = GetMedia(i);
    if (media && m_strChoice[kRowMediaSize] == LoadString(media->nNameId)) return true;
  }
  return m_nCheck[kCheckManualFeed] != 0;
}

void CVantorLumo::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStrLetter);
  m_strChoice[kRowColorCorrection] = LoadString(kStrAutomatic);
  m_strChoice[kRowMedia] = LoadString(kStrPaper);
  m_strChoice[kRowQuality] = LoadString(kStrStandard);
  m_strChoice[kRowIntent] = LoadString(kStrUsePrintersDefault);
  m_nCheck[kCheckCompress] = 1;
  m_nCheck[kCheckFastPreview] = 0;
  m_nCheck[kCheckManualFeed] = 0;
  m_nCheck[kCheckCheckPrint] = 0;
  m_nCheck[kCheckSmoothing] = 0;
}

void CVantorLumo::InitDialogOptions() {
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
  }
  // 2. The defaults, when the user left this model in the dialog.
  ApplyPendingReset();
  // 3 to 5. The base step, every row applied, UpdateControls.
  ShowRowsStep();
  // 6. Device resolution and reference medium.
  m_nXRes = m_nYRes = kResolution;
  m_nRefMedia = kRefMedia;
}

void CVantorLumo::UpdateControls() {
  // 1. The custom-size controls.
  CBasePrinter::UpdateControls();
  ControlSet* controls = Controls();

  // 2. The rendering intent only matters with "Calibrated RGB".
  if (controls) ShowPair(*controls, kIntentComboId, kIntentLabelId, IsCalibratedRGB());

  // 3. Manual feed takes paper or transparencies; the stored choice stays as it is.
  const std::string& media = m_strChoice[kRowMedia];
  if (IsManualFeedMode()) {
    m_nCheck[kCheckManualFeed] = 1;
    if (controls && controls->Has(kManualFeedCheckId)) controls->SetCheck(kManualFeedCheckId, 1);
    if (controls && controls->Has(kMediaComboId)) {
      FillMediaCombo(*controls, {kPaper, kTransparency});
      const bool transparency = media == ChoiceEntry(kStrMediaChoices, kTransparency);
      controls->SetCurSel(kMediaComboId, transparency ? 1 : 0);
    }
  } else if (controls && controls->Has(kMediaComboId)) {
    // 4. Tray mode: the classes first, then the trays; the entry that begins with the stored
    // text is selected.
    FillMediaCombo(*controls, {kPaper, kTransparency, kUpperTray, kMiddleTray, kLowerTray});
    controls->SelectString(kMediaComboId, -1, media);
  }

  // 5. A Lab image has no colour correction but a rendering intent.
  if (controls && IsLabImage()) {
    EnablePair(*controls, kColorCorrectionComboId, kColorCorrectionLabelId, false);
    ShowPair(*controls, kIntentComboId, kIntentLabelId, true);
  }
}

void CVantorLumo::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorLumo::BuildPageSetup() {
  const bool labImage = IsLabImage();
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  // 3. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 4. Media: the manual feed slot takes transparencies or paper; otherwise the chosen tray or
  // class, nothing for a text that matches no entry.
  const std::string& media = m_strChoice[kRowMedia];
  if (IsManualFeedMode()) {
    EmitFragment(media == ChoiceEntry(kStrMediaChoices, kTransparency) ? kFragManualTransparencyFeed
                                                                        : kFragManualPaperFeed);
  } else if (const int fragment = ValueOfChoice(media, kStrMediaChoices, kTrayMediaFragments, 0)) {
    EmitFragment(fragment);
  }
  // 5. Quality; any text that is not one of the first three is the high-resolution one.
  const int quality = ValueOfChoice(m_strChoice[kRowQuality], kStrQualityChoices, kQualityFragments, 0);
  EmitFragment(quality ? quality : kFragHighResolutionPhoto);
  // 6. Check print.
  if (m_nCheck[kCheckCheckPrint]) EmitFragment(kFragCheckPrint);
  // 7.
  EmitFragment(kFragClosePageDevice);
  // 8. Image smoothing, on or off.
  EmitFragment(m_nCheck[kCheckSmoothing] ? kFragSmoothingOn : kFragSmoothingOff);
  // 9. The rendering intent, only with "Calibrated RGB" or a Lab image.
  if (IsCalibratedRGB() || labImage) {
    const int intent = ValueOfChoice(m_strChoice[kRowIntent], kStrIntentChoices, kIntentFragments, 0);
    if (intent) EmitFragment(intent);
  }
  // 10.
  EmitFragment(kFragProcessImage);
}

void CVantorLumo::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CVantorLumo::SetCheckValue(int nControlId, ControlState* pControl, int nState) {
  CBasePrinter::SetCheckValue(nControlId, pControl, nState);
  UpdateControls();
}

void CVantorLumo::LoadDisplayName(std::string& strName) { strName = LoadString(kStrDisplayName); }

short CVantorLumo::GetDisplayNameId() { return kStrDisplayName; }

short CVantorLumo::GetMediaCount() { return kMediaCount; }

const MediaSize* CVantorLumo::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

}  // namespace vantor
