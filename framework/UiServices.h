// Everything that needs a user: message boxes, the save-file dialog, modal and modeless dialog
// runs, the wait cursor and the Esc test. The Qt implementation shows real windows; the
// scripted one (ScriptedUi.h) prints messages to standard error and takes its answers from the
// automation script.
#pragma once
#include "framework/Export.h"
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Dialog.h"
#include "framework/Proof.h"

namespace vantor {

class ScriptedUi;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };

struct SaveFileRequest {
  std::string title;          // empty: the toolkit's default
  std::string initialName;    // proposed file name
  std::string defaultExtension;  // without the dot, appended when the user typed none
  std::string filter;         // Windows form: "PostScript Files (*.ps)|*.ps|All Files (*.*)|*.*||"
};

class VNTR_SHARED UiServices {
 public:
  virtual ~UiServices() = default;

  // Returns IDOK, IDCANCEL, IDYES or IDNO (IDRETRY 4 for RetryCancel).
  virtual int MessageBox(std::string_view text, std::string_view caption, MessageButtons buttons,
                         MessageIcon icon) = 0;
  // The chosen path, or nothing when the user cancelled.
  virtual std::optional<std::string> GetSaveFileName(const SaveFileRequest& request) = 0;

  // Runs `dialog` modally: OnInitDialog, then user actions until it ends; returns its result.
  virtual int RunModal(Dialog& dialog) = 0;
  // Shows a modeless dialog (the progress dialog) and keeps it up until HideModeless.
  virtual void ShowModeless(Dialog& dialog) = 0;
  virtual void HideModeless(Dialog& dialog) = 0;
  // Re-syncs a shown dialog's view with its controls.
  virtual void Refresh(Dialog& dialog) = 0;

  // Lets the user interface handle pending events (repaint, Esc). Waits call it while they poll.
  virtual void PumpEvents() = 0;
  // True once when the user pressed Esc (Qt: in the progress dialog; headless: Ctrl-C).
  virtual bool IsEscapePending() = 0;

  // Opens a help page (an HTML file beside the module) with the desktop's opener; a missing page
  // opens nothing. The headless view prints where the page is instead.
  virtual void ShowHelp(const std::string& path);

  // How long a wait only a user could end (a printer that does not take the connection) may
  // last, in seconds; nothing: until the user cancels. A headless run has nobody to cancel.
  virtual std::optional<unsigned> UnattendedWaitSeconds() { return std::nullopt; }

  virtual void BeginWaitCursor() {}
  virtual void EndWaitCursor() {}

  // Renders `source` and shows the sheet, or the message why there is none. The default view
  // has nowhere to show a proof and does nothing.
  virtual void ShowProof(ProofSource& /*source*/) {}

  // The scripted view that decides this view's answers, when a view shows the dialogs while a
  // script drives them (the Win32 view); null otherwise.
  virtual ScriptedUi* DrivingScript() { return nullptr; }
};

// The services in use. Defaults to the scripted implementation with no script.
VNTR_SHARED UiServices& Ui();
// Installs `services` (tests, the Qt layer) and returns the previous ones.
VNTR_SHARED std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> services);

// Message box helpers with the system's conventions (no owner window).
VNTR_SHARED int ShowMessage(std::string_view text, MessageIcon icon = MessageIcon::Warning,
                MessageButtons buttons = MessageButtons::Ok, std::string_view caption = "VantorPrint");
int ShowMessageId(int stringId, MessageIcon icon = MessageIcon::Warning,
                  MessageButtons buttons = MessageButtons::Ok, std::string_view caption = "VantorPrint");

constexpr int IDRETRY = 4;

}  // namespace vantor
