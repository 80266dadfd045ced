/*
 * Supplies the shared behaviour of a printer model: stored choices and check values drive the
 * dialog rows, the settings record, the media geometry and the PostScript page setup. Dialog
 * changes arrive through SetComboValue and SetCheckValue; choice 0 then selects the medium by name
 * and choice 1 the colour profile. Rows have to be added before ShowRowsStep can apply them, and
 * the page setup has to be built before GetPageSetup returns it. A model made without a dialog
 * gets null from Controls(), and the control steps then do nothing, so settings can still be read
 * and written.
 */
#include "printers/BasePrinter.h"

#include <cstdio>
#include <cstdlib>

#include "framework/Archive.h"
#include "framework/ControlSet.h"
#include "framework/Dialog.h"
#include "framework/Numbers.h"
#include "framework/Resources.h"
#include "printers/Fragments.h"
#include "printers/PrinterContext.h"
#include "profiles/ProfileDatabase.h"

namespace vantor {

namespace {

// Custom-size controls of the main print dialog.
constexpr int kMediaSizeTextId = 1031;
constexpr int kCustomWidthId = 1055;
constexpr int kCustomHeightId = 1056;
constexpr int kMediaSizeLabelId = 1057;
constexpr int kCustomTimesId = 1058;
constexpr int kCustomUnitsId = 1059;
// Combo row 3 and its label, which models disable for some choices; the base re-enables them
// each time a model is shown.
constexpr int kRowThreeComboId = 1007;
constexpr int kRowThreeLabelId = 1036;

constexpr uint16_t kRecordVersion = 8;

// Dialogs built for a test or a reduced template may lack some controls; a model only touches
// the controls that exist.
void ShowIfPresent(ControlSet& controls, int id, bool show) {
  if (controls.Has(id)) controls.Show(id, show);
}

// Converts inches to millimetres: "8.5" gives 8.5 * 25.4 = 215.9, formatted with two decimals.
// Null is treated as empty text.
std::string MetricText(const char* inches) {
  return FormatFixed(LeadingDecimal(inches ? inches : "") * 25.4, 2);
}

}  // namespace

CBasePrinter::CBasePrinter() : CBasePrinter(nullptr) {}

CBasePrinter::CBasePrinter(Dialog* pDialog) : m_pDialog(pDialog) {
  // The array has no initialiser in the class, so without this loop the check values would be
  // indeterminate.
  for (int& check : m_nCheck) check = 0;
}

CBasePrinter::~CBasePrinter() = default;

// The record has no field names, so the read and write halves must keep the same order and widths.
// Rows, setup text and m_nRefMedia are not part of it.
void CBasePrinter::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    ar.WriteU16(kRecordVersion);
    ar.WriteI32(m_rcImageable.left);
    ar.WriteI32(m_rcImageable.bottom);
    ar.WriteI32(m_rcImageable.right);
    ar.WriteI32(m_rcImageable.top);
    ar.WriteI32(m_nXRes);
    ar.WriteI32(m_nYRes);
    for (int i = 0; i < kRowCount; ++i) {
      ar.WriteString(m_strChoice[i]);
      // Checks are int in memory but 16 bits in the record, so a value outside -32768 to 32767
      // would not survive a round trip.
      ar.WriteI16(static_cast<int16_t>(m_nCheck[i]));
    }
    return;
  }
  // Read everything before changing the model, so a truncated record leaves it as it was.
  ar.ReadU16();  // version: every record so far has the same layout
  ImageableRect rect;
  rect.left = ar.ReadI32();
  rect.bottom = ar.ReadI32();
  rect.right = ar.ReadI32();
  rect.top = ar.ReadI32();
  const int xRes = ar.ReadI32();
  const int yRes = ar.ReadI32();
  std::string choices[kRowCount];
  int checks[kRowCount];
  for (int i = 0; i < kRowCount; ++i) {
    choices[i] = ar.ReadString();
    checks[i] = ar.ReadI16();
  }
  m_rcImageable = rect;
  m_nXRes = xRes;
  m_nYRes = yRes;
  for (int i = 0; i < kRowCount; ++i) {
    m_strChoice[i] = std::move(choices[i]);
    m_nCheck[i] = checks[i];
  }
}

// --- Dialog ---------------------------------------------------------------------------------

ControlSet* CBasePrinter::Controls() { return m_pDialog ? &m_pDialog->Controls() : nullptr; }

void CBasePrinter::UpdateControls() {
  ControlSet* controls = Controls();
  if (!controls) return;
  // The stored choice is display text, so the test compares it with the loaded string rather than
  // with an id.
  const bool custom = m_strChoice[0] == LoadString(kStrCustom);
  ShowIfPresent(*controls, kMediaSizeTextId, !custom);
  for (int id : {kCustomWidthId, kCustomHeightId, kCustomTimesId, kCustomUnitsId})
    ShowIfPresent(*controls, id, custom);
  if (controls->Has(kMediaSizeLabelId))
    controls->SetText(kMediaSizeLabelId,
                      LoadString(custom ? kStrCustomMediaSizeLabel : kStrMediaSizeLabel));
  if (custom) {
    // A missing edit control counts as empty text, and the model's SetCustomMediaSize is still
    // called with it.
    const std::string width = controls->Has(kCustomWidthId) ? controls->GetText(kCustomWidthId) : "";
    const std::string height =
        controls->Has(kCustomHeightId) ? controls->GetText(kCustomHeightId) : "";
    SetCustomMediaSize(width, height);
  }
}

void CBasePrinter::InitDialogOptions() {
  ControlSet* controls = Controls();
  if (!controls) return;
  for (int id : {kRowThreeComboId, kRowThreeLabelId})
    if (controls->Has(id)) controls->Enable(id, true);
}

void CBasePrinter::ApplyPendingReset() {
  if (!m_bResetPending) return;
  // The flag is cleared after SetDefaults returns, so a reset that throws stays pending.
  SetDefaults();
  m_bResetPending = false;
}

void CBasePrinter::ShowRowsStep() {
  // The qualified name calls the base version. A virtual call would enter the model's override,
  // which itself calls ShowRowsStep, and recurse without end.
  CBasePrinter::InitDialogOptions();
  if (m_pDialog)
    for (const auto& row : m_rows) row->Apply(*m_pDialog, *this);
  // Runs after the rows because applying row 0 may replace a choice missing from its list, and
  // UpdateControls reads that choice. It also lets a model disable controls that Apply has just
  // enabled.
  UpdateControls();
}

// The id's offset from the first combo is the row number: 1007 - 1004 stores into choice 3. Ids
// outside the array are ignored, so a model can pass on any control it does not handle.
void CBasePrinter::SetComboValue(int nControlId, ControlState*, const std::string& strText) {
  const int index = nControlId - kFirstComboId;
  if (index >= 0 && index < kRowCount) m_strChoice[index] = strText;
}

// Works like SetComboValue, counting from the first check box: id 1012 sets check 0, the value
// IsCompressImageData reads.
void CBasePrinter::SetCheckValue(int nControlId, ControlState*, int nState) {
  const int index = nControlId - kFirstCheckId;
  if (index >= 0 && index < kRowCount) m_nCheck[index] = nState;
}

// Goes through the virtual LoadDisplayName, so a model that overrides that changes this name too.
// The same name is the key for the profile family lookups below.
std::string CBasePrinter::GetDisplayName() {
  std::string name;
  LoadDisplayName(name);
  return name;
}

void CBasePrinter::LoadDisplayName(std::string& strName) {
  strName = GetDisplayNameId() != 0 ? LoadString(GetDisplayNameId()) : std::string();
}

// The base has no custom size: it accepts whatever it is given by returning 1 and stores nothing.
int CBasePrinter::SetCustomMediaSize(std::string, std::string) { return 1; }
void CBasePrinter::LoadCustomMediaSize(std::string&, std::string&) {}
void CBasePrinter::SaveCustomMediaSize(std::string, std::string) {}

// --- Option rows ------------------------------------------------------------------------------

void CBasePrinter::AddMediaSizeRow(int nRow) {
  std::string choices;
  // A null medium leaves an empty entry, which CComboRow::Apply skips: "Letter", null, "A4" gives
  // "Letter;;A4" and two combo entries. Combo positions can therefore differ from media indexes,
  // and the medium is looked up by name instead.
  for (short i = 0; i < GetMediaCount(); ++i) {
    const MediaSize* media = GetMedia(i);
    if (i > 0) choices += ';';
    if (media) choices += LoadString(media->nNameId);
  }
  m_rows.push_back(std::make_unique<CComboRow>(nRow, LoadString(kStrMediaSizeLabel), choices));
}

void CBasePrinter::AddColorCorrectionRow(int nRow) {
  std::string choices;
  const std::string familyName = GetDisplayName();
  if (CFamily* family = GetFamily(familyName.c_str())) {
    // A family with profiles of its own offers those instead of the built-in ones.
    if (family->StandardProfilesAvailable()) family->IncludeDefaultProfiles(0);
    // Each name is followed by ';', so the list may end with one; the empty entry after it is
    // skipped when the row is applied. Without a family the list holds at most the calibrated
    // entry.
    for (const std::string& name : *family->GetProfileNames()) {
      choices += name;
      choices += ';';
    }
  }
  // Rows are built once, so the image open at that time decides whether this entry exists.
  if (SupportsCalibratedRGB() && CurrentPrinterContext().nImageMode == kImageModeRGB)
    choices += LoadString(kStrCalibratedRGB);
  m_rows.push_back(
      std::make_unique<CComboRow>(nRow, LoadString(kStrColorCorrectionLabel), choices));
}

std::string CBasePrinter::GetProfilePostScript(const std::string& strProfileName) {
  const std::string family = GetDisplayName();
  const CProfile* profile = GetProfileFromFamily(family.c_str(), strProfileName.c_str());
  // An unknown profile name adds no PostScript rather than failing, so the page setup continues
  // without a profile.
  if (!profile) return {};
  std::string text;
  // A custom profile refines a standard one, whose PostScript goes first.
  if (profile->Type() == kProfileCustom)
    if (const CProfile* base = GetProfileFromFamilyByKey(family.c_str(), profile->BaseKey()))
      text = base->GetPostScript();
  // When the base profile cannot be found, the custom profile's text stands alone.
  text += profile->GetPostScript();
  return text;
}

// --- Page setup ---------------------------------------------------------------------------------

void CBasePrinter::BuildPageSetup() {
  m_strSetup.clear();
  // Choice 1 may hold the calibrated entry, which is not a profile, so the lookup is skipped then.
  // AppendProfileSetup also skips it for Lab images.
  if (!(SupportsCalibratedRGB() && IsCalibratedRGB())) m_strSetup = GetProfilePostScript(m_strChoice[1]);
  // Fragments are appended in call order, and an id with no stored text adds nothing.
  EmitFragment(32000);
  if (HasManualFeed()) EmitBoolFragment(21000, IsManualFeed());
  if (IsColorStripOn()) EmitFragment(19100);
}

void CBasePrinter::AppendProfileSetup() {
  // Appends to what is already there, so the caller clears m_strSetup first; otherwise repeated
  // builds would pile up.
  if (IsCalibratedRGB() || CurrentPrinterContext().nImageMode == kImageModeLab) return;
  m_strSetup += GetProfilePostScript(m_strChoice[1]);
}

// Returns the text of the last build and does not rebuild it, so later changes to choices do not
// show until the setup is built again.
std::string CBasePrinter::GetPageSetup() { return m_strSetup; }

void CBasePrinter::EmitFragment(int nId, const char* pszValue) {
  AppendFragment(m_strSetup, nId, pszValue);
}

void CBasePrinter::EmitBoolFragment(int nId, bool bValue) {
  const std::string value = LoadString(bValue ? kStrTrue : kStrFalse);
  EmitFragment(nId, value.c_str());
}

void CBasePrinter::EmitIntFragment(int nId, int nValue) {
  // The temporary string lives until the call ends, which keeps its pointer valid while the
  // fragment is filled.
  EmitFragment(nId, std::to_string(nValue).c_str());
}

void CBasePrinter::EmitRealFragment(int nId, double dValue) {
  EmitFragment(nId, FormatGeneral(dValue).c_str());
}

// --- Media geometry -------------------------------------------------------------------------------

const MediaSize* CBasePrinter::FindCurrentMedia() {
  // Names must match exactly, including letter case, and the first match wins. Null entries are
  // passed over. The geometry methods below rely on this lookup, so a choice 0 outside the table
  // leaves them without a medium.
  for (short i = 0; i < GetMediaCount(); ++i) {
    const MediaSize* media = GetMedia(i);
    if (media && LoadString(media->nNameId) == m_strChoice[0]) return media;
  }
  return nullptr;
}

void CBasePrinter::GetPageBox(MediaBox& box, bool bLandscape) {
  const MediaSize* media = FindCurrentMedia();
  if (!media) return;
  // Landscape puts the horizontal pair first, without changing any value or moving the origin.
  if (bLandscape)
    box = {media->dPageLeft, media->dPageRight, media->dPageBottom, media->dPageTop};
  else
    box = {media->dPageBottom, media->dPageTop, media->dPageLeft, media->dPageRight};
}

void CBasePrinter::GetImageableBox(MediaBox& box, bool bLandscape) {
  const MediaSize* media = FindCurrentMedia();
  if (!media) return;
  if (bLandscape)
    box = {media->dImageLeft, media->dImageRight, media->dImageBottom, media->dImageTop};
  else
    box = {media->dImageBottom, media->dImageTop, media->dImageLeft, media->dImageRight};
}

// Both low ends are 0, so this box carries the size of the imageable area and not its place on the
// sheet.
void CBasePrinter::GetImageableExtent(MediaBox& box, bool bLandscape) {
  const MediaSize* media = FindCurrentMedia();
  if (!media) return;
  if (bLandscape)
    box = {0, media->dPrintWidth, 0, media->dPrintHeight};
  else
    box = {0, media->dPrintHeight, 0, media->dPrintWidth};
}

CRect CBasePrinter::GetImageableRect(bool bLandscape) {
  // Starting from zeros makes the result an empty rectangle when there is no current medium, since
  // GetImageableBox then leaves the box alone.
  MediaBox box{0, 0, 0, 0};
  GetImageableBox(box, bLandscape);
  // Besides returning a rectangle, this updates the one Serialize writes. Casts drop fractions, so
  // 13.7 points becomes 13.
  m_rcImageable.left = static_cast<int>(box[2]);
  m_rcImageable.bottom = static_cast<int>(box[0]);
  m_rcImageable.right = static_cast<int>(box[3]);
  m_rcImageable.top = static_cast<int>(box[1]);
  CRect rect;
  rect.left = m_rcImageable.left;
  // The names swap here: a box of {12, 780, 18, 594} is stored with bottom 12 and top 780, and
  // returned with top 12 and bottom 780.
  rect.top = m_rcImageable.bottom;
  rect.right = m_rcImageable.right;
  rect.bottom = m_rcImageable.top;
  return rect;
}

CSize CBasePrinter::GetImageableSizeInPixels() {
  const MediaSize* media = FindCurrentMedia();
  if (!media) return {};
  // Points lose their fraction before scaling, and the division truncates again: 595.28 points at
  // 600 dpi is 595 * 600 / 72 = 4958 pixels.
  return {static_cast<int>(media->dPrintWidth) * m_nXRes / 72,
          static_cast<int>(media->dPrintHeight) * m_nYRes / 72};
}

CSize CBasePrinter::GetPaperSize() {
  const MediaSize* media = FindCurrentMedia();
  if (!media) return {};
  // Portrait size in whole points; orientation is not considered.
  return {static_cast<int>(media->dWidth), static_cast<int>(media->dHeight)};
}

CSize CBasePrinter::GetReferencePaperSize() {
  // The range check comes before the cast to short, so the index cannot wrap. An index outside the
  // table gives a zero size.
  if (m_nRefMedia < 0 || m_nRefMedia >= GetMediaCount()) return {};
  const MediaSize* media = GetMedia(static_cast<short>(m_nRefMedia));
  if (!media) return {};
  return {static_cast<int>(media->dWidth), static_cast<int>(media->dHeight)};
}

CSize CBasePrinter::GetResolution() { return {m_nXRes, m_nYRes}; }

void CBasePrinter::GetMediaSizeText(std::string& strText, bool bLandscape) {
  const MediaSize* media = FindCurrentMedia();
  if (!media) {
    strText = LoadString(kStrUnknownPage);
    return;
  }
  std::string width = media->pszWidthText ? media->pszWidthText : "";
  std::string height = media->pszHeightText ? media->pszHeightText : "";
  // Metric text is computed from the inch strings, not from the point sizes, so both unit systems
  // describe the same nominal sheet.
  if (CurrentPrinterContext().bMetric) {
    width = MetricText(media->pszWidthText);
    height = MetricText(media->pszHeightText);
  }
  // Landscape exchanges the two texts: "8.5 x 11" becomes "11 x 8.5".
  strText = bLandscape ? height + " x " + width : width + " x " + height;
}

}  // namespace vantor
