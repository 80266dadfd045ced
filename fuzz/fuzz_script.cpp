// Automation scripts of the headless view: the input is the script, and also a value the host
// quotes into a script, which must arrive unchanged. It runs against a small
// dialog with a combo, an edit, a check box, buttons and a handler that asks a question, then
// the answers and save paths it leaves are taken by boxes shown outside the dialog.
#include <cstdint>
#include <sstream>

#include "framework/Dialog.h"
#include "framework/DialogTemplate.h"
#include "framework/ScriptedUi.h"
#include "fuzz/FuzzSupport.h"
#include "host/DialogScript.h"

namespace {

constexpr const char* kTemplate =
    "DIALOG 2004 \"Fuzz\" 0 0 420 300\n"
    "CONTROL 1001 combo 10 10 120 80 \"\" sorted\n"
    "CONTROL 1002 edit 10 30 60 12 \"1.00\"\n"
    "CONTROL 1012 check 10 50 60 12 \"Compress\"\n"
    "CONTROL 1033 static 10 70 60 12 \"Quality:\"\n"
    "CONTROL 1004 combo 80 70 60 80 \"\"\n"
    "CONTROL 1050 button 10 90 60 14 \"Ask\"\n"
    "CONTROL 1 defbutton 350 270 60 14 \"Print\"\n"
    "CONTROL 2 button 350 250 60 14 \"Cancel\"\n";

class FuzzDialog : public vantor::Dialog {
 public:
  FuzzDialog() : Dialog(vantor::ParseDialogTemplate(kTemplate)) {}
  void OnInitDialog() override {
    for (int id : {1001, 1004})
      for (const char* entry : {"Binary", "ASCII85", "High"}) Controls().AddString(id, entry);
  }
  void OnCommand(int id, vantor::Notify code) override {
    if (id == 1050 && code == vantor::Notify::Clicked) {
      vantor::SaveFileRequest request;
      if (vantor::Ui().MessageBox("Go on?", "Fuzz", vantor::MessageButtons::YesNo, vantor::MessageIcon::Question) ==
          vantor::IDYES)
        (void)vantor::Ui().GetSaveFileName(request);
      return;
    }
    Dialog::OnCommand(id, code);
  }
};

// The host writes every label and value as one quoted script word: whatever the text (blanks,
// '#', quotes, backslashes), the dialog must receive it unchanged, in a select, a text and an
// option line alike.
void CheckQuotedValuesArriveWhole(std::string_view text) {
  using namespace vantor;
  const std::string value(text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3))));
  const std::string word = host::ScriptWord(value);
  ScriptedUi ui;
  ui.SetEcho(false);
  std::ostringstream dumps;
  ui.SetDumpStream(&dumps);
  struct ValueDialog : Dialog {
    explicit ValueDialog(std::string entry) : Dialog(ParseDialogTemplate(kTemplate)), entry_(std::move(entry)) {}
    void OnInitDialog() override {
      Controls().AddString(1001, entry_);
      Controls().AddString(1004, entry_);
    }
    std::string entry_;
  };
  ValueDialog dialog(value);
  const bool choose = !value.empty();  // an empty entry cannot be told from no entry
  ui.SetScript("text 1002 " + word + "\n" +
               (choose ? "option \"Quality\" " + word + "\nselect 1001 " + word + "\n" : std::string()));
  ui.RunModal(dialog);
  if (ui.ScriptFailed() || dialog.Controls().GetText(1002) != value ||
      (choose && (dialog.Controls().GetCurSel(1001) != 0 || dialog.Controls().GetCurSel(1004) != 0)))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vantor;
  CheckQuotedValuesArriveWhole(fuzz::AsText(data, size));
  ScriptedUi ui;
  ui.SetEcho(false);
  std::ostringstream dumps;
  ui.SetDumpStream(&dumps);
  ui.SetScript(fuzz::AsText(data, size));
  for (int run = 0; run < 3 && ui.PendingLines() > 0; ++run) {
    FuzzDialog dialog;
    ui.RunModal(dialog);
    ui.MessageBox("Replace it?", "Fuzz", MessageButtons::YesNoCancel, MessageIcon::Question);
    ui.MessageBox("Retry?", "Fuzz", MessageButtons::RetryCancel, MessageIcon::Warning);
    (void)ui.GetSaveFileName(SaveFileRequest{});
  }
  return 0;
}
