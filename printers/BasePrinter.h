// CBasePrinter: what every printer model shares, and the only interface through which the
// dialog, the preview, the prolog fields and the print job talk to a model.
//
// How a model reaches the dialog
// -------------------------------
// `m_pDialog` is the main print dialog (not owned; may be null in a model made only to read or
// write settings). A model changes controls only through its ControlSet:
//     ControlSet& controls = m_pDialog->Controls();
//     controls.Show(1031, false); controls.Enable(1007, true); controls.SetText(1057, "...");
// Control ids: combos 1004..1011 carry combo rows 0..7 (labels 1033..1040), check boxes
// 1012..1020 carry check rows 0..8, and the custom size uses 1031 (media size text), 1055 and
// 1056 (width and height edits), 1057 (the label before them), 1058 ("x") and 1059 (units).
// The dialog hides every row control before it calls InitDialogOptions, so rows a model does
// not create stay hidden. Constants for these ids are in printers/OptionRows.h.
//
// What a model learns about the job
// ---------------------------------
// printers/PrinterContext.h: CurrentPrinterContext() gives the host image mode (3 RGB, 9 Lab),
// whether the dialog is metric, and `bValidatingForPrint`, which the dialog sets (with
// PrintValidationScope) only while it checks its values after Print. SetCustomMediaSize shows
// its range messages and returns 0 on a clamp only while that flag is set.
//
// Writing a model
// ---------------
// Derive from CBasePrinter; give the media table through GetMediaCount/GetMedia; override
// GetDisplayNameId (the base LoadDisplayName loads that string); build rows in
// InitDialogOptions (AddMediaSizeRow(0), AddColorCorrectionRow(1), then m_rows.push_back(...)),
// only while m_rows is empty; then the model's own resets, ApplyPendingReset(), ShowRowsStep()
// (enable combo 1007 and its label, apply the rows, UpdateControls) and last the resolution and
// m_nRefMedia. BuildPageSetup starts with m_strSetup.clear() and AppendProfileSetup(), then
// appends fragments with the Emit*Fragment helpers.
//
// Strings: the base class owns the ids below (resources/strings/printers.txt). The names of the
// built-in colour profiles, e.g. 11020 "Automatic" or 11030 "Vivid Color", belong to the profile
// database (resources/strings/profiles.txt): a model whose default colour correction is one of
// them loads that id and does not define it again. Display names (11001, 161, 192 ...) and media
// names (86 "Letter", 71 "A4" ...) are the models' own strings.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "printers/MediaSize.h"
#include "printers/OptionRows.h"
#include "postscript/PrologFieldTable.h"

namespace vantor {

class Archive;
class ControlSet;
class Dialog;
struct ControlState;

// String-table ids the base class uses.
constexpr int kStrMediaSizeLabel = 14;        // "Media Size:"
constexpr int kStrColorCorrectionLabel = 15;  // "Color Correction:"
constexpr int kStrCompressImageData = 20;     // "Compress Image Data"
constexpr int kStrTrue = 59;                  // "true"
constexpr int kStrFalse = 60;                 // "false"
constexpr int kStrCalibratedRGB = 61;         // "Calibrated RGB"
constexpr int kStrCustom = 124;               // "Custom"
constexpr int kStrCustomMediaSizeLabel = 147; // "Custom Media Size:"
constexpr int kStrUnknownPage = 64001;        // "Unknown Page"

// Number of combo and check rows a model keeps.
constexpr int kRowCount = 9;

class CBasePrinter {
 public:
  // For dynamic creation (settings only): no dialog.
  CBasePrinter();
  explicit CBasePrinter(Dialog* pDialog);

  // --- Serialisable object -------------------------------------------------------------
  virtual const char* GetRuntimeClassName() const { return "CBasePrinter"; }
  virtual ~CBasePrinter();
  // The settings record (version 8, imageable rectangle, resolution, nine choice/check
  // pairs); throws ArchiveException on a truncated record.
  virtual void Serialize(Archive& ar);

  // --- Model behaviour, in the model interface's order -----------------------------------
  virtual bool IsColorStripOn() { return false; }
  virtual bool IsPrologFlagOn() { return false; }
  virtual bool SupportsCalibratedRGB() { return false; }
  virtual bool IsCalibratedRGB() { return false; }
  virtual bool IsFastPreview() { return false; }
  virtual bool HasManualFeed() { return false; }
  virtual bool IsManualFeed() { return false; }
  // Base: the custom-size controls (see BasePrinter.cpp). Models call it first.
  virtual void UpdateControls();
  virtual bool HidesPreviewForCustomSize() { return false; }
  virtual void OnCustomMediaSelected() {}
  virtual void OnStandardMediaSelected() {}
  virtual CSize GetImageableSizeInPixels();
  // Base: step 4 of showing a model (enable combo 1007 and label 1036) only.
  virtual void InitDialogOptions();
  virtual void BuildPageSetup();
  virtual void AdjustPrologFields(PrologFieldTable& fields) { (void)fields; }
  virtual void SetDefaults() {}
  // `pControl` is the combo or check box that changed; it may be null.
  virtual void SetComboValue(int nControlId, ControlState* pControl, const std::string& strText);
  virtual void SetCheckValue(int nControlId, ControlState* pControl, int nState);
  virtual std::string GetDisplayName();
  // Loads string GetDisplayNameId() (empty for id 0), so models need not replace it.
  virtual void LoadDisplayName(std::string& strName);
  virtual short GetDisplayNameId() { return 0; }
  virtual CSize GetPaperSize();
  virtual CSize GetReferencePaperSize();
  virtual CRect GetImageableRect(bool bLandscape);
  virtual CSize GetResolution();
  virtual std::string GetPageSetup();
  virtual short GetMediaCount() { return 0; }
  virtual const MediaSize* GetMedia(short nIndex) { (void)nIndex; return nullptr; }
  virtual void AddMediaSizeRow(int nRow);
  virtual void AddColorCorrectionRow(int nRow);
  virtual std::string GetProfilePostScript(const std::string& strProfileName);
  virtual int SetCustomMediaSize(std::string strWidth, std::string strHeight);
  virtual void LoadCustomMediaSize(std::string& strWidth, std::string& strHeight);
  virtual void SaveCustomMediaSize(std::string strWidth, std::string strHeight);

  // --- Non-virtual operations ------------------------------------------------------------
  // The medium whose name equals choice 0 exactly, or null.
  const MediaSize* FindCurrentMedia();
  // Boxes of the current medium; left unchanged when there is none.
  void GetPageBox(MediaBox& box, bool bLandscape);
  void GetImageableBox(MediaBox& box, bool bLandscape);
  void GetImageableExtent(MediaBox& box, bool bLandscape);
  bool IsCompressImageData() const { return m_nCheck[0] != 0; }
  void GetMediaSizeText(std::string& strText, bool bLandscape);

  // Fragment emitters: append fragment `nId` to m_strSetup, its "!1" marker replaced by the
  // value (EmitFragment with null: no replacement).
  void EmitFragment(int nId, const char* pszValue = nullptr);
  void EmitBoolFragment(int nId, bool bValue);   // "true" / "false" (strings 59 / 60)
  void EmitIntFragment(int nId, int nValue);     // decimal
  void EmitRealFragment(int nId, double dValue); // "%lg"

  // Steps 4 to 6 of showing a model, shared by every model's InitDialogOptions: the base step
  // (InitDialogOptions of this class), Apply of every row in order, then UpdateControls.
  void ShowRowsStep();
  // Step 3: when the model was left in the dialog, SetDefaults and clear the flag.
  void ApplyPendingReset();
  // The first step of every model's page setup: the PostScript of the profile in choice 1,
  // skipped when "Calibrated RGB" is chosen (IsCalibratedRGB) or the image is in Lab mode.
  void AppendProfileSetup();
  // The controls of the dialog, or null without one.
  ControlSet* Controls();

  // --- Fields, in the model's order ---------------------------------------------------------
  std::string m_strChoice[kRowCount];
  int m_nCheck[kRowCount];
  bool m_bResetPending = false;
  Dialog* m_pDialog = nullptr;
  std::vector<std::unique_ptr<COptionRow>> m_rows;
  ImageableRect m_rcImageable;
  int m_nXRes = 600;
  int m_nYRes = 600;
  std::string m_strSetup;
  int m_nRefMedia = 0;
};

}  // namespace vantor
