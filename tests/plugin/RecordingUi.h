// A user interface that records what the plug-in shows: every message box, and for every modal
// dialog its controls just after initialisation; modal runs end at once with `modalResult`.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Dialog.h"
#include "framework/UiServices.h"

namespace vantor::test {

struct RecordedMessage {
  std::string text;
  std::string caption;
  MessageIcon icon;
};

struct RecordedDialog {
  int templateId;
  std::string caption;
  ControlSet controls;
};

class RecordingUi : public UiServices {
 public:
  int MessageBox(std::string_view text, std::string_view caption, MessageButtons, MessageIcon icon) override {
    messages.push_back({std::string(text), std::string(caption), icon});
    return IDOK;
  }
  std::optional<std::string> GetSaveFileName(const SaveFileRequest&) override { return std::nullopt; }
  int RunModal(Dialog& dialog) override {
    dialog.Reopen();
    dialog.OnInitDialog();
    dialogs.push_back({dialog.TemplateId(), dialog.Template().caption, dialog.Controls()});
    dialog.EndDialog(modalResult);
    return modalResult;
  }
  void ShowModeless(Dialog&) override {}
  void HideModeless(Dialog&) override {}
  void Refresh(Dialog&) override {}
  void PumpEvents() override {}
  bool IsEscapePending() override { return false; }

  int modalResult = IDOK;
  std::vector<RecordedMessage> messages;
  std::vector<RecordedDialog> dialogs;
};

// Installs a RecordingUi for the life of the object and restores the previous services after.
class ScopedRecordingUi {
 public:
  ScopedRecordingUi() {
    auto ui = std::make_unique<RecordingUi>();
    ui_ = ui.get();
    previous_ = SetUi(std::move(ui));
  }
  ~ScopedRecordingUi() { SetUi(std::move(previous_)); }
  RecordingUi* operator->() { return ui_; }
  RecordingUi& operator*() { return *ui_; }

 private:
  RecordingUi* ui_;
  std::unique_ptr<UiServices> previous_;
};

}  // namespace vantor::test
