#include "printers/models/GalioModel.h"

#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 11018;   // "Vantor Galio"
constexpr int kStrLetter = 86;
constexpr int kStrLegal = 111;
constexpr int kStrA4 = 71;
constexpr int kStrAutomatic = 146;         // default colour correction
constexpr int kStrMediaLabel = 16;         // "Media:"
constexpr int kStrMediaChoices = 99;       // "Paper;Transparency;Upper Tray;...;Multi-Purpose Manual Feed"
constexpr int kStrPaper = 102;
constexpr int kStrTransparency = 134;
constexpr int kStrMultiPurposeManualFeed = 155;
constexpr int kStrMultiPurposeTray = 156;
constexpr int kStrSlotMediaLabel = 157;    // "MP Manual Feed Media:"
constexpr int kStrSlotMediaChoices = 129;  // "Paper;Paper 2nd Side;Transparency;...;Fabric Transfer"
constexpr int kStrUsePrinterSetting = 12;  // slot media default, not in its list
constexpr int kStrQualityLabel = 36;       // "Quality:"
constexpr int kStrQualityChoices = 130;    // "Fast Monochrome;Fast Color;Presentation;Standard;Premium"
constexpr int kStrStandard = 31;
constexpr int kStrIntentLabel = 18;        // "Rendering Intent:"
constexpr int kStrIntentChoices = 19;      // the four intents, then "Use printer's default"
constexpr int kStrUsePrintersDefault = 13; // "Use Printer's Default"
constexpr int kStrFastPreview = 17;
constexpr int kStrOutputFaceUp = 131;
constexpr int kStrCheckPrint = 11005;
constexpr int kStrImageSmoothing = 51;

// --- Rows and controls --------------------------------------------------------------------------
constexpr int kRowMediaSize = 0;
constexpr int kRowColorCorrection = 1;
constexpr int kRowMedia = 2;
constexpr int kRowSlotMedia = 3;
constexpr int kRowQuality = 4;
constexpr int kRowIntent = 5;
constexpr int kCheckCompress = 0;
constexpr int kCheckFastPreview = 1;
constexpr int kCheckFaceUp = 2;
constexpr int kCheckCheckPrint = 3;
constexpr int kCheckSmoothing = 4;

constexpr int kColorCorrectionComboId = kFirstComboId + kRowColorCorrection;  // 1005
constexpr int kColorCorrectionLabelId = kFirstLabelId + kRowColorCorrection;  // 1034
constexpr int kSlotMediaComboId = kFirstComboId + kRowSlotMedia;              // 1007
constexpr int kSlotMediaLabelId = kFirstLabelId + kRowSlotMedia;              // 1036
constexpr int kIntentComboId = kFirstComboId + kRowIntent;                    // 1009
constexpr int kIntentLabelId = kFirstLabelId + kRowIntent;                    // 1038
constexpr int kFaceUpCheckId = kFirstCheckId + kCheckFaceUp;                  // 1014

constexpr int kResolution = 600;
constexpr int kRefMedia = 1;  // Legal

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragFaceUp = 20029;
constexpr int kFragFaceDown = 20028;
constexpr int kFragCheckPrint = 20010;  // a procedure call inside the page-device dictionary
constexpr int kFragSmoothingOn = 20027;
constexpr int kFragSmoothingOff = 20017;

// Fragment of each "Media:" entry, in list order, when the media comes from a tray or by type.
// Any other text is the lower tray.
constexpr int kMediaFragments[] = {
    21014,  // Paper: /MediaType (Paper), tray switch
    21015,  // Transparency: /MediaType (Transparency), tray switch
    21016,  // Upper Tray: /MediaPosition 0
    21017,  // Middle Tray: /MediaPosition 1
    21018,  // Lower Tray: /MediaPosition 2
    21019,  // Multi-Purpose Tray: /MediaPosition 3
};
constexpr int kOtherMediaFragment = 21018;
// The manual feed slot: the printer's own media setting, or one of the slot's media types in
// list order; any other text is a fabric transfer.
constexpr int kSlotPrinterSettingFragment = 21001;
constexpr int kSlotMediaFragments[] = {
    21002,  // Paper
    21003,  // Paper 2nd Side: /MediaType (Duplex)
    21004,  // Transparency
    21005,  // Coated Paper
    21006,  // Card or Envelope: /MediaType (CardStock)
    21007,  // Label
    21008,  // Fabric Transfer
};
constexpr int kOtherSlotMediaFragment = 21008;
// Any other quality text is the monochrome one.
constexpr int kQualityFragments[] = {
    20038,  // Fast Monochrome: 600 dpi gray
    21009,  // Fast Color: 600 dpi CMY
    21013,  // Presentation: 600 dpi CMYK, presentation enhancement
    21010,  // Standard: 600 dpi CMYK, standard enhancement
    21012,  // Premium: 1200 dpi CMYK
};
constexpr int kOtherQualityFragment = 20038;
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
    MediaRecord(kStrLetter, 612, 792, {-10.32, -15.78, 601.68, 776.22}, 591.36, 760.32,
                {10.32, 15.78, 601.68, 776.1}, "8.5", "11"),
    MediaRecord(kStrLegal, 612, 1008, {-10.32, -16.2599, 601.68, 991.74}, 591.36, 975.36,
                {10.32, 16.2599, 601.68, 991.62}, "8.5", "14"),
    MediaRecord(kStrA4, 595, 842, {-13.44, -13.46, 581.56, 828.54}, 568.32, 814.08,
                {13.44, 13.46, 581.76, 827.54}, "8.26", "11.69"),
};
constexpr short kMediaCount = 3;
static_assert(std::size(kMedia) == kMediaCount);

}  // namespace

CVantorGalio::CVantorGalio() : CVantorGalio(nullptr) {}

CVantorGalio::CVantorGalio(Dialog* pDialog) : CBasePrinter(pDialog), m_media(kMedia) { SetDefaults(); }

CVantorGalio::~CVantorGalio() = default;

void CVantorGalio::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CVantorGalio::IsCalibratedRGB() {
  return m_strChoice[kRowColorCorrection] == LoadString(kStrCalibratedRGB);
}

bool CVantorGalio::IsManualFeedSlot() {
  return m_strChoice[kRowMedia] == LoadString(kStrMultiPurposeManualFeed);
}

bool CVantorGalio::IsFaceUpMedia() {
  const std::string& media = m_strChoice[kRowMedia];
  return media == LoadString(kStrMultiPurposeTray) || IsManualFeedSlot() ||
         media == LoadString(kStrTransparency);
}

void CVantorGalio::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStrLetter);
  m_strChoice[kRowColorCorrection] = LoadString(kStrAutomatic);
  m_strChoice[kRowMedia] = LoadString(kStrPaper);
  m_strChoice[kRowSlotMedia] = LoadString(kStrUsePrinterSetting);
  m_strChoice[kRowQuality] = LoadString(kStrStandard);
  m_strChoice[kRowIntent] = LoadString(kStrUsePrintersDefault);
  m_nCheck[kCheckCompress] = 1;
  m_nCheck[kCheckFastPreview] = 0;
  m_nCheck[kCheckFaceUp] = 1;
  m_nCheck[kCheckCheckPrint] = 0;
  m_nCheck[kCheckSmoothing] = 0;
}

void CVantorGalio::InitDialogOptions() {
  // 1. The rows, built once.
  if (m_rows.empty()) {
    AddMediaSizeRow(kRowMediaSize);
    AddColorCorrectionRow(kRowColorCorrection);
    m_rows.push_back(std::make_unique<CComboRow>(kRowMedia, kStrMediaLabel, kStrMediaChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowSlotMedia, kStrSlotMediaLabel, kStrSlotMediaChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowQuality, kStrQualityLabel, kStrQualityChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowIntent, kStrIntentLabel, kStrIntentChoices));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCompress, kStrCompressImageData));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckFastPreview, kStrFastPreview));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckFaceUp, kStrOutputFaceUp));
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

void CVantorGalio::UpdateControls() {
  // 1. The custom-size controls.
  CBasePrinter::UpdateControls();
  ControlSet* controls = Controls();
  if (!controls) return;

  // 2. The rendering intent only matters with "Calibrated RGB".
  ShowPair(*controls, kIntentComboId, kIntentLabelId, IsCalibratedRGB());

  // 3. Transparencies and both multi-purpose feeds come out face up whatever the check says.
  EnableIfPresent(*controls, kFaceUpCheckId, !IsFaceUpMedia());

  // 4. The slot's media type only applies to the slot.
  EnablePair(*controls, kSlotMediaComboId, kSlotMediaLabelId, IsManualFeedSlot());

  // 5. A Lab image has no colour correction but a rendering intent.
  if (IsLabImage()) {
    EnablePair(*controls, kColorCorrectionComboId, kColorCorrectionLabelId, false);
    ShowPair(*controls, kIntentComboId, kIntentLabelId, true);
  }
}

void CVantorGalio::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorGalio::BuildPageSetup() {
  const bool labImage = IsLabImage();
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  // 3. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 4. Media: the slot's media type, or the tray or type of the "Media:" row.
  if (IsManualFeedSlot()) {
    const std::string& slotMedia = m_strChoice[kRowSlotMedia];
    EmitFragment(slotMedia == LoadString(kStrUsePrinterSetting)
                     ? kSlotPrinterSettingFragment
                     : ValueOfChoice(slotMedia, kStrSlotMediaChoices, kSlotMediaFragments,
                                     kOtherSlotMediaFragment));
  } else {
    EmitFragment(ValueOfChoice(m_strChoice[kRowMedia], kStrMediaChoices, kMediaFragments,
                               kOtherMediaFragment));
  }
  // 5. Quality.
  EmitFragment(ValueOfChoice(m_strChoice[kRowQuality], kStrQualityChoices, kQualityFragments,
                             kOtherQualityFragment));
  // 6. Face up or down, where the media leaves the choice.
  if (!IsFaceUpMedia()) EmitFragment(m_nCheck[kCheckFaceUp] ? kFragFaceUp : kFragFaceDown);
  // 7. Check print.
  if (m_nCheck[kCheckCheckPrint]) EmitFragment(kFragCheckPrint);
  // 8.
  EmitFragment(kFragClosePageDevice);
  // 9. Image smoothing, on or off.
  EmitFragment(m_nCheck[kCheckSmoothing] ? kFragSmoothingOn : kFragSmoothingOff);
  // 10. The rendering intent, only with "Calibrated RGB" or a Lab image.
  if (IsCalibratedRGB() || labImage)
    if (const int intent = ValueOfChoice(m_strChoice[kRowIntent], kStrIntentChoices, kIntentFragments, 0))
      EmitFragment(intent);
  // 11.
  EmitFragment(kFragProcessImage);
}

void CVantorGalio::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CVantorGalio::LoadDisplayName(std::string& strName) { strName = LoadString(kStrDisplayName); }

short CVantorGalio::GetDisplayNameId() { return kStrDisplayName; }

short CVantorGalio::GetMediaCount() { return kMediaCount; }

const MediaSize* CVantorGalio::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

}  // namespace vantor
