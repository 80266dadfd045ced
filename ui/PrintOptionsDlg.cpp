/*
 * Runs the main print dialog by keeping four things in step: the controls, m_settings, the
 * selected model and channel, and the page preview. OnInitDialog loads the settings, fills the
 * lists and draws the first layout. After that each handler passes the user's change to the model
 * or channel, reads the edits back where they matter, places the preview if the sheet may have
 * changed, and ends in RefreshTexts. Print goes through AcceptValues, which keeps the dialog open
 * until the values are in range; GetPrintSettings then describes the job.
 */
#include "ui/PrintOptionsDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "framework/Numbers.h"
#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/BaseOutput.h"
#include "output/Spooler.h"
#include "platform/Platform.h"
#include "printers/BasePrinter.h"
#include "printers/PrinterContext.h"
#include "ui/DialogNumbers.h"
#include "ui/PreviewButton.h"

namespace vantor {

using namespace printdlg;

namespace {

constexpr const char* kMillimetres = "mm";

struct HelpEntry {
  const char* model;
  const char* file;
};

// HelpFileOf compares these names exactly, so an entry must be spelled just as the model list
// spells its model.
constexpr HelpEntry kHelpFiles[] = {
    {"Vantor Cordo", "ospCordo.html"},   {"Vantor Delma", "ospDelma.html"},
    {"Vantor Estra", "ospEstra.html"},   {"Vantor Fenno", "ospFenno.html"},
    {"Vantor Galio", "ospGalio.html"},   {"Vantor Iver", "ospIver.html"},
    {"Nevix(TM) solid inkjet Mura", "vantor.html"},
    {"Vantor Kelto", "vantorKelto.html"}, {"Vantor Jorra", "vantorJorra.html"},
    {"Vantor Lumo", "ospLumo.html"},
};

// A range message with the allowed values after it, so the user knows what to type.
void ShowRangeMessage(int stringId, const std::string& allowed) {
  ShowMessage(LoadString(stringId) + "\nAllowed values: " + allowed + ".");
}

std::string FormatPair(double width, double height) {
  return FormatFixed(width, 2) + " x " + FormatFixed(height, 2);
}

}  // namespace

// Tries the spooler channel first, but only if the system has a default printer to send to, then
// the file channel, then whatever is offered first. `port` is filled only when the spooler is
// returned and is empty in the other cases; with nothing offered the result is empty too.
std::string FirstRunChannel(const std::vector<std::string>& offered, std::string& port) {
  const auto isOffered = [&](const std::string& name) {
    return std::find(offered.begin(), offered.end(), name) != offered.end();
  };
  port.clear();
  const std::string spooler = LoadString(kStrSpoolerChannel);
  if (isOffered(spooler)) {
    port = DefaultSpoolerPrinter();
    if (!port.empty()) return spooler;
  }
  const std::string file = LoadString(kStrFileChannel);
  if (isOffered(file)) return file;
  return offered.empty() ? std::string() : offered.front();
}

std::string HelpFileOf(const std::string& modelName) {
  // A model without an entry gives an empty name, which OnHelp takes as nothing to show.
  for (const HelpEntry& e : kHelpFiles)
    if (modelName == e.model) return e.file;
  return {};
}

CPrintOptionsDlg::CPrintOptionsDlg(DialogHost& host)
    : Dialog(kTemplateId), m_host(host), m_strCaption(Template().caption) {}

CPrintOptionsDlg::~CPrintOptionsDlg() = default;

// --- Opening ------------------------------------------------------------------------------------

void CPrintOptionsDlg::OnInitDialog() {
  ControlSet& c = Controls();
  m_pPreview = std::make_unique<CPreviewButton>(m_host, *this);

  // Units from the system's measurement setting.
  m_bMetric = platform::IsMetricMeasure();
  // The units go to the host and the printer context before the settings are loaded and a model is
  // selected, so both steps run with the units already known.
  m_host.SetMetric(m_bMetric);
  CurrentPrinterContext().bMetric = m_bMetric;
  // Only the metric case writes the unit labels; otherwise the texts of the template stay.
  if (m_bMetric) {
    c.SetText(kMediaUnits, kMillimetres);
    c.SetText(kSeparationUnits, kMillimetres);
  }
  if (const ExportRecord* record = m_host.Record()) CurrentPrinterContext().nImageMode = record->imageMode;

  m_host.LoadSettings(*this, m_settings);

  // Models: the stored one, else the default, else the first.
  std::vector<std::string> models;
  m_host.GetModelNames(models);
  c.ResetContent(kModel);
  for (const std::string& name : models) c.AddString(kModel, name);
  // Reached only when loading the settings left no current model. The default name counts only if
  // it is in the list just filled, because the combo can select nothing else.
  if (!m_host.CurrentModel() && !models.empty()) {
    std::string name = LoadString(m_host.GetDefaultModelNameId());
    if (name.empty() || std::find(models.begin(), models.end(), name) == models.end()) name = models.front();
    m_settings.modelName = name;
    m_host.SelectModel(*this, name);
  }
  m_pModel = m_host.CurrentModel();

  // Channels: the stored one while it is offered, else the first offered.
  std::vector<std::string> channels;
  const int registered = m_host.GetChannelNames(channels);
  c.ResetContent(kChannel);
  // The combo must hold its entries before TransferToControls runs, since that selects the channel
  // by searching for its name.
  for (const std::string& name : channels) c.AddString(kChannel, name);
  const bool storedOffered =
      std::find(channels.begin(), channels.end(), m_settings.channelName) != channels.end();
  if (!channels.empty() && !m_host.CurrentChannel()) {
    // A first run: a channel that works without any set-up (see FirstRunChannel).
    std::string port;
    m_settings.channelName = FirstRunChannel(channels, port);
    // The port is set on the channel now, because GetSelectedPort below asks the channel for it
    // and stores the answer in m_settings.
    if (CBaseOutput* channel = m_host.SelectChannel(m_settings.channelName); channel && !port.empty())
      channel->SetPort(port.c_str());
  } else if (!channels.empty() && static_cast<int>(channels.size()) < registered && !storedOffered) {
    // A channel is already current here, but fewer are offered than are registered and the stored
    // one is not among them. With 4 registered, 3 offered and the missing one stored, the first of
    // the 3 is taken.
    m_settings.channelName = channels.front();
    m_host.SelectChannel(m_settings.channelName);
  }
  m_pChannel = m_host.CurrentChannel();

  // The channel's port, labels and the caption.
  if (m_pChannel) m_pChannel->GetSelectedPort(m_settings.port);
  TakeChannelLabels();
  m_strCaption = LoadString(kStrCaption);
  // The ports are listed before TransferToControls, whose SelectPortInCombo finds only entries
  // that are already in the combo.
  m_host.FillPorts(c, kPort, m_settings.port);
  TransferToControls();

  // The custom size, the preview and the texts.
  LoadCustomSize();
  // If the dialog opens with "Scale to Fit" on, the edit soon shows the fitted scale; this keeps
  // the stored one, so that turning fit off brings it back.
  m_nScaleBeforeFit = m_settings.scalePercent;
  // Placement reads the landscape check box, which TransferToControls has just set, and must come
  // before RefreshTexts, since the layout is drawn in the placed rectangle.
  PlacePreview();
  RefreshTexts();
  c.Show(kStatusPicture, true);
  SelectPortInCombo(m_settings.port);
  if (m_pModel && !m_settings.customWidth.empty() && !m_settings.customHeight.empty())
    m_pModel->SetCustomMediaSize(m_settings.customWidth, m_settings.customHeight);
}

// Shows the current channel's port label and button text. Without a channel the port label becomes
// empty, while an empty action text leaves the Print button as it is.
void CPrintOptionsDlg::TakeChannelLabels() {
  std::string label, action;
  if (m_pChannel) {
    m_pChannel->GetPortLabel(label);
    m_pChannel->GetActionLabel(action);
  }
  m_settings.portLabel = label;
  Controls().SetText(kPortLabel, label);
  if (!action.empty()) Controls().SetText(IDOK, action);
}

// A port that is not in the list leaves the combo's selection unchanged.
void CPrintOptionsDlg::SelectPortInCombo(const std::string& port) {
  ControlSet& c = Controls();
  const int index = c.FindStringExact(kPort, -1, port);
  if (index != ControlSet::kError) c.SetCurSel(kPort, index);
}

// Writes m_settings into the controls, the reverse of ReadControls. The combos have to be filled
// beforehand; a name they do not contain selects nothing.
void CPrintOptionsDlg::TransferToControls() {
  ControlSet& c = Controls();
  c.SetCheck(kCenter, m_settings.centerImages ? 1 : 0);
  c.SetCheck(kReplicate, m_settings.replicate ? 1 : 0);
  c.SetCheck(kScaleToFit, m_settings.scaleToFit ? 1 : 0);
  c.SetCheck(kShowPreview, m_settings.showPreview ? 1 : 0);
  c.SetCheck(kLandscape, m_settings.landscape ? 1 : 0);
  c.SetText(kCopies, std::to_string(m_settings.copies));
  c.SetText(kScale, std::to_string(m_settings.scalePercent));
  c.SetText(kSeparation, FormatDecimal(m_settings.separation));
  c.SetText(kCustomWidth, m_settings.customWidth);
  c.SetText(kCustomHeight, m_settings.customHeight);
  c.SetText(kPortLabel, m_settings.portLabel);
  if (int i = c.FindStringExact(kChannel, -1, m_settings.channelName); i != ControlSet::kError) c.SetCurSel(kChannel, i);
  if (int i = c.FindStringExact(kModel, -1, m_settings.modelName); i != ControlSet::kError) c.SetCurSel(kModel, i);
  SelectPortInCombo(m_settings.port);
}

// Takes the controls into m_settings. Numbers that cannot be parsed or are out of range leave the
// previous setting in place, so m_settings keeps the last accepted number while the edit still
// shows what was typed.
void CPrintOptionsDlg::ReadControls() {
  const ControlSet& c = Controls();
  m_settings.centerImages = c.GetCheck(kCenter) ? 1 : 0;
  m_settings.replicate = c.GetCheck(kReplicate) ? 1 : 0;
  m_settings.scaleToFit = c.GetCheck(kScaleToFit) ? 1 : 0;
  m_settings.showPreview = c.GetCheck(kShowPreview) ? 1 : 0;
  m_settings.landscape = c.GetCheck(kLandscape) ? 1 : 0;
  m_settings.customWidth = c.GetText(kCustomWidth);
  m_settings.customHeight = c.GetText(kCustomHeight);
  // A combo with no text must not erase the stored name.
  if (const std::string channel = c.GetText(kChannel); !channel.empty()) m_settings.channelName = channel;
  if (const std::string model = c.GetText(kModel); !model.empty()) m_settings.modelName = model;
  m_settings.port = c.GetText(kPort);
  // Numbers that are in range are taken now; the rest is settled by the checks on Print.
  if (auto copies = ParseWholeNumber(c.GetText(kCopies)); copies && *copies >= kMinCopies && *copies <= kMaxCopies)
    m_settings.copies = static_cast<int>(*copies);
  // While "Scale to Fit" is on the scale edit shows the fitted scale, not the user's: the user's
  // own scale stays remembered and returns when fit is turned off.
  if (auto scale = ParseWholeNumber(c.GetText(kScale));
      !m_settings.scaleToFit && scale && *scale >= kMinScalePercent && *scale <= kMaxScalePercent)
    m_settings.scalePercent = static_cast<uint16_t>(*scale);
  // The separation is held in the unit the dialog shows, so the limit is the one for that unit.
  const double maxSeparation = m_bMetric ? kMaxSeparationMillimetres : kMaxSeparationInches;
  if (auto separation = ParseDecimal(c.GetText(kSeparation)); separation && *separation >= 0 && *separation <= maxSeparation)
    m_settings.separation = *separation;
}

// --- Layout texts -----------------------------------------------------------------------------------

PrintSettings CPrintOptionsDlg::ControlsToPrintSettings() const {
  // Reads the controls without touching m_settings, which only fills in for edits that hold no
  // usable number.
  const ControlSet& c = Controls();
  PrintSettings s;
  s.bCenter = c.GetCheck(kCenter) ? 1 : 0;
  s.bReplicate = c.GetCheck(kReplicate) ? 1 : 0;
  s.bScaleToFit = c.GetCheck(kScaleToFit) ? 1 : 0;
  s.bShowPreview = c.GetCheck(kShowPreview) ? 1 : 0;
  s.bLandscape = c.GetCheck(kLandscape) ? 1 : 0;
  // What the edits hold, even out of range: the layout shows what Print would be asked for.
  const auto scale = ParseWholeNumber(c.GetText(kScale));
  // Percent to factor: "250" gives 2.5 and "0" is raised to 1 percent, or 0.01, so the layout
  // never works with a scale of zero.
  s.dScale = (scale ? static_cast<double>(std::clamp(*scale, 1L, 100000L)) : m_settings.scalePercent) / 100.0;
  const auto separation = ParseDecimal(c.GetText(kSeparation));
  s.dSeparation = separation && *separation >= 0 ? *separation : m_settings.separation;
  const auto copies = ParseWholeNumber(c.GetText(kCopies));
  // The upper bound of 1000 also keeps the value inside int16_t.
  s.nCopies = static_cast<int16_t>(copies ? std::clamp(*copies, 1L, 1000L) : m_settings.copies);
  return s;
}

// Recomputes the layout from the controls and writes the results back: the fitted scale, the
// clipping warning and the size texts. It does not place the preview, so a handler that changes
// the medium, the model or the orientation has to call PlacePreview first.
void CPrintOptionsDlg::RefreshTexts() {
  ControlSet& c = Controls();
  const PrintSettings s = ControlsToPrintSettings();
  // Under "Scale to Fit" the edit only displays a computed value, so it takes no input.
  c.Enable(kScale, !s.bScaleToFit);
  if (!m_pPreview) return;
  m_pPreview->Recompute(m_pModel, s, m_bMetric);

  if (s.bScaleToFit) {
    // The cast cuts off the fraction: a fit scale of 0.837 becomes 83, not 84, so the copy does
    // not outgrow the page through rounding. The clamp keeps the shown percentage inside the range
    // ValidateRanges accepts.
    const long percent = std::clamp(static_cast<long>(m_pPreview->FitScale() * 100.0),
                                    static_cast<long>(kMinScalePercent), static_cast<long>(kMaxScalePercent));
    // Remembered apart from m_settings.scalePercent, because GetPrintSettings needs the fitted
    // value while the user's own scale has to survive.
    m_nFitPercent = percent;
    c.SetText(kScale, std::to_string(percent));
  }

  const bool clipping = m_pPreview->IsClipping();
  c.Show(kClippingWarning, clipping);
  c.Show(kClippingPicture, clipping);

  const int rows = m_pPreview->Rows(), columns = m_pPreview->Columns();
  m_settings.numberText = std::to_string(rows * columns);
  // Columns come first: 3 across and 2 down read "3 x 2", with 6 as the number of images.
  m_settings.layoutText = std::to_string(columns) + " x " + std::to_string(rows);
  m_settings.mediaSizeText.clear();
  if (m_pModel) m_pModel->GetMediaSizeText(m_settings.mediaSizeText, s.bLandscape != 0);

  m_settings.imageSizeText = "0.00 x 0.00";
  if (m_pModel) {
    const CSize device = m_pModel->GetResolution();
    const CSize image = m_pPreview->ImageSize();
    if (device.cx > 0 && device.cy > 0) {
      const double unit = m_bMetric ? 25.4 : 1.0;
      // Device pixels over the resolution give inches: 600 pixels at 300 per inch show as 2.00, or
      // as 50.80 in millimetres.
      m_settings.imageSizeText = FormatPair(double(image.cx) / device.cx * unit, double(image.cy) / device.cy * unit);
    }
    // The same condition makes CPreviewButton::Place leave an empty rectangle, so question marks
    // replace the layout, the count and the image size. The media size text stays.
    if (m_pModel->m_strChoice[0] == LoadString(kStrCustom) && m_pModel->HidesPreviewForCustomSize()) {
      m_settings.layoutText = "? x ?";
      m_settings.numberText = "?";
      m_settings.imageSizeText = "? x ?";
    }
  }
  c.SetText(kNumberOfImages, m_settings.numberText);
  c.SetText(kLayout, m_settings.layoutText);
  c.SetText(kMediaSize, m_settings.mediaSizeText);
  c.SetText(kImageSize, m_settings.imageSizeText);
}

// The orientation is taken from the check box, not from m_settings, so it is right even before
// ReadControls has run.
void CPrintOptionsDlg::PlacePreview() {
  if (m_pPreview) m_pPreview->Place(m_pModel, Controls().GetCheck(kLandscape) != 0);
}

// Replaces the custom size in m_settings and in both edits with the one the model has stored. Text
// typed but not yet kept is lost, so call it only where that is intended, as on a change of model.
void CPrintOptionsDlg::LoadCustomSize() {
  if (!m_pModel) return;
  m_pModel->LoadCustomMediaSize(m_settings.customWidth, m_settings.customHeight);
  Controls().SetText(kCustomWidth, m_settings.customWidth);
  Controls().SetText(kCustomHeight, m_settings.customHeight);
}

// --- Handlers ---------------------------------------------------------------------------------------

void CPrintOptionsDlg::OnCommand(int id, Notify code) {
  // Notifications are sorted by kind first. Selection changes and focus losses end here whether or
  // not the id is handled; only clicks on other ids reach Dialog::OnCommand.
  if (code == Notify::SelChange) {
    if (id == kChannel) OnChannelChosen();
    else if (id == kPort) OnPortChosen();
    else if (id == kModel) OnModelChosen();
    else if (id >= kFirstComboId && id <= kLastComboId) OnOptionComboChosen(id);
    return;
  }
  if (code == Notify::KillFocus) {
    // These edits act when the focus leaves them, not on each key. The number of copies is absent
    // because the layout does not depend on it; the next ReadControls picks it up.
    if (id == kScale || id == kSeparation) {
      ReadControls();
      RefreshTexts();
    } else if (id == kCustomWidth || id == kCustomHeight) {
      OnCustomSizeKillFocus();
    }
    return;
  }
  if (code != Notify::Clicked) return;
  if (id >= kFirstCheckId && id <= kLastCheckId) OnOptionCheckClicked(id);
  else if (id == kScaleToFit) OnScaleToFitClicked();
  else if (id == kCenter || id == kReplicate || id == kShowPreview) {
    ReadControls();
    RefreshTexts();
  } else if (id == kLandscape) OnLandscapeClicked();
  else if (id == kHelp) OnHelp();
  else if (id == IDPROOF) OnProof();
  else Dialog::OnCommand(id, code);
}

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The entries of combo `id` a user can choose, comma separated (the printer list's separator
// and its "Add/Edit Printers" entry are commands, not choices).
std::string ChoiceList(const ControlSet& c, int id) {
  const std::string edit = LoadString(kStrAddEditPrinters);
  std::string out;
  for (int i = 0; i < c.GetCount(id); ++i) {
    std::string entry = c.GetLBText(id, i);
    while (!entry.empty() && entry.back() == ' ') entry.pop_back();
    // rfind with position 0 tests only the start of the entry, so a name with dashes further in is
    // still listed.
    if (entry.empty() || entry == edit || entry.rfind("---", 0) == 0) continue;
    out += (out.empty() ? "" : ", ") + entry;
  }
  return out.empty() ? "none" : out;
}

}  // namespace

// Builds the message for a value that is not in combo `id`, naming the values that are. An id that
// belongs to none of the handled combos gives an empty result.
Dialog::MissingChoice CPrintOptionsDlg::DescribeMissingEntry(int id, std::string_view value) const {
  using namespace printdlg;
  const ControlSet& c = Controls();
  if (id == kModel) return {"unknown printer model " + Quoted(value) + "; the models are: " + ChoiceList(c, kModel)};
  if (id == kChannel)
    return {"unknown output channel " + Quoted(value) + "; the channels are: " + ChoiceList(c, kChannel)};
  if (id == kPort) {
    const std::string channel = c.GetText(kChannel);
    if (channel == LoadString(kStrSpoolerChannel)) {
      // Without a scheduler there are no queues to name: say what is wrong, not that the list is empty.
      if (!IsSpoolerRunning())
        return {"the print system is not running: the printer " + Quoted(value) +
                    " cannot be reached; start the CUPS scheduler (cupsd), or print to a PostScript file",
                false};
      return {"no printer queue is named " + Quoted(value) + "; the queues are: " + ChoiceList(c, kPort)};
    }
    return {"unknown port " + Quoted(value) + " for " + channel + "; the ports are: " + ChoiceList(c, kPort)};
  }
  if (id >= kFirstComboId && id <= kLastComboId) {
    // Labels and combos are numbered in parallel: the combo at kFirstComboId + 2 has its label at
    // kFirstLabelId + 2. The trailing colon and spaces are then removed for the sentence.
    std::string label = c.GetText(kFirstLabelId + (id - kFirstComboId));
    while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
    return {Quoted(value) + " is not a value of " + Quoted(label) + ": " + ChoiceList(c, id)};
  }
  return {};
}

Dialog::MissingChoice CPrintOptionsDlg::DescribeMissingOption(std::string_view label) const {
  const std::string model = Controls().GetText(printdlg::kModel);
  return {Quoted(label) + " is not an option of " + model + "; see vantorprint list options " + Quoted(model)};
}

void CPrintOptionsDlg::OnChannelChosen() {
  const std::string name = Controls().GetText(kChannel);
  if (name.empty()) return;
  m_settings.channelName = name;
  m_pChannel = m_host.SelectChannel(name);
  // The ports are filled in after the channel has been switched and before one is selected, since
  // the selection searches the combo's entries.
  m_host.FillPorts(Controls(), kPort, m_settings.port);
  TakeChannelLabels();
  SelectPortInCombo(m_settings.port);
}

void CPrintOptionsDlg::OnPortChosen() {
  ControlSet& c = Controls();
  // Copied before FillPorts runs, because the combo's text cannot be relied on once its list has
  // been filled again.
  const std::string chosen = c.GetText(kPort);
  if (m_pChannel) m_pChannel->SetPort(chosen.c_str());
  m_host.FillPorts(c, kPort, m_settings.port);
  if (chosen == LoadString(kStrAddEditPrinters)) {
    // The channel has shown its printer list instead: the first entry is selected, and the
    // channel is told so that it prints where the combo shows.
    if (c.GetCount(kPort) > 0) {
      c.SetCurSel(kPort, 0);
      m_settings.port = c.GetLBText(kPort, 0);
      if (m_pChannel) m_pChannel->SetPort(m_settings.port.c_str());
    }
  } else {
    // Filling the list again may drop the selection, so the chosen port is selected once more.
    SelectPortInCombo(chosen);
    m_settings.port = chosen;
  }
}

void CPrintOptionsDlg::OnModelChosen() {
  const std::string name = Controls().GetText(kModel);
  if (name.empty()) return;
  // The model being left returns to its defaults when it is shown again.
  if (m_pModel && name != m_settings.modelName) m_pModel->m_bResetPending = true;
  // Stored only after the comparison above, which needs the old name to tell a real change from
  // the same model being chosen again.
  m_settings.modelName = name;
  m_pModel = m_host.SelectModel(*this, name);
  // The order matters: the new model supplies its custom size, the preview is placed for the
  // model's paper, and then the layout is computed in that rectangle.
  LoadCustomSize();
  PlacePreview();
  RefreshTexts();
}

void CPrintOptionsDlg::OnOptionComboChosen(int id) {
  if (!m_pModel) return;
  ControlSet& c = Controls();
  // The model takes the new value first, because the steps below ask it for the medium and the
  // paper size that follow from the choice.
  m_pModel->SetComboValue(id, &c.Get(id), c.GetText(id));
  // The stored custom size fills the edits only while they are empty: what the user typed in
  // this dialog stays what the edits, the preview and the job use.
  ReadControls();
  if (m_settings.customWidth.empty() && m_settings.customHeight.empty()) LoadCustomSize();
  // The size in the edits is handed over after the combo's value, so that a custom medium is
  // placed and drawn with that size.
  m_pModel->SetCustomMediaSize(m_settings.customWidth, m_settings.customHeight);
  PlacePreview();
  RefreshTexts();
}

// The model takes the check box and the layout is computed again; the preview keeps its rectangle,
// as no placement is done here.
void CPrintOptionsDlg::OnOptionCheckClicked(int id) {
  if (!m_pModel) return;
  ControlSet& c = Controls();
  m_pModel->SetCheckValue(id, &c.Get(id), c.GetCheck(id));
  RefreshTexts();
}

// Exchanges the user's scale and the fitted one in the same edit. With 150 typed, turning fit on
// remembers 150 and RefreshTexts then shows, say, 83; turning it off puts 150 back.
void CPrintOptionsDlg::OnScaleToFitClicked() {
  ControlSet& c = Controls();
  if (c.GetCheck(kScaleToFit)) {
    const auto typed = ParseWholeNumber(c.GetText(kScale));
    // Text that is no number or out of range is not remembered; the last accepted scale is used
    // instead.
    m_nScaleBeforeFit = typed && *typed >= kMinScalePercent && *typed <= kMaxScalePercent ? *typed
                                                                                          : m_settings.scalePercent;
    m_settings.scalePercent = static_cast<uint16_t>(m_nScaleBeforeFit);
  } else {
    // Must come before ReadControls: with fit off that takes the edit's text as the user's scale
    // and would otherwise store the fitted percentage.
    c.SetText(kScale, std::to_string(m_nScaleBeforeFit));
  }
  ReadControls();
  RefreshTexts();
}

void CPrintOptionsDlg::OnLandscapeClicked() {
  ReadControls();
  // Landscape swaps the sheet's sides, so the rectangle has to be found again before the layout is
  // computed.
  PlacePreview();
  RefreshTexts();
}

void CPrintOptionsDlg::OnCustomSizeKillFocus() {
  ReadControls();
  // The model needs the new size before PlacePreview asks it for the paper size.
  if (m_pModel) m_pModel->SetCustomMediaSize(m_settings.customWidth, m_settings.customHeight);
  PlacePreview();
  RefreshTexts();
}

void CPrintOptionsDlg::OnHelp() {
  // The help files are not installed with every copy: a missing one opens nothing.
  const std::string file = m_pModel ? HelpFileOf(m_settings.modelName) : std::string();
  // Emptied when there is no model or no known file, so the path never belongs to an earlier call.
  m_strLastHelpPath = file.empty() ? std::string() : platform::JoinPath(platform::ModuleDir(), file);
  if (!m_strLastHelpPath.empty()) Ui().ShowHelp(m_strLastHelpPath);
}

// --- Print and Cancel ---------------------------------------------------------------------------------
// The help viewer is a program of its own here, so there is no help window to close.

bool CPrintOptionsDlg::ValidateRanges() {
  // Checks copies, scale and separation in that order and stops at the first bad one, so a Print
  // shows one range message at most. The edit gets a corrected value and false is returned; the
  // user sees the correction and has to press Print again.
  ControlSet& c = Controls();
  // Text that is not a number counts as out of range and is replaced by the default.
  const auto copies = ParseWholeNumber(c.GetText(kCopies));
  if (!copies || *copies < kMinCopies || *copies > kMaxCopies) {
    ShowRangeMessage(kStrCopiesRange, std::to_string(kMinCopies) + " to " + std::to_string(kMaxCopies));
    // 0 copies become the minimum, a number above the range becomes the maximum, and text becomes
    // the minimum.
    const long fixed = copies ? std::clamp(*copies, long{kMinCopies}, long{kMaxCopies}) : long{kMinCopies};
    c.SetText(kCopies, std::to_string(fixed));
    return false;
  }
  const auto scale = ParseWholeNumber(c.GetText(kScale));
  if (!scale || *scale < kMinScalePercent || *scale > kMaxScalePercent) {
    ShowRangeMessage(kStrScaleRange,
                     std::to_string(kMinScalePercent) + " to " + std::to_string(kMaxScalePercent) + " %");
    // A number is moved to the nearer limit; text becomes 100 percent, the image's own size.
    const long fixed = scale ? std::clamp(*scale, long{kMinScalePercent}, long{kMaxScalePercent}) : 100L;
    c.SetText(kScale, std::to_string(fixed));
    return false;
  }
  const double maxSeparation = m_bMetric ? kMaxSeparationMillimetres : kMaxSeparationInches;
  const auto separation = ParseDecimal(c.GetText(kSeparation));
  if (!separation || *separation < 0 || *separation > maxSeparation) {
    // The limit is printed in the unit the dialog uses, matching the label beside the edit.
    ShowRangeMessage(kStrSeparationRange, "0 to " + FormatDecimal(maxSeparation) + (m_bMetric ? " mm" : " inches"));
    const double fixed = separation ? std::clamp(*separation, 0.0, maxSeparation) : 0.0;
    c.SetText(kSeparation, FormatDecimal(fixed));
    return false;
  }
  return true;
}

// Settles everything typed before the job may start. False means something was corrected and the
// dialog has to stay open; on both outcomes m_settings, the edits and the preview agree again.
bool CPrintOptionsDlg::AcceptValues() {
  ReadControls();
  if (m_pModel) {
    // Lives to the end of this block, so it covers the model's check of the custom size but not
    // the range checks that follow.
    PrintValidationScope validating;
    if (!m_pModel->SetCustomMediaSize(m_settings.customWidth, m_settings.customHeight)) {
      // The model clamped the size, said so and put the corrected texts into the edits: the
      // edits, the preview and the next Print all take the corrected size.
      ReadControls();
      PlacePreview();
      RefreshTexts();
      return false;
    }
  }
  if (!ValidateRanges()) {
    // ValidateRanges has changed an edit, so m_settings and the layout are brought up to that
    // text.
    ReadControls();
    RefreshTexts();
    return false;
  }
  ReadControls();
  // Also renews the row and column counts and the fitted percentage, which GetPrintSettings reads
  // afterwards.
  RefreshTexts();
  return true;
}

void CPrintOptionsDlg::OnOK() {
  if (!AcceptValues()) return;
  // Hands over the accepted size once more, now outside the validation scope of AcceptValues.
  if (m_pModel) m_pModel->SetCustomMediaSize(m_settings.customWidth, m_settings.customHeight);
  EndDialog(IDOK);
}

void CPrintOptionsDlg::OnCancel() { EndDialog(IDCANCEL); }

// Describes the job from m_settings, unlike ControlsToPrintSettings, which reads the edits as they
// stand. It therefore carries only accepted numbers, and its rows and columns are those of the
// preview's last computation.
PrintSettings CPrintOptionsDlg::GetPrintSettings() const {
  PrintSettings s;
  s.bCenter = static_cast<int16_t>(m_settings.centerImages);
  s.bReplicate = static_cast<int16_t>(m_settings.replicate);
  s.bScaleToFit = static_cast<int16_t>(m_settings.scaleToFit);
  s.bShowPreview = static_cast<int16_t>(m_settings.showPreview);
  // A fitted job prints at the fitted scale; the remembered scale stays the user's own.
  s.dScale = (m_settings.scaleToFit ? m_nFitPercent : m_settings.scalePercent) / 100.0;
  s.dSeparation = m_settings.separation;
  s.bLandscape = static_cast<int16_t>(m_settings.landscape != 0);
  s.nCopies = static_cast<int16_t>(m_settings.copies);
  // Without a preview, before OnInitDialog has run, the rows and columns keep the defaults of
  // PrintSettings.
  if (m_pPreview) {
    s.nRows = static_cast<int16_t>(m_pPreview->Rows());
    s.nColumns = static_cast<int16_t>(m_pPreview->Columns());
  }
  return s;
}

}  // namespace vantor
