/*
 * Puts native windows behind the UiServices calls, either answering them itself or letting a
 * script answer. Most calls first ask Script(); when it returns a view, that view decides and the
 * windows merely mirror it. InstallWin32UiWhenWanted chooses the mode and DriveWith hooks Follow
 * to the script's actions. The map shown_ ties a dialog to its window for scripted modal and
 * modeless dialogs, and Follow, Refresh and PumpEvents work through it. Message handling happens
 * on the calling thread, so long work must call PumpEvents or IsEscapePending to keep modeless
 * windows alive.
 */
#include "ui/win32/Win32Ui.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "framework/Proof.h"
#include "platform/Platform.h"
#include "platform/win32/WinText.h"
#include "ui/win32/DialogWindow.h"
#include "ui/win32/ProofWindow.h"
#include "ui/win32/RasterPaint.h"
#include "ui/win32/Screenshot.h"
#include "ui/win32/WinApi.h"

namespace vantor {

namespace {

using platform::Utf8;
using platform::Wide;

UINT IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return 0;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Question: return MB_ICONQUESTION;
  }
  return 0;
}

UINT ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return MB_OK;
    case MessageButtons::OkCancel: return MB_OKCANCEL;
    case MessageButtons::YesNo: return MB_YESNO;
    case MessageButtons::YesNoCancel: return MB_YESNOCANCEL;
    case MessageButtons::RetryCancel: return MB_RETRYCANCEL;
  }
  return MB_OK;
}

// An unset variable and an empty one look the same to callers, which treat both as switched off.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The filter in the system's form: "Name|*.ext|...||" becomes "Name\0*.ext\0...\0\0".
std::wstring SystemFilter(const std::string& filter) {
  std::wstring out = Wide(filter);
  for (wchar_t& c : out)
    if (c == L'|') c = L'\0';
  // The list must end in two NULs even when the text lacks its closing bars: "A|*.a" gains both
  // here, while "A|*.a||" already has them and gains a harmless third.
  if (out.empty() || out.back() != L'\0') out.push_back(L'\0');
  out.push_back(L'\0');
  return out;
}

// The window a box or nested dialog belongs to: the active window of this program, if any.
HWND OwnerWindow() { return ::GetActiveWindow(); }

}  // namespace

Win32Ui::Win32Ui() = default;

void Win32Ui::DriveWith(std::unique_ptr<UiServices> scripted) {
  // Stored before Script() is called, because Script() looks only at scripted_.
  scripted_ = std::move(scripted);
  if (ScriptedUi* script = Script())
    script->SetActionObserver([this](Dialog& dialog, const std::string& line) { Follow(dialog, line); });
}

Win32Ui::~Win32Ui() {
  // The observer captures this, so it is removed before shown_ and the other members are
  // destroyed.
  if (ScriptedUi* script = Script()) script->SetActionObserver(nullptr);
}

ScriptedUi* Win32Ui::Script() const {
  // Null when no view was handed over, when it is not a ScriptedUi, or when it has no script;
  // callers then take the interactive path.
  auto* script = dynamic_cast<ScriptedUi*>(scripted_.get());
  return script && script->HasScript() ? script : nullptr;
}

int Win32Ui::MessageBox(std::string_view text, std::string_view caption, MessageButtons buttons, MessageIcon icon) {
  // A scripted run takes its answers from the script; a box would wait for a user.
  if (ScriptedUi* script = Script()) return script->MessageBox(text, caption, buttons, icon);
  // With no active window the owner is null, and MB_TASKMODAL still disables this thread's other
  // top-level windows.
  const int answer = ::MessageBoxW(OwnerWindow(), Wide(text).c_str(), Wide(caption).c_str(),
                                   ButtonsOf(buttons) | IconOf(icon) | MB_TASKMODAL);
  // The system's answers are the same numbers as the dialog results (IDOK 1, IDCANCEL 2,
  // IDRETRY 4, IDYES 6, IDNO 7); a box closed otherwise counts as cancelled.
  return answer == 1 || answer == 4 || answer == 6 || answer == 7 ? answer : 2;
}

std::optional<std::string> Win32Ui::GetSaveFileName(const SaveFileRequest& request) {
  if (ScriptedUi* script = Script()) return script->GetSaveFileName(request);
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring initial = Wide(request.initialName);
  // copy adds no terminator; stopping one short of the zero-filled buffer keeps the last NUL, and
  // a longer name is cut.
  initial.copy(file.data(), file.size() - 1);
  const std::wstring filter = SystemFilter(request.filter);
  const std::wstring title = Wide(request.title);
  const std::wstring extension = Wide(request.defaultExtension);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = OwnerWindow();
  // Tests the request, since the converted filter always holds at least two NULs. The wide strings
  // are locals because the structure keeps only pointers to them.
  dialog.lpstrFilter = request.filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Cancelling and a failed dialog both end here as no name.
  if (!::GetSaveFileNameW(&dialog)) return std::nullopt;
  return Utf8(file.data());
}

int Win32Ui::RunModal(Dialog& dialog) {
  ScriptedUi* script = Script();
  if (!script) {
    // An interactive modal dialog lives on the stack and never enters shown_.
    DialogWindow window(dialog);
    return window.RunModal(OwnerWindow());
  }
  // The script runs the dialog; the window shows it meanwhile (Follow keeps it in step).
  auto& window = shown_[&dialog];
  // Only the object is made here; Follow shows the native window at the first action.
  window = std::make_unique<DialogWindow>(dialog);
  const int result = script->RunModal(dialog);
  // Dropping the entry destroys the window before the caller can destroy the dialog whose address
  // is the key.
  shown_.erase(&dialog);
  PumpEvents();
  return result;
}

void Win32Ui::Follow(Dialog& dialog, const std::string& line) {
  const auto it = shown_.find(&dialog);
  if (it == shown_.end()) return;
  DialogWindow& window = *it->second;
  // No handle means not shown yet; if showing fails, the next action tries again.
  if (!window.Handle()) {
    if (!window.Show(OwnerWindow(), false)) return;
    ::SetForegroundWindow(window.Handle());
  }
  window.Sync();
  ::RedrawWindow(window.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  PumpEvents();
  // What the window shows against what the script made of the controls, for the record.
  if (const std::string log = Environment("VANTORPRINT_WINDOW_LOG"); !log.empty()) {
    std::ofstream out(Wide(log).c_str(), std::ios::app | std::ios::binary);
    out << "action " << dialog.TemplateId() << ": " << line << "\n"
        << "window " << window.ReadBackJson() << "\n"
        << "controls " << ScriptedUi::DumpJson(dialog) << "\n";
  }
  if (const std::string dir = Environment("VANTORPRINT_SCREENSHOT_DIR"); !dir.empty()) {
    char name[64];
    // The counter is shared by all dialogs, so numbers give the order of the shots: template 101
    // as third shot gives dialog-101-003.bmp.
    std::snprintf(name, sizeof name, "dialog-%d-%03d.bmp", dialog.TemplateId(), ++shots_);
    SaveWindowBitmap(window.Handle(), platform::JoinPath(dir, name));
  }
}

void Win32Ui::ShowModeless(Dialog& dialog) {
  auto& window = shown_[&dialog];
  // A repeated call for a dialog already in the map keeps its window and only pumps messages.
  if (!window) {
    window = std::make_unique<DialogWindow>(dialog);
    window->SetEscapeListener([this] { escapePending_ = true; });
    window->Show(nullptr, true);
    if (const std::string dir = Environment("VANTORPRINT_SCREENSHOT_DIR"); !dir.empty() && window->Handle()) {
      // Lets the new window paint before its pixels are taken from the screen.
      PumpEvents();
      char name[64];
      std::snprintf(name, sizeof name, "dialog-%d-%03d.bmp", dialog.TemplateId(), ++shots_);
      SaveWindowBitmap(window->Handle(), platform::JoinPath(dir, name));
    }
  }
  PumpEvents();
}

void Win32Ui::HideModeless(Dialog& dialog) {
  shown_.erase(&dialog);
  PumpEvents();
}

void Win32Ui::Refresh(Dialog& dialog) {
  if (const auto it = shown_.find(&dialog); it != shown_.end()) it->second->Sync();
  PumpEvents();
}

void Win32Ui::PumpEvents() {
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // Esc in a modeless dialog reaches its window procedure as IDCANCEL.
    HWND dialogWindow = nullptr;
    for (const auto& [dialog, window] : shown_)
      if (window->Handle() && ::IsDialogMessageW(window->Handle(), &message)) dialogWindow = window->Handle();
    // IsDialogMessageW has already processed the message; dispatching it again would handle it
    // twice.
    if (dialogWindow) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

bool Win32Ui::IsEscapePending() {
  PumpEvents();
  const bool pending = escapePending_ || platform::ConsumeInterrupt();
  // Reading clears the flag, so one Esc is reported once.
  escapePending_ = false;
  return pending;
}

void Win32Ui::BeginWaitCursor() {
  // Calls nest: only the outermost Begin and its matching End change the cursor.
  if (waitDepth_++ == 0) ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}

void Win32Ui::EndWaitCursor() {
  // The test for a positive depth comes first, so an unmatched End cannot push the count below
  // zero.
  if (waitDepth_ > 0 && --waitDepth_ == 0) ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}

void Win32Ui::ShowHelp(const std::string& path) {
  if (ScriptedUi* script = Script()) return script->ShowHelp(path);
  UiServices::ShowHelp(path);
}

std::optional<unsigned> Win32Ui::UnattendedWaitSeconds() {
  if (ScriptedUi* script = Script()) return script->UnattendedWaitSeconds();
  return std::nullopt;
}

void Win32Ui::ShowProof(ProofSource& source) {
  if (ScriptedUi* script = Script()) return script->ShowProof(source);
  const ProofOptions options;
  BeginWaitCursor();
  const ProofSheet sheet = source.Render(options);
  EndWaitCursor();
  if (!sheet.ok) {
    // A failed render without a message ends silently.
    if (!sheet.message.empty()) MessageBox(sheet.message, "VantorPrint", MessageButtons::Ok, MessageIcon::Error);
    return;
  }
  // An unreadable file becomes empty bytes, so it ends in the same message as an undecodable
  // picture.
  const PreviewRaster picture = DecodePng(platform::ReadWholeFile(sheet.pngPath).value_or(std::string()), {255, 255, 255});
  if (picture.IsEmpty()) {
    MessageBox("The proof was rendered but could not be read back.", "VantorPrint", MessageButtons::Ok,
               MessageIcon::Error);
    return;
  }
  ShowProofWindow(OwnerWindow(), picture, options.dpi);
}

void InstallWin32UiWhenWanted() {
  if (dynamic_cast<Win32Ui*>(&Ui())) return;  // already the Win32 view
  ScriptedUi* scripted = CurrentScriptedUi();
  if (!scripted) return;  // a test's own view
  // Any non-empty value counts, even "0".
  const bool show = !Environment("VANTORPRINT_SHOW_DIALOGS").empty();
  if (scripted->HasScript() && !show) return;  // headless, as on every system
  auto* view = new Win32Ui();
  // previous holds the replaced view until the function ends, so it can still be handed to
  // DriveWith; without a script it is dropped.
  std::unique_ptr<UiServices> previous = SetUi(std::unique_ptr<UiServices>(view));
  // A scripted view still decides every action and answer; the windows follow it.
  if (scripted->HasScript()) view->DriveWith(std::move(previous));
}

}  // namespace vantor
