#include "printers/models/JorraModel.h"

#include <array>
#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 11038;   // "Vantor Jorra"
constexpr int kStrLetter = 86;
constexpr int kStrLegal = 111;
constexpr int kStrA4 = 71;
constexpr int kStrEnvelope10 = 116;        // "#10 Envelope"
constexpr int kStrAutomatic = 146;         // default colour correction
constexpr int kStrMediaLabel = 16;         // "Media:"
constexpr int kStrMediaChoices = 176;      // "Paper;Transparency;Upper Tray;Middle Tray;..."
constexpr int kStrPaper = 102;
constexpr int kStrTransparency = 134;
constexpr int kStrMultiPurposeTray = 156;
constexpr int kStrQualityLabel = 36;       // "Quality:"
constexpr int kStrQualityChoices = 177;    // "Fast Monochrome;Premium Monochrome;Fast Color;..."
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
constexpr int kRowQuality = 3;
constexpr int kRowIntent = 4;
constexpr int kCheckCompress = 0;
constexpr int kCheckFastPreview = 1;
constexpr int kCheckFaceUp = 2;
constexpr int kCheckCheckPrint = 3;
constexpr int kCheckSmoothing = 4;

constexpr int kColorCorrectionComboId = kFirstComboId + kRowColorCorrection;  // 1005
constexpr int kColorCorrectionLabelId = kFirstLabelId + kRowColorCorrection;  // 1034
constexpr int kIntentComboId = kFirstComboId + kRowIntent;                    // 1008
constexpr int kIntentLabelId = kFirstLabelId + kRowIntent;                    // 1037
constexpr int kFaceUpCheckId = kFirstCheckId + kCheckFaceUp;                  // 1014

constexpr int kResolution = 600;
constexpr int kRefMedia = 1;  // Legal

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragFaceUp = 77719;
constexpr int kFragFaceDown = 77720;
constexpr int kFragCheckPrint = 77723;
constexpr int kFragSmoothingOn = 77724;
constexpr int kFragSmoothingOff = 77725;

// Fragments of each "Media:" entry, in list order and emission order (0 ends a sequence).
// The printer takes the face-up output as part of the transparency and multi-purpose media.
using FragmentSequence = std::array<int, 3>;
constexpr FragmentSequence kMediaFragments[] = {
    {77706},                // Paper: /MediaClass (Paper)
    {77707, 77719, 77707},  // Transparency: /MediaClass (Transparency), face up
    {77708},                // Upper Tray: /MediaPosition 0
    {77709},                // Middle Tray: /MediaPosition 1
    {77710},                // Lower Tray: /MediaPosition 2
    {77719, 77711},         // Multi-Purpose Tray: face up, /MediaPosition 3
};
constexpr int kQualityFragments[] = {
    77700,  // Fast Monochrome: 600 dpi gray
    77701,  // Premium Monochrome: 1200 dpi gray
    77702,  // Fast Color: 600 dpi CMY
    77703,  // Presentation: 600 dpi CMYK, presentation enhancement
    77704,  // Standard: 600 dpi CMYK, standard enhancement
    77705,  // Premium: 1200 dpi CMYK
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
// texts.
constexpr MediaSize kMedia[] = {
    MediaRecord(kStrLetter, 612, 792, {-10.32, -15.78, 601.68, 776.22}, 591.36, 760.32,
                {10.32, 15.9, 601.68, 776.22}, "8.5", "11"),
    MediaRecord(kStrLegal, 612, 1008, {-10.32, -16.2599, 601.68, 991.74}, 591.36, 975.36,
                {10.32, 16.38, 601.68, 991.74}, "8.5", "14"),
    MediaRecord(kStrA4, 595, 842, {-13.44, -13.94, 581.56, 828.06}, 568.32, 814.08,
                {13.44, 13.94, 581.76, 828.02}, "8.26", "11.69"),
    MediaRecord(kStrEnvelope10, 297, 684, {-10.32, -11.7, 286.68, 672.3}, 276.48, 660.48,
                {10.32, 11.7, 286.8, 672.18}, "4.13", "9.5"),
};
constexpr short kMediaCount = 4;
static_assert(std::size(kMedia) == kMediaCount);

}  // namespace

CVantorJorra::CVantorJorra() : CVantorJorra(nullptr) {}

CVantorJorra::CVantorJorra(Dialog* pDialog) : CBasePrinter(pDialog), m_media(kMedia) { SetDefaults(); }

CVantorJorra::~CVantorJorra() = default;

void CVantorJorra::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CVantorJorra::IsCalibratedRGB() {
  return m_strChoice[kRowColorCorrection] == LoadString(kStrCalibratedRGB);
}

bool CVantorJorra::IsFaceUpMedia() {
  const std::string& media = m_strChoice[kRowMedia];
  return media == LoadString(kStrMultiPurposeTray) || media == LoadString(kStrTransparency);
}

void CVantorJorra::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStrLetter);
  m_strChoice[kRowColorCorrection] = LoadString(kStrAutomatic);
  m_strChoice[kRowMedia] = LoadString(kStrPaper);
  m_strChoice[kRowQuality] = LoadString(kStrStandard);
  m_strChoice[kRowIntent] = LoadString(kStrUsePrintersDefault);
  m_nCheck[kCheckCompress] = 1;
  m_nCheck[kCheckFastPreview] = 0;
  m_nCheck[kCheckFaceUp] = 1;
  m_nCheck[kCheckCheckPrint] = 0;
  m_nCheck[kCheckSmoothing] = 0;
}

void CVantorJorra::InitDialogOptions() {
  // 1. The rows, built once.
  if (m_rows.empty()) {
    AddMediaSizeRow(kRowMediaSize);
    AddColorCorrectionRow(kRowColorCorrection);
    m_rows.push_back(std::make_unique<CComboRow>(kRowMedia, kStrMediaLabel, kStrMediaChoices));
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

void CVantorJorra::UpdateControls() {
  // 1. The custom-size controls.
  CBasePrinter::UpdateControls();
  ControlSet* controls = Controls();
  if (!controls) return;

  // 2. The rendering intent only matters with "Calibrated RGB".
  ShowPair(*controls, kIntentComboId, kIntentLabelId, IsCalibratedRGB());

  // 3. Transparencies and the multi-purpose tray come out face up whatever the check says.
  EnableIfPresent(*controls, kFaceUpCheckId, !IsFaceUpMedia());

  // 4. A Lab image has no colour correction but a rendering intent.
  if (IsLabImage()) {
    EnablePair(*controls, kColorCorrectionComboId, kColorCorrectionLabelId, false);
    ShowPair(*controls, kIntentComboId, kIntentLabelId, true);
  }
}

void CVantorJorra::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorJorra::BuildPageSetup() {
  const bool labImage = IsLabImage();
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  // 3. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 4. Media by class or tray position; nothing for a text that matches no entry.
  if (const int media = ChoiceIndex(m_strChoice[kRowMedia], kStrMediaChoices);
      media >= 0 && static_cast<std::size_t>(media) < std::size(kMediaFragments))
    for (int fragment : kMediaFragments[media])
      if (fragment) EmitFragment(fragment);
  // 5. Quality; nothing for a text that matches no entry.
  if (const int quality = ValueOfChoice(m_strChoice[kRowQuality], kStrQualityChoices, kQualityFragments, 0))
    EmitFragment(quality);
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

void CVantorJorra::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CVantorJorra::LoadDisplayName(std::string& strName) { strName = LoadString(kStrDisplayName); }

short CVantorJorra::GetDisplayNameId() { return kStrDisplayName; }

short CVantorJorra::GetMediaCount() { return kMediaCount; }

const MediaSize* CVantorJorra::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

}  // namespace vantor
