// The Win32 view of one Dialog: a native dialog window built in memory from the dialog's
// template (a DLGTEMPLATE with one item per control), mirroring its ControlSet. Like the Qt
// view it holds no behaviour: a user's action is written into the ControlSet and handed to
// Dialog::OnCommand, then every control is synced again. Esc and the close box send IDCANCEL,
// as the dialog manager does.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/Dialog.h"
#include "ui/PreviewRaster.h"
#include "ui/win32/WinApi.h"

namespace vantor {

class DialogWindow {
 public:
  explicit DialogWindow(Dialog& dialog);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // A modal run with the system's dialog manager: OnInitDialog, then the user's actions until
  // the dialog ends; returns its result.
  int RunModal(HWND owner);
  // Creates the window without a modal loop and shows it. `initialise` false leaves
  // OnInitDialog to someone else (the automation script's run calls it).
  bool Show(HWND owner, bool initialise);
  void Destroy();
  HWND Handle() const { return hwnd_; }

  // Window controls from the ControlSet.
  void Sync();
  // The shown controls as the automation script's "dump" prints the ControlSet: read back from
  // the window, so the two can be compared.
  std::string ReadBackJson() const;
  // Called when Esc or the close box reached a modeless dialog.
  void SetEscapeListener(std::function<void()> listener) { escapeListener_ = std::move(listener); }

 private:
  static INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  std::vector<WORD> BuildTemplate() const;
  void OnInit(HWND hwnd, bool initialise);
  void OnControl(int windowId, int code);
  void SyncControl(int key, HWND control);
  int KeyOf(int windowId) const;
  static int WindowIdOf(int key);
  // The main dialog's page preview: placed where the dialog put it, repainted when redrawn.
  void SyncPreview();
  POINT ToWindowPixels(int x, int y) const;
  // Owner-drawn controls: the page preview and the pictures that show a bitmap.
  void DrawItem(const DRAWITEMSTRUCT& item);

  Dialog& dialog_;
  HWND hwnd_ = nullptr;
  bool modal_ = false;
  bool initialise_ = true;
  bool syncing_ = false;
  std::map<int, std::vector<std::string>> shownItems_;  // combo and list entries as last synced
  std::function<void()> escapeListener_;
  unsigned long drawnCount_ = 0;         // the preview drawing last painted
  std::map<int, PreviewRaster> pictures_;  // decoded bitmaps by control
};

}  // namespace vantor
