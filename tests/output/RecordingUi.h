// A UiServices for the channel tests: records message boxes and save dialogs, answers the save
// dialog from a prepared path, and reports Esc when the test asks for it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/UiServices.h"

namespace vantor::test {

struct RecordedMessage {
  std::string text;
  std::string caption;
  MessageIcon icon = MessageIcon::None;
};

struct UiRecord {
  std::vector<RecordedMessage> messages;
  std::vector<SaveFileRequest> saveRequests;
  std::optional<std::string> saveAnswer;  // nothing: the user cancels the save dialog
  int escapes = 0;                        // Esc presses still waiting to be seen
  int pumps = 0;
  std::optional<unsigned> unattendedWaitSeconds;  // nothing: someone can press Esc
};

class RecordingUi : public UiServices {
 public:
  explicit RecordingUi(std::shared_ptr<UiRecord> record) : record_(std::move(record)) {}

  int MessageBox(std::string_view text, std::string_view caption, MessageButtons, MessageIcon icon) override {
    record_->messages.push_back({std::string(text), std::string(caption), icon});
    return IDOK;
  }
  std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) override {
    record_->saveRequests.push_back(request);
    return record_->saveAnswer;
  }
  int RunModal(Dialog&) override { return IDCANCEL; }
  void ShowModeless(Dialog&) override {}
  void HideModeless(Dialog&) override {}
  void Refresh(Dialog&) override {}
  void PumpEvents() override { ++record_->pumps; }
  std::optional<unsigned> UnattendedWaitSeconds() override { return record_->unattendedWaitSeconds; }
  bool IsEscapePending() override {
    if (record_->escapes == 0) return false;
    --record_->escapes;
    return true;
  }

 private:
  std::shared_ptr<UiRecord> record_;
};

// Installs a RecordingUi for the life of the object and puts the previous services back.
class ScopedRecordingUi {
 public:
  ScopedRecordingUi() : record_(std::make_shared<UiRecord>()) {
    previous_ = SetUi(std::make_unique<RecordingUi>(record_));
  }
  ~ScopedRecordingUi() { SetUi(std::move(previous_)); }
  UiRecord& operator*() { return *record_; }
  UiRecord* operator->() { return record_.get(); }

 private:
  std::shared_ptr<UiRecord> record_;
  std::unique_ptr<UiServices> previous_;
};

}  // namespace vantor::test
