// A small application for the main print dialog's tests: a registry of two models (the Lumo and
// a one-sheet test printer), a file channel and a network-like channel whose port list ends in
// "Add/Edit Printers", an image described by an export record whose rows come from a callback,
// and the scripted view installed for messages.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "framework/Resources.h"
#include "framework/ScriptedUi.h"
#include "output/FileOutput.h"
#include "hostapi/ExportRecord.h"
#include "printers/BasePrinter.h"
#include "printers/PrinterContext.h"
#include "printers/models/LumoModel.h"
#include "ui/DialogHost.h"
#include "ui/PreviewButton.h"
#include "ui/PrintOptionsDlg.h"

namespace vantor::test {

constexpr const char* kTestModelName = "Vantor Test";
constexpr const char* kLumoName = "Vantor Lumo";
constexpr const char* kFileChannelName = "PostScript File";
constexpr const char* kNetworkChannelName = "Network";

// A Letter sheet (and a custom one) at 600 dpi with a quarter-inch margin: the imageable area is 4800 x 6300
// device pixels (8 x 10.5 inches), the sheet 612 x 792 points.
inline const MediaSize kTestMedia[] = {
    {86, 612, 792, -18, 774, -18, 594, 576, 756, 18, 774, 18, 594, "8.5", "11"},
    // A custom sheet, whose size the test printer cannot preview.
    {kStrCustom, 612, 792, -18, 774, -18, 594, 576, 756, 18, 774, 18, 594, "8.5", "11"},
};

class TestPrinter : public CBasePrinter {
 public:
  explicit TestPrinter(Dialog* dialog) : CBasePrinter(dialog) { SetDefaults(); }
  void SetDefaults() override { m_strChoice[0] = LoadString(86); }
  short GetMediaCount() override { return 2; }
  const MediaSize* GetMedia(short index) override { return index >= 0 && index < 2 ? &kTestMedia[index] : nullptr; }
  bool HidesPreviewForCustomSize() override { return true; }
  void SetComboValue(int id, ControlState* control, const std::string& text) override {
    CBasePrinter::SetComboValue(id, control, text);
    UpdateControls();
  }
  std::string GetDisplayName() override { return kTestModelName; }
  void InitDialogOptions() override {
    if (m_rows.empty()) AddMediaSizeRow(0);
    ApplyPendingReset();
    ShowRowsStep();
    m_nXRes = m_nYRes = 600;
    m_nRefMedia = 0;
  }
};

// Network printers by name, then the separator and the entry that opens the printer list
// (which changes nothing here, as when the user closes that list unchanged).
class NetworkLikeOutput : public CBaseOutput {
 public:
  void GetOutputName(std::string& out) override { out = kNetworkChannelName; }
  void GetPortLabel(std::string& out) override { out = "Printer Name:"; }
  void GetActionLabel(std::string& out) override { out = "Print"; }
  void GetPorts(std::vector<std::string>& out) override {
    out = {"Office", "Lab", "---------------", LoadString(kStrAddEditPrinters)};
  }
  int SetPort(const char* port) override {
    const std::string p = port ? port : "";
    if (p == LoadString(kStrAddEditPrinters) || p == "---------------") return 0;
    return CBaseOutput::SetPort(port);
  }
};

// The host image: rows of one colour, and how often the dialog asked for one.
struct TestImage {
  ExportRecord record{};
  std::vector<uint8_t> row;
  uint8_t sample = 200;  // every sample of every row
  int requests = 0;
  int16_t failWith = 0;  // advanceState's answer when non-zero
};

inline TestImage*& ActiveImage() {
  static TestImage* image = nullptr;
  return image;
}

inline int16_t VNTR_CALL TestAdvanceState() {
  TestImage* image = ActiveImage();
  ++image->requests;
  if (image->failWith) return image->failWith;
  const int planes = image->record.hiPlane - image->record.loPlane + 1;
  image->row.assign(static_cast<size_t>(image->record.imageSize.h) * planes * 2 + 8, image->sample);
  image->record.data = image->row.data();
  image->record.rowBytes = static_cast<int32_t>(image->row.size());
  return 0;
}

inline int16_t VNTR_CALL TestDisplayPixels(const VPixelMap*, const VRect16*, int32_t, int32_t, void*) { return 0; }

class TestDialogHost : public DialogHost {
 public:
  TestDialogHost() {
    models_.push_back({kLumoName, std::make_unique<CVantorLumo>(nullptr)});
    models_.push_back({kTestModelName, std::make_unique<TestPrinter>(nullptr)});
    channels_.push_back({kFileChannelName, std::make_unique<CFileOutput>()});
    channels_.push_back({kNetworkChannelName, std::make_unique<NetworkLikeOutput>()});
    SetImage(kModeRGB, 300, 150, 100);
    image_.record.advanceState = &TestAdvanceState;
    image_.record.displayPixels = &TestDisplayPixels;
    ActiveImage() = &image_;
  }
  ~TestDialogHost() override { ActiveImage() = nullptr; }

  // The dialog the models talk to (they are made before it, as the registry makes them).
  void Attach(Dialog& dialog) {
    for (auto& m : models_) m.object->m_pDialog = &dialog;
  }
  void SetImage(int16_t mode, int width, int height, int ppi) {
    image_.record.imageMode = mode;
    image_.record.imageSize.h = static_cast<int16_t>(width);
    image_.record.imageSize.v = static_cast<int16_t>(height);
    image_.record.imageHRes = image_.record.imageVRes = ppi << 16;
  }
  TestImage& Image() { return image_; }
  // Offers one more model (made without a dialog, as the registry makes them).
  void AddModel(std::string name, std::unique_ptr<CBasePrinter> model) {
    models_.push_back({std::move(name), std::move(model)});
  }
  // What LoadSettings restores (nothing unless set).
  std::unique_ptr<DialogSettings> stored;
  int16_t result = 0;

  void GetModelNames(std::vector<std::string>& list) override {
    list.clear();
    for (auto& m : models_) list.push_back(m.name);
  }
  int GetChannelNames(std::vector<std::string>& list) override {
    list.clear();
    for (auto& c : channels_) list.push_back(c.name);
    return static_cast<int>(channels_.size());
  }
  CBaseOutput* SelectChannel(const std::string& name) override {
    for (auto& c : channels_)
      if (c.name == name) channel_ = c.object.get();
    return channel_;
  }
  CBasePrinter* SelectModel(Dialog& dialog, const std::string& name) override {
    for (auto& m : models_) {
      if (m.name != name || m.object.get() == model_) continue;
      model_ = m.object.get();
      for (int id = kFirstComboId; id <= kLastComboId; ++id) dialog.Controls().Show(id, false);
      for (int id = kFirstCheckId; id <= kLastCheckId; ++id) dialog.Controls().Show(id, false);
      for (int id = kFirstLabelId; id <= kLastLabelId; ++id) dialog.Controls().Show(id, false);
      model_->InitDialogOptions();
    }
    return model_;
  }
  void FillPorts(ControlSet& controls, int comboId, std::string& port) override {
    std::vector<std::string> ports;
    if (channel_) channel_->GetPorts(ports);
    controls.ResetContent(comboId);
    for (const std::string& p : ports) controls.AddString(comboId, p);
    port.clear();
    if (!channel_) return;
    channel_->GetSelectedPort(port);
    if (port.empty() && !ports.empty()) port = ports.front();
    channel_->SetPort(port.c_str());
  }
  void GetPortsOf(const std::string& name, std::vector<std::string>& list) override {
    list.clear();
    for (auto& c : channels_)
      if (c.name == name) c.object->GetPorts(list);
  }
  int GetDefaultModelNameId() const override { return 192; }
  CBaseOutput* CurrentChannel() const override { return channel_; }
  CBasePrinter* CurrentModel() const override { return model_; }
  void LoadSettings(Dialog& dialog, DialogSettings& settings) override {
    if (!stored) return;
    settings = *stored;
    settings.showPreview = 0;
    SelectChannel(settings.channelName);
    SelectModel(dialog, settings.modelName);
  }
  void SetMetric(bool metric) override { metric_ = metric; }
  bool IsMetric() const override { return metric_; }
  ExportRecord* Record() const override { return &image_.record; }
  void SetResult(int16_t r) override { result = r; }

  CBaseOutput* Channel(const std::string& name) {
    for (auto& c : channels_)
      if (c.name == name) return c.object.get();
    return nullptr;
  }

 private:
  template <class T>
  struct Entry {
    std::string name;
    std::unique_ptr<T> object;
  };
  std::vector<Entry<CBasePrinter>> models_;
  std::vector<Entry<CBaseOutput>> channels_;
  CBaseOutput* channel_ = nullptr;
  CBasePrinter* model_ = nullptr;
  bool metric_ = false;
  mutable TestImage image_;
};

// The scripted view for the test's lifetime, in US units unless the test says otherwise.
class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto ui = std::make_unique<ScriptedUi>();
    ui->SetEcho(false);
    ui_ = ui.get();
    previous_ = SetUi(std::move(ui));
    UseMeasure("us");
  }
  void TearDown() override {
    SetUi(std::move(previous_));
    unsetenv("VANTORPRINT_MEASURE");
    CurrentPrinterContext() = PrinterContext{};
  }
  static void UseMeasure(const char* measure) { setenv("VANTORPRINT_MEASURE", measure, 1); }

  // Opens the dialog as a modal run does, with `model` chosen.
  CPrintOptionsDlg& Open(const std::string& model = kTestModelName) {
    dialog_ = std::make_unique<CPrintOptionsDlg>(host_);
    host_.Attach(*dialog_);
    dialog_->OnInitDialog();
    if (!model.empty()) Select(printdlg::kModel, model);
    return *dialog_;
  }
  // What a user's choice in a combo does.
  void Select(int id, const std::string& text) {
    ControlSet& c = dialog_->Controls();
    const int index = c.FindStringExact(id, -1, text);
    ASSERT_NE(index, ControlSet::kError) << text;
    c.SetCurSel(id, index);
    dialog_->OnCommand(id, Notify::SelChange);
  }
  // Typing into an edit and leaving it.
  void Type(int id, const std::string& text) {
    dialog_->Controls().SetText(id, text);
    dialog_->OnCommand(id, Notify::EditChange);
    dialog_->OnCommand(id, Notify::KillFocus);
  }
  void Click(int id, int state) {
    dialog_->Controls().SetCheck(id, state);
    dialog_->OnCommand(id, Notify::Clicked);
  }
  std::string Text(int id) const { return dialog_->Controls().GetText(id); }
  bool Visible(int id) const { return dialog_->Controls().IsVisible(id); }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const ScriptedMessage& m : ui_->Messages()) texts.push_back(m.text);
    return texts;
  }

  TestDialogHost host_;
  ScriptedUi* ui_ = nullptr;
  std::unique_ptr<UiServices> previous_;
  std::unique_ptr<CPrintOptionsDlg> dialog_;
};

}  // namespace vantor::test
