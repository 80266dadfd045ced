// CPrintOptionsDlg: the main print dialog (template 2004). It lets the user choose the channel and
// its port, the printer model and its option rows, copies, scale, orientation, centring and
// replication, shows the resulting sizes and a page preview, validates on Print and hands the
// values to the print job. It reaches the registries and the settings file only through
// DialogHost, and the user only through its ControlSet (a view mirrors it).
#pragma once
#include "framework/Export.h"
#include <memory>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "postscript/PrintSettings.h"
#include "ui/DialogHost.h"
#include "ui/DialogSettings.h"

namespace vantor {

class CBaseOutput;
class CBasePrinter;
class CPreviewButton;

// Control ids of the main print dialog.
namespace printdlg {
constexpr int kCopies = 1000;
constexpr int kChannel = 1001;
constexpr int kPort = 1002;
constexpr int kModel = 1003;
constexpr int kPreview = 1021;
constexpr int kScaleToFit = 1022;
constexpr int kCenter = 1023;
constexpr int kReplicate = 1024;
constexpr int kScale = 1025;
constexpr int kShowPreview = 1026;
constexpr int kSeparation = 1027;
constexpr int kImageSize = 1028;
constexpr int kNumberOfImages = 1029;
constexpr int kLayout = 1030;
constexpr int kMediaSize = 1031;
constexpr int kPortLabel = 1043;
constexpr int kClippingWarning = 1044;
constexpr int kLandscape = 1047;
constexpr int kStatusPicture = 1052;    // shows bitmap 1600
constexpr int kClippingPicture = 1053;  // shows bitmap 1601
constexpr int kCustomWidth = 1055;
constexpr int kCustomHeight = 1056;
constexpr int kMediaUnits = 1059;
constexpr int kSeparationUnits = 1060;
constexpr int kHelp = 9;
}  // namespace printdlg

// Allowed ranges checked when Print is pressed.
constexpr int kMinCopies = 1, kMaxCopies = 1000;
constexpr int kMinScalePercent = 10, kMaxScalePercent = 2000;
constexpr double kMaxSeparationInches = 4.0, kMaxSeparationMillimetres = 100.0;

// String ids of the dialog.
constexpr int kStrCaption = 104;              // "VantorPrint v1.2"
constexpr int kStrCopiesRange = 109;
constexpr int kStrScaleRange = 127;
constexpr int kStrSeparationRange = 150;
constexpr int kStrAddEditPrinters = 94;       // "Add/Edit Printers"

constexpr int kStrFileChannel = 2;            // "PostScript File"
constexpr int kStrSpoolerChannel = 64;        // "Printer Driver"

// The channel a first run (no settings yet) starts with, among the `offered` names: the spooler
// when it has a default printer (then `port` is that printer), else the PostScript file.
// Never the network channel, which has no printer before the user adds one.
std::string FirstRunChannel(const std::vector<std::string>& offered, std::string& port);

// The help file of a model, by its display name; empty for a model without one.
std::string HelpFileOf(const std::string& modelName);

class VNTR_SHARED CPrintOptionsDlg : public Dialog {
 public:
  static constexpr int kTemplateId = 2004;

  explicit CPrintOptionsDlg(DialogHost& host);
  ~CPrintOptionsDlg() override;

  void OnInitDialog() override;
  void OnCommand(int id, Notify code) override;
  void OnOK() override;
  void OnCancel() override;
  bool OffersProof() const override { return true; }
  // Unknown models, ports, options and values, named with what the dialog offers instead.
  MissingChoice DescribeMissingEntry(int id, std::string_view value) const override;
  MissingChoice DescribeMissingOption(std::string_view label) const override;

  // The remembered values (what the settings file saves after the dialog closed with Print).
  DialogSettings& Settings() { return m_settings; }
  const DialogSettings& Settings() const { return m_settings; }
  // The values of the job, valid after the dialog closed with IDOK.
  PrintSettings GetPrintSettings() const;
  // The dialog works in millimetres.
  bool IsMetric() const { return m_bMetric; }
  // The layout the preview computed (rows and columns of copies, clipping).
  CPreviewButton* Preview() { return m_pPreview.get(); }
  // The window caption, set when the dialog opens (the template's until then).
  const std::string& Caption() const { return m_strCaption; }
  // The help file the last Help press looked for (empty when the model has none).
  const std::string& LastHelpPath() const { return m_strLastHelpPath; }

  // The handlers the view reaches through OnCommand, callable directly.
  void OnChannelChosen();
  void OnPortChosen();
  void OnModelChosen();
  void OnOptionComboChosen(int id);
  void OnOptionCheckClicked(int id);
  void OnScaleToFitClicked();
  void OnLandscapeClicked();
  void OnCustomSizeKillFocus();
  void OnHelp();
  // The Proof... button: the same checks as Print, then the proof of the job through Ui().
  void OnProof();
  // Re-reads the controls and refreshes the layout texts and the preview.
  void RefreshTexts();

 private:
  // The dialog's values as a job's settings, from what the controls hold now.
  PrintSettings ControlsToPrintSettings() const;
  // Every remembered value into the controls, and the controls back into the remembered values.
  void TransferToControls();
  void ReadControls();
  void TakeChannelLabels();
  void SelectPortInCombo(const std::string& port);
  void PlacePreview();
  // Loads the model's custom size texts into the remembered values and the edits.
  void LoadCustomSize();
  // The Print checks in order; false after one failed (its message was shown, the value fixed).
  bool ValidateRanges();
  // Reads the controls and runs every check Print runs (the model's custom size, then the
  // ranges); false when one failed and the dialog stays as corrected.
  bool AcceptValues();

  DialogHost& m_host;
  DialogSettings m_settings;
  bool m_bMetric = false;
  std::unique_ptr<CPreviewButton> m_pPreview;
  CBaseOutput* m_pChannel = nullptr;
  CBasePrinter* m_pModel = nullptr;
  long m_nScaleBeforeFit = 100;  // the scale typed before "Scale to Fit" was turned on
  long m_nFitPercent = 100;      // the fitted scale the edit shows while "Scale to Fit" is on
  std::string m_strCaption;
  std::string m_strLastHelpPath;
};

}  // namespace vantor
