/*
 * Shows a rendered sheet in a modal dialog built from an in-memory template. ShowProofWindow keeps
 * a ProofState on its stack and passes its address through WM_INITDIALOG, where the dialog
 * procedure stores it and Layout places the controls. Later WM_DRAWITEM messages paint the sheet
 * from that state. The template leaves the sizes at zero, because they depend on the sheet, the
 * screen and the dialog font, which are known only once the window exists.
 */
#include "ui/win32/ProofWindow.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/WinText.h"
#include "ui/win32/RasterPaint.h"

namespace vantor {

namespace {

constexpr int kSheetId = 100, kCaptionId = 101;
constexpr int kMargin = 8;  // pixels around and between the parts

// Borrows the caller's raster and must outlive the window, which holds because the modal call
// returns only after the window has closed. Layout fills in `shown`, the reduced size in pixels.
struct ProofState {
  const PreviewRaster* sheet;
  int dpi;
  SIZE shown{};
};

void Put(std::vector<WORD>& out, const wchar_t* text) {
  for (; *text; ++text) out.push_back(*text);
  out.push_back(0);
}

void PutItem(std::vector<WORD>& out, DWORD style, int id, WORD atom, const wchar_t* text) {
  // Items start on a four-byte boundary, so an odd number of words is padded first.
  if (out.size() % 2) out.push_back(0);
  for (DWORD v : {WS_CHILD | WS_VISIBLE | style, DWORD(0)}) {
    out.push_back(LOWORD(v));
    out.push_back(HIWORD(v));
  }
  for (int i = 0; i < 4; ++i) out.push_back(0);  // placed when the window opens
  out.push_back(static_cast<WORD>(id));
  out.push_back(0xFFFF);
  out.push_back(atom);
  Put(out, text);
  out.push_back(0);
}

std::vector<WORD> ProofTemplate() {
  std::vector<WORD> out;
  const DWORD style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  for (DWORD v : {style, DWORD(0)}) {
    out.push_back(LOWORD(v));
    out.push_back(HIWORD(v));
  }
  // The item count; it must match the number of PutItem calls below, or the system misreads the
  // template.
  out.push_back(3);
  for (int i = 0; i < 4; ++i) out.push_back(0);
  out.push_back(0);
  out.push_back(0);
  Put(out, L"VantorPrint Proof");
  out.push_back(8);
  Put(out, L"MS Shell Dlg");
  PutItem(out, SS_OWNERDRAW, kSheetId, 0x0082, L"");
  PutItem(out, SS_LEFT, kCaptionId, 0x0082, L"");
  PutItem(out, BS_DEFPUSHBUTTON | WS_TABSTOP, IDCANCEL, 0x0080, L"Close");
  return out;
}

void Layout(HWND hwnd, ProofState& state) {
  // The whole sheet at once, reduced to fit 80% of the screen's work area when it is larger.
  RECT work{0, 0, 1024, 768};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  RECT units{0, 0, 50, 14};  // the button, and a line of text, in dialog units
  ::MapDialogRect(hwnd, &units);
  const int buttonW = units.right, buttonH = units.bottom, captionH = units.bottom * 2;
  const int roomW = (work.right - work.left) * 8 / 10;
  // The four margins are those above the sheet, below it, below the caption and below the button,
  // as clientH adds them up.
  const int roomH = (work.bottom - work.top) * 8 / 10 - captionH - buttonH - 4 * kMargin;
  const int w = std::max(1, state.sheet->Width()), h = std::max(1, state.sheet->Height());
  // The tighter direction decides, and 1.0 keeps a small sheet from being enlarged. A sheet of
  // 1700 by 2200 in a room of 1536 by 700 is scaled by 700 / 2200, about 0.318, and shown about
  // 540 wide.
  const double scale = std::min({1.0, double(std::max(1, roomW)) / w, double(std::max(1, roomH)) / h});
  state.shown = {std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale))};
  // At least 300 pixels, so that a narrow sheet still leaves room for the caption and the button.
  const int clientW = std::max<int>(state.shown.cx, 300) + 2 * kMargin;
  const int captionTop = kMargin + state.shown.cy + kMargin;
  const int buttonTop = captionTop + captionH + kMargin;
  const int clientH = buttonTop + buttonH + kMargin;

  ::SetWindowPos(::GetDlgItem(hwnd, kSheetId), nullptr, (clientW - state.shown.cx) / 2, kMargin, state.shown.cx,
                 state.shown.cy, SWP_NOZORDER);
  ::SetWindowPos(::GetDlgItem(hwnd, kCaptionId), nullptr, kMargin, captionTop, clientW - 2 * kMargin, captionH,
                 SWP_NOZORDER);
  ::SetWindowPos(::GetDlgItem(hwnd, IDCANCEL), nullptr, clientW - kMargin - buttonW, buttonTop, buttonW, buttonH,
                 SWP_NOZORDER);
  // SetWindowPos takes the outer size, so the frame and title bar are added to the client size.
  RECT frame{0, 0, clientW, clientH};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_EXSTYLE)));
  const int frameW = frame.right - frame.left, frameH = frame.bottom - frame.top;
  ::SetWindowPos(hwnd, nullptr, work.left + (work.right - work.left - frameW) / 2,
                 work.top + (work.bottom - work.top - frameH) / 2, frameW, frameH, SWP_NOZORDER);

  // 1700 pixels at 200 dpi read as 8.50 in, and 540 of them shown as 31%.
  char caption[256];
  std::snprintf(caption, sizeof caption,
                "The sheet as the printer will print it: %.2f x %.2f in, rendered at %d dpi, shown at %d%%. "
                "The shaded border cannot be printed.",
                w / double(state.dpi), h / double(state.dpi), state.dpi, static_cast<int>(state.shown.cx * 100 / w));
  ::SetDlgItemTextW(hwnd, kCaptionId, platform::Wide(caption).c_str());
}

INT_PTR CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
      Layout(hwnd, *reinterpret_cast<ProofState*>(lParam));
      return TRUE;
    case WM_DRAWITEM: {
      const auto* state = reinterpret_cast<const ProofState*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (state && item.CtlID == kSheetId) PaintRaster(item.hDC, item.rcItem, *state->sheet, true);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) ::EndDialog(hwnd, IDCANCEL);
      return TRUE;
    case WM_CLOSE:
      ::EndDialog(hwnd, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowProofWindow(HWND owner, const PreviewRaster& sheet, int dpi) {
  // A resolution of zero or less is replaced by 100, as the caption divides by it.
  ProofState state{&sheet, dpi > 0 ? dpi : 100};
  const std::vector<WORD> bytes = ProofTemplate();
  ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), owner,
                            &Procedure, reinterpret_cast<LPARAM>(&state));
}

}  // namespace vantor
