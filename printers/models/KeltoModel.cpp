#include "printers/models/KeltoModel.h"

#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/models/CustomMediaSize.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 178;     // "Vantor Kelto"
constexpr int kStrLetter = 86;
constexpr int kStrA5 = 117;
constexpr int kStrEnvelope10 = 116;        // "#10 Envelope"
constexpr int kStrEnvelopeC4 = 182;
constexpr int kStrEnvelopeC5 = 183;
constexpr int kStrEnvelopeC6 = 121;
constexpr int kStrEnvelopeDL = 122;
constexpr int kStrChoukei3 = 184;
constexpr int kStrKakugata2 = 185;
constexpr int kStrAutomatic = 146;         // default colour correction
constexpr int kStrMediaLabel = 16;         // "Media:"
constexpr int kStrMediaChoices = 187;      // "Paper;Transparency;Tray 1;Tray 2;Tray 3;Tray 4;Multi-Purpose Tray"
constexpr int kStrPaper = 102;
constexpr int kStrQualityLabel = 36;       // "Quality:"
constexpr int kStrQualityChoices = 186;    // "Standard Monochrome;Photo Monochrome;Standard;Enhanced;Photo"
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
constexpr int kRefMedia = 4;  // Tabloid Plus, also while "Custom" is chosen

// Media that only leave the printer face up.
constexpr int kFaceUpOnlyMedia[] = {kStrCustom,     kStrA5,         kStrEnvelopeC4,
                                    kStrEnvelope10, kStrEnvelopeC5, kStrEnvelopeC6,
                                    kStrEnvelopeDL, kStrChoukei3,   kStrKakugata2};

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragOpenWithoutPageSize = 77802;
constexpr int kFragMultiPurposeTray = 77709;
constexpr int kFragPageSizePolicy = 77801;
constexpr int kFragFaceUp = 77719;
constexpr int kFragFaceDown = 77720;
constexpr int kFragCheckPrint = 77723;
constexpr int kFragSmoothingOn = 77724;
constexpr int kFragSmoothingOff = 77725;
constexpr int kFragPhoto = 77730;

// Fragment of each "Media:" entry, in list order; a text that is no entry emits nothing.
constexpr int kMediaFragments[] = {
    77706,                  // Paper: /MediaClass (Paper), any tray
    77707,                  // Transparency: /MediaClass (Transparency), any tray
    77708,                  // Tray 1: /MediaPosition 0
    77710,                  // Tray 2: /MediaPosition 2
    77711,                  // Tray 3: /MediaPosition 3
    77712,                  // Tray 4: /MediaPosition 4
    kFragMultiPurposeTray,  // Multi-Purpose Tray: /MediaPosition 1
};
// Quality fragments; any other text is "Photo".
constexpr int kQualityFragments[] = {
    77726,  // Standard Monochrome: [1200 600] gray, 2 values per component
    77727,  // Photo Monochrome: [600 600] gray, 16 values
    77728,  // Standard: [600 600] CMYK, 2 values
    77729,  // Enhanced: [1200 600] CMYK, 2 values
    77730,  // Photo: [600 600] CMYK, 16 values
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
    MediaRecord(86, 612, 792, {-14.22, -17.52, 597.78, 774.48}, 583.68, 760.32,
                {14.22, 17.52, 597.9, 777.84}, "8.5", "11"),             // Letter
    MediaRecord(111, 612, 1008, {-14.16, -14.1, 597.84, 993.9}, 583.68, 979.68,
                {14.16, 14.1, 597.84, 993.78}, "8.5", "14"),             // Legal
    MediaRecord(112, 792, 1224, {-14.16, -14.1, 777.84, 1209.9}, 760.32, 1195.68,
                {14.16, 14.1, 774.48, 1209.78}, "11", "17"),             // Tabloid
    MediaRecord(113, 864, 1296, {-14.16, -14.1, 849.84, 1281.9}, 829.44, 1267.68,
                {14.16, 14.1, 843.6, 1281.78}, "12", "18"),              // Tabloid Extra
    MediaRecord(179, 936, 1368, {-14.16, -9.54, 921.84, 1358.46}, 906.24, 1281.84,
                {14.16, 9.54, 920.4, 1291.38}, "13", "19"),              // Tabloid Plus
    MediaRecord(116, 297, 684, {-14.16, -17.04, 282.84, 666.96}, 268.68, 652.8,
                {14.16, 17.04, 282.84, 669.84}, "4.13", "9.5"),          // #10 Envelope
    MediaRecord(193, 907, 1276, {-14.16, -14.2, 892.84, 1261.8}, 875.52, 1247.64,
                {14.16, 14.2, 889.68, 1261.84}, "12.597", "17.72"),      // SRA3
    MediaRecord(72, 842, 1191, {-14.16, -14.16, 827.84, 1176.84}, 806.4, 1162.68,
                {14.16, 14.16, 820.56, 1176.84}, "11.69", "16.54"),      // A3
    MediaRecord(71, 595, 842, {-14.22, -14.16, 580.78, 820.56}, 566.64, 806.4,
                {14.22, 21.44, 580.86, 827.84}, "8.26", "11.69"),        // A4
    MediaRecord(117, 420, 595, {-14.22, -20.2, 405.78, 574.8}, 391.68, 560.64,
                {14.22, 20.2, 405.9, 580.84}, "5.83", "8.26"),           // A5
    MediaRecord(180, 729, 1032, {-14.16, -14.1, 714.84, 1017.9}, 698.88, 1003.68,
                {14.16, 14.1, 713.04, 1017.78}, "10.13", "14.33"),       // B4
    MediaRecord(181, 516, 729, {-14.22, -15.96, 501.78, 713.04}, 487.68, 698.88,
                {14.22, 15.96, 501.9, 714.84}, "7.17", "10.13"),         // B5
    MediaRecord(182, 649, 918, {-14.22, -20.64, 634.78, 897.36}, 620.64, 883.2,
                {14.22, 20.64, 634.86, 903.84}, "9.01", "12.75"),        // C4 Envelope
    MediaRecord(183, 459, 649, {-14.16, -20.44, 444.84, 628.56}, 430.68, 614.4,
                {14.16, 20.44, 444.84, 634.84}, "6.38", "9.01"),         // C5 Envelope
    MediaRecord(121, 323, 459, {-14.16, -14.76, 308.84, 444.24}, 294.6, 430.08,
                {14.16, 14.76, 308.76, 444.84}, "4.49", "6.38"),         // C6 Envelope
    MediaRecord(122, 312, 624, {-14.22, -18.48, 297.78, 605.52}, 283.68, 591.36,
                {14.22, 18.48, 297.9, 609.84}, "4.33", "8.67"),          // DL Envelope
    MediaRecord(194, 284, 419, {-14.16, -14.12, 268.84, 404.88}, 253.44, 390.6,
                {14.16, 14.12, 267.6, 404.72}, "3.94", "5.82"),          // Hagaki
    MediaRecord(184, 340, 666, {-14.16, -14.1, 325.84, 651.9}, 307.2, 637.68,
                {14.16, 14.1, 321.36, 651.78}, "4.72", "9.25"),          // Choukei 3 Envelope
    MediaRecord(185, 680, 941, {-14.16, -14.12, 665.84, 926.88}, 645.12, 912.6,
                {14.16, 14.12, 659.28, 926.72}, "9.44", "13.07"),        // Kakugata 2 Envelope
    // Custom: an 11 x 17 inch sheet until SetCustomMediaSize sizes it; only the left and bottom
    // margins are fixed.
    MediaRecord(124, 792, 1224, {-11.28, -11.7, 0, 0}, 0, 0, {11.28, 11.7, 0, 0}, "1", "1"),
};
constexpr short kMediaCount = 20;
static_assert(std::size(kMedia) == kMediaCount);
constexpr int kCustomMedia = kMediaCount - 1;

// Custom sheets from 3 x 5 to 12.6 x 18 inches; Letter when nothing was typed.
constexpr CustomSizeRule kCustomSize = {"Kelto", {3, 12.6, 5, 18}, "8.5", "11", "215.9", "279.4"};

}  // namespace

CVantorKelto::CVantorKelto() : CVantorKelto(nullptr) {}

CVantorKelto::CVantorKelto(Dialog* pDialog)
    : CBasePrinter(pDialog), m_media(std::begin(kMedia), std::end(kMedia)) {
  SetDefaults();
}

CVantorKelto::~CVantorKelto() = default;

void CVantorKelto::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CVantorKelto::IsCalibratedRGB() {
  return m_strChoice[kRowColorCorrection] == LoadString(kStrCalibratedRGB);
}

bool CVantorKelto::IsFaceUpOnlyMedia() {
  for (int nameId : kFaceUpOnlyMedia)
    if (m_strChoice[kRowMediaSize] == LoadString(nameId)) return true;
  return false;
}

void CVantorKelto::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStrLetter);
  m_strChoice[kRowColorCorrection] = LoadString(kStrAutomatic);
  m_strChoice[kRowMedia] = LoadString(kStrPaper);
  m_strChoice[kRowQuality] = LoadString(kStrStandard);
  m_strChoice[kRowIntent] = LoadString(kStrUsePrintersDefault);
  m_nCheck[kCheckCompress] = 1;
  for (int check : {kCheckFastPreview, kCheckFaceUp, kCheckCheckPrint, kCheckSmoothing}) m_nCheck[check] = 0;
}

void CVantorKelto::InitDialogOptions() {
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

void CVantorKelto::UpdateControls() {
  // 1. The custom-size controls.
  CBasePrinter::UpdateControls();
  ControlSet* controls = Controls();
  if (!controls) return;
  // 2. The rendering intent only matters with "Calibrated RGB".
  ShowPair(*controls, kIntentComboId, kIntentLabelId, IsCalibratedRGB());
  // 3. Face-up-only media leave nothing to choose.
  EnableIfPresent(*controls, kFaceUpCheckId, !IsFaceUpOnlyMedia());
  // 4. A Lab image has no colour correction but a rendering intent.
  if (IsLabImage()) {
    EnablePair(*controls, kColorCorrectionComboId, kColorCorrectionLabelId, false);
    ShowPair(*controls, kIntentComboId, kIntentLabelId, true);
  }
}

bool CVantorKelto::HidesPreviewForCustomSize() { return IsCustomSizeOutsideLimits(*this, kCustomSize); }

void CVantorKelto::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

void CVantorKelto::BuildPageSetup() {
  const bool custom = m_strChoice[kRowMediaSize] == LoadString(kStrCustom);
  // 1.
  m_strSetup.clear();
  // 2. The colour correction's PostScript, unless "Calibrated RGB" or a Lab image.
  AppendProfileSetup();
  if (!custom) {
    // 3. The page-device dictionary with the chosen tray or class (nothing for a text that is
    // no entry).
    EmitFragment(kFragOpenPageDevice);
    if (const int media = ValueOfChoice(m_strChoice[kRowMedia], kStrMediaChoices, kMediaFragments, 0))
      EmitFragment(media);
  } else {
    // 4. A custom sheet always comes from the multi-purpose tray, selected by a page-device
    // call of its own; the page size follows in a second dictionary that lets the printer take
    // a sheet of any size.
    EmitFragment(kFragOpenWithoutPageSize);
    EmitFragment(kFragMultiPurposeTray);
    EmitFragment(kFragClosePageDevice);
    EmitFragment(kFragOpenPageDevice);
    EmitFragment(kFragPageSizePolicy);
  }
  // 5. Quality.
  EmitFragment(ValueOfChoice(m_strChoice[kRowQuality], kStrQualityChoices, kQualityFragments, kFragPhoto));
  // 6. Output face up: forced for face-up-only media, else the check box.
  EmitFragment(IsFaceUpOnlyMedia() || m_nCheck[kCheckFaceUp] ? kFragFaceUp : kFragFaceDown);
  // 7. Check print.
  if (m_nCheck[kCheckCheckPrint]) EmitFragment(kFragCheckPrint);
  // 8.
  EmitFragment(kFragClosePageDevice);
  // 9. Image smoothing, on or off.
  EmitFragment(m_nCheck[kCheckSmoothing] ? kFragSmoothingOn : kFragSmoothingOff);
  // 10. The rendering intent, only with "Calibrated RGB" or a Lab image.
  if (IsCalibratedRGB() || IsLabImage())
    if (const int intent = ValueOfChoice(m_strChoice[kRowIntent], kStrIntentChoices, kIntentFragments, 0))
      EmitFragment(intent);
  // 11.
  EmitFragment(kFragProcessImage);
}

void CVantorKelto::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CVantorKelto::LoadDisplayName(std::string& strName) { strName = LoadString(kStrDisplayName); }

short CVantorKelto::GetDisplayNameId() { return kStrDisplayName; }

short CVantorKelto::GetMediaCount() { return kMediaCount; }

const MediaSize* CVantorKelto::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

int CVantorKelto::SetCustomMediaSize(std::string strWidth, std::string strHeight) {
  const int result = ApplyCustomMediaSize(*this, kCustomSize, std::move(strWidth), std::move(strHeight),
                                          m_media[kCustomMedia]);
  // The reference medium stays "Tabloid Plus" for a custom sheet too.
  if (m_strChoice[kRowMediaSize] == LoadString(kStrCustom)) m_nRefMedia = kRefMedia;
  return result;
}

void CVantorKelto::LoadCustomMediaSize(std::string& strWidth, std::string& strHeight) {
  LoadCustomSizeTexts(kCustomSize, strWidth, strHeight);
}

void CVantorKelto::SaveCustomMediaSize(std::string strWidth, std::string strHeight) {
  SaveCustomSizeTexts(kCustomSize, strWidth, strHeight);
}

}  // namespace vantor
