#include "printers/models/TalmerModel.h"

#include <iterator>
#include <memory>

#include "framework/ControlSet.h"
#include "framework/Resources.h"
#include "printers/models/ModelSupport.h"

namespace vantor {

namespace {

// --- Strings ------------------------------------------------------------------------------------
constexpr short kStrDisplayName = 164;      // "Nevix(TM) solid inkjet Mura"
constexpr int kStrLetter = 86;
constexpr int kStrA4 = 71;
constexpr int kStr34x43 = 57355;            // "34cmx43cm"
constexpr int kStr11x14 = 57356;
constexpr int kStr10x12 = 57357;
constexpr int kStr8x10 = 57358;
constexpr int kStrMediaLabel = 16;          // "Media:"
constexpr int kStrMediaChoices = 165;       // "Paper;Blue Film;Clear Film"
constexpr int kStrPaper = 102;
constexpr int kStrBlueFilm = 57359;
constexpr int kStrInterpolationLabel = 168;
constexpr int kStrInterpolationChoices = 166;
constexpr int kStrLookupLabel = 169;
constexpr int kStrLookupChoices = 167;
constexpr int kStrMismatchLabel = 172;
constexpr int kStrMismatchChoices = 173;
constexpr int kStrMinDensityLabel = 170;
constexpr int kStrMinDensityChoices = 174;
constexpr int kStrMaxDensityLabel = 171;
constexpr int kStrMaxDensityChoices = 175;
constexpr int kStrUsePrinterSettingDefault = 12;  // "Use Printer Setting", the defaults
constexpr int kStrUsePrinterSetting = 57361;      // the same text, as the page setup compares it
constexpr int kStrFastPreview = 17;

// --- Rows and controls --------------------------------------------------------------------------
constexpr int kRowMediaSize = 0;
constexpr int kRowMedia = 1;
constexpr int kRowInterpolation = 2;
constexpr int kRowLookupTable = 3;
constexpr int kRowMismatch = 4;
constexpr int kRowMinDensity = 5;
constexpr int kRowMaxDensity = 6;
constexpr int kCheckCompress = 0;
constexpr int kCheckFastPreview = 1;

constexpr int kMediaComboId = kFirstComboId + kRowMedia;  // 1005

constexpr int kResolution = 300;
constexpr int kRefMedia = 2;  // 34cmx43cm

// Entries of the "Media:" list (string 165), by position.
enum MediaEntry { kPaper, kBlueFilm, kClearFilm };

// --- Fragments ----------------------------------------------------------------------------------
constexpr int kFragOpenPageDevice = 32000;
constexpr int kFragClosePageDevice = 32001;
constexpr int kFragProcessImage = 32002;
constexpr int kFragPaperDevice = 99908;

// Fragment of each list entry, in list order; 0 for "Use Printer Setting", which sends nothing.
constexpr int kMediaFragments[] = {
    99908,  // Paper: /OutputDevice /Paper
    99900,  // Blue Film: /OutputDevice /Film /MediaClass (BlueFilm)
    99904,  // Clear Film: /OutputDevice /Film /MediaClass (ClearFilm)
};

constexpr int kInterpolationFragments[] = {
    0,      // Use Printer Setting
    99911,  // Bilinear
    99912,  // Cubic 0.00
    99913,  // Cubic 0.25
    99914,  // Cubic 0.50
    99915,  // Cubic 0.75
    99916,  // Cubic 1.00
    99917,  // Replication
};

// /DeviceRenderingInfo with the named /TransferTableID; the custom tables ask the recorder.
constexpr int kLookupTableFragments[] = {
    0,                                                   // Use Printer Setting
    99926, 99927, 99928, 99929,                          // Custom Table 1 to 4
    99931, 99932, 99933, 99934, 99935, 99936, 99937,     // soc_variable.01 to .07
    99938, 99939, 99940, 99941, 99942, 99943, 99944,     // soc_variable.08 to .14
    99945,                                               // soc_variable.15
    99946, 99947,                                        // soc_fixed.01, .02
    88800,                                               // soc_fixed.03
    99948, 99949, 99950, 99951,                          // soc_fixed.04 to .07
    99954, 99955, 99956, 99957, 99958,                   // soc_fixed.08 to .12
    99959, 99960, 99961,                                 // shoulder.01 to .03
    99963, 99964,                                        // shoulder.04, .05
    99965, 99966, 99967, 99968, 99969,                   // midtones.01 to .05
    99970, 99971, 99972, 99973, 99974,                   // midtones.06 to .10
    99975, 99976, 99977, 99978, 99979,                   // toe.01 to .05
    99980, 99981, 99982, 99983, 99984,                   // toe.06 to .10
    99985, 99986,                                        // oem_1.01, .02
    99988, 99989, 99990, 99991, 99992,                   // oem_1.03 to .07
    99993, 99994, 99995, 99996, 99997,                   // oem_1.08 to .12
    99998, 99999,                                        // oem_2.01, .02
    99930,                                               // Linear
};
static_assert(std::size(kLookupTableFragments) == 72);

constexpr int kMismatchFragments[] = {
    0,      // Use Printer Setting
    88801,  // Do Not Print: /Policies <</PageSize 0>>
    88802,  // Adjust to Fit: /Policies <</PageSize 4>>
    88803,  // Clip to Fit: /Policies <</PageSize 6>>
};

// currenthalftone with /MinDensity set: "0.00 OD" to "0.30 OD".
constexpr int kMinDensityFragments[] = {
    0,                                                                   // Use Printer Setting
    88826, 88827, 88828, 88829, 88830, 88831, 88832, 88833, 88834, 88835,  // 0.00 to 0.09
    88836, 88837, 88838, 88839, 88840,                                   // 0.10 to 0.14
    88804, 88805, 88806, 88807, 88808, 88809, 88810, 88811, 88812, 88813,  // 0.15 to 0.24
    88814,                                                               // 0.25
    88841, 88842, 88843, 88844, 88845,                                   // 0.26 to 0.30
};
static_assert(std::size(kMinDensityFragments) == 32);

// currenthalftone with /MaxDensity set: "2.40 OD" to "3.50 OD".
constexpr int kMaxDensityFragments[] = {
    0,             // Use Printer Setting
    88815, 88846,  // 2.40, 2.45
    88816, 88847,  // 2.50, 2.55
    88817, 88848,  // 2.60, 2.65
    88818, 88849,  // 2.70, 2.75
    88819, 88850,  // 2.80, 2.85
    88820, 88851,  // 2.90, 2.95
    88821, 88852,  // 3.00, 3.05
    88822, 88853,  // 3.10, 3.15
    88823, 88854,  // 3.20, 3.25
    88824, 88855,  // 3.30, 3.35
    88825, 88856,  // 3.40, 3.45
    88857,         // 3.50
};
static_assert(std::size(kMaxDensityFragments) == 24);

// --- Media table --------------------------------------------------------------------------------
// name, paper w x h, page box (L, B, R, T), imageable w x h, imageable box (L, B, R, T), size
// texts. Rows 0 and 1 are paper sizes, rows 2 to 5 film sizes.
constexpr MediaSize kMedia[] = {
    MediaRecord(kStrLetter, 612, 792, {-14.22, -14.64, 597.78, 777.36}, 583.68, 751.68,
                {14.22, 25.68, 597.9, 777.36}, "8.5", "11"),
    MediaRecord(kStrA4, 595, 842, {-14.22, -14.72, 580.78, 827.28}, 566.64, 801.6,
                {14.22, 25.68, 580.86, 827.28}, "8.26", "11.69"),
    MediaRecord(kStr34x43, 955, 1222, {-14.22, -26.08, 940.78, 1195.92}, 926.7, 1181.76,
                {14.22, 14.16, 940.92, 1195.92}, "13.26", "16.97"),
    MediaRecord(kStr11x14, 790, 1006, {-14.22, -26.08, 775.78, 979.92}, 761.7, 965.76,
                {14.22, 14.16, 775.92, 979.92}, "10.97", "13.97"),
    MediaRecord(kStr10x12, 716, 860, {-14.22, -26, 701.78, 834}, 687.66, 819.84,
                {14.22, 14.16, 701.88, 834}, "9.94", "11.94"),
    MediaRecord(kStr8x10, 572, 716, {-14.22, -26, 557.78, 690}, 543.66, 675.84,
                {14.22, 14.16, 557.88, 690}, "7.94", "9.94"),
};
constexpr short kMediaCount = 6;
static_assert(std::size(kMedia) == kMediaCount);

// --- Helpers ------------------------------------------------------------------------------------

// Deletes the entry `text` (whole entry, any letter case) from the "Media:" combo, if present.
void DeleteMediaEntry(ControlSet& controls, const std::string& text) {
  const int index = controls.FindStringExact(kMediaComboId, -1, text);
  if (index != ControlSet::kError) controls.DeleteString(kMediaComboId, index);
}

bool HasMediaEntry(const ControlSet& controls, const std::string& text) {
  return controls.FindStringExact(kMediaComboId, -1, text) != ControlSet::kError;
}

}  // namespace

CTalmer::CTalmer() = default;

CTalmer::CTalmer(Dialog* pDialog) : CBasePrinter(pDialog), m_media(kMedia) { SetDefaults(); }

CTalmer::~CTalmer() = default;

void CTalmer::Serialize(Archive& ar) { CBasePrinter::Serialize(ar); }

bool CTalmer::IsCalibratedRGB() { return m_strChoice[1] == LoadString(kStrCalibratedRGB); }

void CTalmer::SetDefaults() {
  m_strChoice[kRowMediaSize] = LoadString(kStr34x43);
  m_strChoice[kRowMedia] = LoadString(kStrBlueFilm);
  for (int row = kRowInterpolation; row <= kRowMaxDensity; ++row)
    m_strChoice[row] = LoadString(kStrUsePrinterSettingDefault);
  m_nCheck[kCheckCompress] = 1;
  m_nCheck[kCheckFastPreview] = 0;
}

void CTalmer::InitDialogOptions() {
  // 1. The rows, built once: no colour-correction row.
  if (m_rows.empty()) {
    AddMediaSizeRow(kRowMediaSize);
    m_rows.push_back(std::make_unique<CComboRow>(kRowMedia, kStrMediaLabel, kStrMediaChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowInterpolation, kStrInterpolationLabel,
                                                 kStrInterpolationChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowLookupTable, kStrLookupLabel, kStrLookupChoices));
    m_rows.push_back(std::make_unique<CComboRow>(kRowMismatch, kStrMismatchLabel, kStrMismatchChoices));
    m_rows.push_back(
        std::make_unique<CComboRow>(kRowMinDensity, kStrMinDensityLabel, kStrMinDensityChoices));
    m_rows.push_back(
        std::make_unique<CComboRow>(kRowMaxDensity, kStrMaxDensityLabel, kStrMaxDensityChoices));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckCompress, kStrCompressImageData));
    m_rows.push_back(std::make_unique<CCheckRow>(kCheckFastPreview, kStrFastPreview));
  }
  // 2. The defaults, when the user left this model in the dialog.
  ApplyPendingReset();
  // 3 to 5. The base step, every row applied, UpdateControls.
  ShowRowsStep();
  // 6. Device resolution and reference medium.
  m_nXRes = m_nYRes = kResolution;
  m_nRefMedia = kRefMedia;
}

void CTalmer::UpdateControls() {
  // 1. The custom-size controls.
  CBasePrinter::UpdateControls();
  ControlSet* controls = Controls();
  if (!controls || !controls->Has(kMediaComboId)) return;
  ControlSet& c = *controls;
  const std::string paper = LoadString(kStrPaper);
  const std::string blueFilm = LoadString(kStrBlueFilm);
  const std::string clearFilm = ChoiceEntry(kStrMediaChoices, kClearFilm);
  const std::string& size = m_strChoice[kRowMediaSize];

  if (size == LoadString(kStrLetter) || size == LoadString(kStrA4)) {
    // 2. Paper sizes print on paper only.
    DeleteMediaEntry(c, blueFilm);
    DeleteMediaEntry(c, clearFilm);
    if (!HasMediaEntry(c, paper)) {
      c.SetCurSel(kMediaComboId, c.AddString(kMediaComboId, paper));
      SetComboValue(kMediaComboId, &c.Get(kMediaComboId), paper);
    }
  } else {
    // 3. Film sizes take either film; blue film is chosen when the list had no film.
    DeleteMediaEntry(c, paper);
    if (!HasMediaEntry(c, clearFilm)) c.AddString(kMediaComboId, clearFilm);
    if (!HasMediaEntry(c, blueFilm)) {
      c.SetCurSel(kMediaComboId, c.AddString(kMediaComboId, blueFilm));
      SetComboValue(kMediaComboId, &c.Get(kMediaComboId), blueFilm);
    }
  }
}

void CTalmer::OnStandardMediaSelected() { m_nRefMedia = kRefMedia; }

bool CTalmer::UsesPrinterSetting(int row) const {
  return m_strChoice[row] == LoadString(kStrUsePrinterSetting);
}

void CTalmer::EmitChoiceFragment(int row, int listId, std::span<const int> fragments) {
  if (const int fragment = ValueOfChoice(m_strChoice[row], listId, fragments, 0)) EmitFragment(fragment);
}

void CTalmer::BuildPageSetup() {
  // 1. No colour-correction PostScript, no manual feed, no colour strip.
  m_strSetup.clear();
  // 2. The page-device dictionary.
  EmitFragment(kFragOpenPageDevice);
  // 3. Media, always: an unknown text prints on paper.
  const int media = ValueOfChoice(m_strChoice[kRowMedia], kStrMediaChoices, kMediaFragments, 0);
  EmitFragment(media ? media : kFragPaperDevice);
  // 4. Media Size Mismatch.
  if (!UsesPrinterSetting(kRowMismatch))
    EmitChoiceFragment(kRowMismatch, kStrMismatchChoices, kMismatchFragments);
  // 5. Lookup Table.
  if (!UsesPrinterSetting(kRowLookupTable))
    EmitChoiceFragment(kRowLookupTable, kStrLookupChoices, kLookupTableFragments);
  // 6. Steps 3 to 5 lie inside the page-device dictionary.
  EmitFragment(kFragClosePageDevice);
  // 7. D-Min.
  if (!UsesPrinterSetting(kRowMinDensity))
    EmitChoiceFragment(kRowMinDensity, kStrMinDensityChoices, kMinDensityFragments);
  // 8. D-Max.
  if (!UsesPrinterSetting(kRowMaxDensity))
    EmitChoiceFragment(kRowMaxDensity, kStrMaxDensityChoices, kMaxDensityFragments);
  // 9. Image Interpolation, last before the image.
  if (!UsesPrinterSetting(kRowInterpolation))
    EmitChoiceFragment(kRowInterpolation, kStrInterpolationChoices, kInterpolationFragments);
  // 10.
  EmitFragment(kFragProcessImage);
}

void CTalmer::AdjustPrologFields(PrologFieldTable&) {}

void CTalmer::SetComboValue(int nControlId, ControlState* pControl, const std::string& strText) {
  CBasePrinter::SetComboValue(nControlId, pControl, strText);
  UpdateControls();
}

void CTalmer::SetCheckValue(int nControlId, ControlState* pControl, int nState) {
  CBasePrinter::SetCheckValue(nControlId, pControl, nState);
  UpdateControls();
}

void CTalmer::LoadDisplayName(std::string& strName) { strName = LoadString(kStrDisplayName); }

short CTalmer::GetDisplayNameId() { return kStrDisplayName; }

short CTalmer::GetMediaCount() { return kMediaCount; }

const MediaSize* CTalmer::GetMedia(short nIndex) {
  return MediaAt(m_media, nIndex);
}

}  // namespace vantor
