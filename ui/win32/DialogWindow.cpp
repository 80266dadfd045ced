// The framework's headers before the system's: both name the dialog results.
#include "framework/ScriptedUi.h"
#include "ui/win32/DialogWindow.h"

#include "framework/Proof.h"
#include "framework/Resources.h"
#include "platform/win32/WinText.h"
#include "ui/PreviewButton.h"
#include "ui/PrintOptionsDlg.h"
#include "ui/win32/RasterPaint.h"
#include "ui/win32/WinApi.h"

namespace vantor {

namespace {

using platform::Utf8;
using platform::Wide;

// Window ids of the anonymous statics (ControlSet keys -1, -2, ...): a range no template uses.
constexpr int kAnonymousBase = 0xE000;

// Predefined window classes by their atoms, as a dialog template names them.
constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082, kListBox = 0x0083, kComboBox = 0x0085;

void Put(std::vector<WORD>& out, std::wstring_view text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}

// The low word goes first, as a DWORD lies in memory, because the template is collected as 16-bit
// words.
void PutDword(std::vector<WORD>& out, DWORD value) {
  out.push_back(LOWORD(value));
  out.push_back(HIWORD(value));
}

// An item of a dialog template must start on a four-byte boundary. The size counts 16-bit words,
// so an odd size needs one word of padding: after 37 words the next item starts at word 38.
void AlignToDword(std::vector<WORD>& out) {
  if (out.size() % 2) out.push_back(0);
}

// The window class and styles of one template control.
// Picture controls that show an embedded bitmap, drawn by the window itself.
struct PictureBitmap {
  int control;
  const char* resource;
};
constexpr PictureBitmap kPictureBitmaps[] = {{1052, "BITMAP1600"}};

// Null for a control that is not in the table: ClassOf then gives a picture an etched frame, and
// DrawItem leaves the control alone.
const char* BitmapOf(int control) {
  for (const PictureBitmap& b : kPictureBitmaps)
    if (b.control == control) return b.resource;
  return nullptr;
}

// The defaults describe a plain static, which ClassOf returns for a kind its switch does not name.
// When a name is set, BuildTemplate writes it and ignores the atom.
struct ItemClass {
  WORD atom = kStatic;
  const wchar_t* name = nullptr;  // a registered class by name instead of an atom
  DWORD style = 0;
  DWORD exStyle = 0;
};

ItemClass ClassOf(const ControlTemplate& t) {
  switch (t.kind) {
    case ControlKind::Static: return {kStatic, nullptr, DWORD(t.centered ? SS_CENTER : SS_LEFT), 0};
    case ControlKind::Edit:
      return {kEdit, nullptr, DWORD(ES_AUTOHSCROLL | WS_TABSTOP | (t.readOnly ? ES_READONLY : 0)), WS_EX_CLIENTEDGE};
    case ControlKind::Button: return {kButton, nullptr, DWORD(BS_PUSHBUTTON | WS_TABSTOP), 0};
    case ControlKind::DefaultButton: return {kButton, nullptr, DWORD(BS_DEFPUSHBUTTON | WS_TABSTOP), 0};
    case ControlKind::Check: return {kButton, nullptr, DWORD(BS_AUTOCHECKBOX | WS_TABSTOP), 0};
    // The ControlSet keeps the entries in its own order (sorted where the template says), so
    // the window never sorts them itself: indexes stay the same on both sides.
    case ControlKind::Combo:
      return {kComboBox, nullptr, DWORD((t.dropDown ? CBS_DROPDOWN : CBS_DROPDOWNLIST) | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP), 0};
    case ControlKind::Group: return {kButton, nullptr, DWORD(BS_GROUPBOX), 0};
    // The direction follows from the shape: 200 by 1 gives a horizontal line, 1 by 50 a vertical
    // one.
    case ControlKind::Line: return {kStatic, nullptr, DWORD(t.width >= t.height ? SS_ETCHEDHORZ : SS_ETCHEDVERT), 0};
    // The page preview and the bitmaps are painted from their rasters (WM_DRAWITEM).
    case ControlKind::Preview: return {kStatic, nullptr, DWORD(SS_OWNERDRAW), 0};
    case ControlKind::Picture:
      return {kStatic, nullptr, DWORD(BitmapOf(t.id) ? SS_OWNERDRAW : SS_ETCHEDFRAME), 0};
    case ControlKind::Progress: return {0, PROGRESS_CLASSW, 0, 0};
    case ControlKind::List:
      return {kListBox, nullptr, DWORD(LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP), WS_EX_CLIENTEDGE};
  }
  return {};
}

std::string WindowText(HWND window) {
  const int n = ::GetWindowTextLengthW(window);
  // One character more than the length, for the terminating zero that GetWindowTextW writes; the
  // resize below drops it again.
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  ::GetWindowTextW(window, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(n));
  return Utf8(text);
}

bool IsCombo(ControlKind kind) { return kind == ControlKind::Combo; }
bool IsList(ControlKind kind) { return kind == ControlKind::List; }

std::vector<std::string> ShownEntries(HWND window, bool combo) {
  std::vector<std::string> items;
  const LRESULT count = ::SendMessageW(window, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = ::SendMessageW(window, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0);
    std::wstring text(static_cast<std::size_t>(length < 0 ? 0 : length) + 1, L'\0');
    ::SendMessageW(window, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    // The control may report a length greater than the text it then copies, so the string is cut
    // at its first zero.
    text.resize(std::wcslen(text.c_str()));
    items.push_back(Utf8(text));
  }
  return items;
}

// "Proof..." beside Print, as the view's own addition (no template control): the buttons left of
// Print move over by one place to make room, keeping their order (Help, Cancel, Proof, Print).
void AddProofButton(DialogTemplate& t) {
  ControlTemplate* print = nullptr;
  for (ControlTemplate& c : t.controls)
    if (c.id == IDOK) print = &c;
  if (!print) return;
  ControlTemplate proof = *print;
  proof.id = IDPROOF;
  proof.kind = ControlKind::Button;
  proof.text = "Proof...";
  // With Print at x 200 and 50 wide, the step is 55: Proof takes x 145, and a button that stood at
  // 145 in the same row moves to 90. Other rows stay as they are.
  const int step = print->width + 5;
  proof.x = print->x - step;
  for (ControlTemplate& c : t.controls)
    if (&c != print && c.y == print->y && c.x < print->x && (c.kind == ControlKind::Button || c.kind == ControlKind::DefaultButton))
      c.x -= step;
  // Added last, because push_back may move the controls in memory and leave `print` dangling, and
  // because the loop above would otherwise look at the new button too.
  t.controls.push_back(proof);
}

}  // namespace

DialogWindow::DialogWindow(Dialog& dialog) : dialog_(dialog) {
  // Runs once per process, before the first template is used. The progress control is named by its
  // window class, and a dialog whose template names an unregistered class cannot be created.
  static const bool commonControls = [] {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
    return ::InitCommonControlsEx(&controls) != FALSE;
  }();
  (void)commonControls;
}

DialogWindow::~DialogWindow() { Destroy(); }

// A template holds ids as 16-bit words and WM_COMMAND returns them unsigned, so a negative key
// would not survive the trip. Key -1 becomes 0xE001 and -2 becomes 0xE002; KeyOf reverses this.
// Template ids must therefore stay at or below 0xE000.
int DialogWindow::WindowIdOf(int key) { return key < 0 ? kAnonymousBase - key : key; }

int DialogWindow::KeyOf(int windowId) const { return windowId > kAnonymousBase ? kAnonymousBase - windowId : windowId; }

// Writes the DLGTEMPLATE layout word by word: styles, item count, place and size, menu, class,
// caption, font, then the items. The order is fixed by the system, and DS_SETFONT is what makes it
// expect the point size and face name after the caption.
std::vector<WORD> DialogWindow::BuildTemplate() const {
  // A copy, so the added Proof button exists in the window only and gets no entry in the
  // ControlSet. OnControl has a branch of its own for it.
  DialogTemplate t = dialog_.Template();
  if (dialog_.OffersProof()) AddProofButton(t);
  std::vector<WORD> out;
  PutDword(out, DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU);
  PutDword(out, 0);
  out.push_back(static_cast<WORD>(t.controls.size()));
  for (int v : {t.x, t.y, t.width, t.height}) out.push_back(static_cast<WORD>(static_cast<short>(v)));
  out.push_back(0);  // no menu
  out.push_back(0);  // the standard dialog class
  Put(out, Wide(t.caption));
  out.push_back(8);
  Put(out, L"MS Shell Dlg");
  int anonymous = 0;
  for (const ControlTemplate& c : t.controls) {
    AlignToDword(out);
    const ItemClass item = ClassOf(c);
    // Controls with id -1 are numbered in template order, to meet the keys the ControlSet uses:
    // the third one gets key -3 and window id 0xE003. Skipping or reordering controls here would
    // tie windows to the wrong states.
    const int key = c.id == -1 ? -(++anonymous) : c.id;
    PutDword(out, WS_CHILD | item.style | (c.hidden ? 0 : WS_VISIBLE) | (c.disabled ? WS_DISABLED : 0));
    PutDword(out, item.exStyle);
    // A combo's template height is the height of its opened list.
    for (int v : {c.x, c.y, c.width, c.height}) out.push_back(static_cast<WORD>(static_cast<short>(v)));
    out.push_back(static_cast<WORD>(WindowIdOf(key)));
    if (item.name) {
      Put(out, item.name);
    } else {
      // The word 0xFFFF announces a class atom; without it the system would read the atom as the
      // first character of a class name.
      out.push_back(0xFFFF);
      out.push_back(item.atom);
    }
    Put(out, Wide(c.text));
    out.push_back(0);  // no creation data
  }
  return out;
}

INT_PTR CALLBACK DialogWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<DialogWindow*>(lParam);
    ::SetWindowLongPtrW(hwnd, DWLP_USER, lParam);
    self->OnInit(hwnd, self->initialise_);
    return TRUE;
  }
  // Messages sent before WM_INITDIALOG find no pointer stored yet and are left to the default
  // handling.
  auto* self = reinterpret_cast<DialogWindow*>(::GetWindowLongPtrW(hwnd, DWLP_USER));
  if (!self) return FALSE;
  switch (message) {
    case WM_COMMAND:
      self->OnControl(LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    // The close box takes the same path as a click on Cancel, so the dialog itself decides whether
    // it ends; the window is not destroyed here.
    case WM_CLOSE:
      self->OnControl(IDCANCEL, BN_CLICKED);
      return TRUE;
    case WM_DRAWITEM:
      self->DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    default:
      return FALSE;
  }
}

void DialogWindow::OnInit(HWND hwnd, bool initialise) {
  // Stored before anything else, because Sync does nothing without a handle and the system's
  // create call has not returned yet.
  hwnd_ = hwnd;
  if (initialise) dialog_.OnInitDialog();
  Sync();
}

int DialogWindow::RunModal(HWND owner) {
  dialog_.Reopen();
  // Set before the window exists: OnControl calls EndDialog only for a modal run, and Destroy
  // leaves a modal window alone.
  modal_ = true;
  initialise_ = true;
  const std::vector<WORD> bytes = BuildTemplate();
  const INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                                                   reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), owner,
                                                   &DialogWindow::Procedure, reinterpret_cast<LPARAM>(this));
  // The dialog manager has destroyed the window by now. A handle left here would make a later Show
  // believe that its window is already open.
  hwnd_ = nullptr;
  modal_ = false;
  if (result == -1) return IDCANCEL;  // the window could not be made
  return dialog_.IsEnded() ? dialog_.Result() : static_cast<int>(result);
}

bool DialogWindow::Show(HWND owner, bool initialise) {
  // A second call keeps the existing window and does not run OnInitDialog again.
  if (hwnd_) return true;
  modal_ = false;
  initialise_ = initialise;
  const std::vector<WORD> bytes = BuildTemplate();
  // WM_INITDIALOG arrives during this call, so OnInit has already set hwnd_ and synced the
  // controls when it returns. The local handle only tells whether creation worked.
  const HWND hwnd = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr),
                                                 reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), owner,
                                                 &DialogWindow::Procedure, reinterpret_cast<LPARAM>(this));
  if (!hwnd) return false;
  ::ShowWindow(hwnd, SW_SHOW);
  ::UpdateWindow(hwnd);
  return true;
}

void DialogWindow::Destroy() {
  // A modal window belongs to the dialog manager's loop and has to be closed with EndDialog, so
  // only a modeless one is destroyed here.
  if (hwnd_ && !modal_) ::DestroyWindow(hwnd_);
  if (!modal_) hwnd_ = nullptr;
}

void DialogWindow::Sync() {
  if (!hwnd_) return;
  // Changing a control makes it send notifications at once, such as EN_CHANGE after a new text.
  // The flag lets OnControl drop them; otherwise they would reach the dialog as user actions and
  // start another sync.
  syncing_ = true;
  for (const auto& [key, state] : dialog_.Controls().All()) {
    (void)state;
    if (HWND control = ::GetDlgItem(hwnd_, WindowIdOf(key))) SyncControl(key, control);
  }
  SyncPreview();
  syncing_ = false;
}

// The dialog places its preview in dialog pixels (ui/DialogUnits.h's base units); the window's
// own base units, from its font, may differ: a point of the one as a point of the other.
POINT DialogWindow::ToWindowPixels(int x, int y) const {
  // Four by eight dialog units are by definition one base unit each way, so the mapped rectangle
  // holds the base units of this window's font.
  RECT base{0, 0, 4, 8};
  ::MapDialogRect(hwnd_, &base);
  const DialogBaseUnits units;
  // Multiplies before dividing to keep precision: with a dialog unit of 6 and a window unit of 8,
  // x 60 becomes 60 * 8 / 6 = 80.
  return {base.right > 0 ? x * base.right / units.x : x, base.bottom > 0 ? y * base.bottom / units.y : y};
}

void DialogWindow::SyncPreview() {
  auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_);
  const CPreviewButton* preview = main ? main->Preview() : nullptr;
  const HWND control = preview ? ::GetDlgItem(hwnd_, CPreviewButton::kControlId) : nullptr;
  if (!control) return;
  // The control takes the place the dialog gave it inside the preview area, at the raster's own
  // size (as the Qt view shows it): a dotted outline stays crisp.
  const PixelRect& rect = preview->Rect();
  // Only the centre is converted; the size stays in raster pixels. With the units 6 and 8, a
  // preview at x 10 and 100 wide has its centre at 60, which maps to 80, so it spans 30 to 130.
  const POINT centre = ToWindowPixels(rect.x + rect.width / 2, rect.y + rect.height / 2);
  const RECT wanted{centre.x - rect.width / 2, centre.y - rect.height / 2, centre.x - rect.width / 2 + rect.width,
                    centre.y - rect.height / 2 + rect.height};
  RECT now{};
  ::GetWindowRect(control, &now);
  ::MapWindowPoints(nullptr, hwnd_, reinterpret_cast<POINT*>(&now), 2);
  if (!::EqualRect(&now, &wanted))
    ::SetWindowPos(control, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  // DrawItem records the count when it paints, so the preview is repainted only after a new
  // drawing. No erase is asked for, which avoids flicker.
  if (preview->DrawCount() != drawnCount_) ::InvalidateRect(control, nullptr, FALSE);
}

void DialogWindow::DrawItem(const DRAWITEMSTRUCT& item) {
  const int key = KeyOf(static_cast<int>(item.CtlID));
  if (key == CPreviewButton::kControlId) {
    auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_);
    if (const CPreviewButton* preview = main ? main->Preview() : nullptr) {
      drawnCount_ = preview->DrawCount();
      PaintRaster(item.hDC, item.rcItem, preview->Raster());
    }
    return;
  }
  const char* resource = BitmapOf(key);
  if (!resource) return;
  // Decoded at the first paint and kept. A missing resource is kept as an empty raster too, so it
  // is not looked up again at each paint.
  auto found = pictures_.find(key);
  if (found == pictures_.end()) {
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const Rgb background{GetRValue(face), GetGValue(face), GetBValue(face)};
    const auto bytes = FindRawResource(resource);
    found = pictures_.emplace(key, bytes ? DecodePng(*bytes, background) : PreviewRaster()).first;
  }
  // At its own size, centred in the control, as the Qt view shows it.
  const PreviewRaster& picture = found->second;
  const RECT& r = item.rcItem;
  const int x = r.left + (r.right - r.left - picture.Width()) / 2;
  const int y = r.top + (r.bottom - r.top - picture.Height()) / 2;
  ::FillRect(item.hDC, &r, ::GetSysColorBrush(COLOR_BTNFACE));
  PaintRaster(item.hDC, RECT{x, y, x + picture.Width(), y + picture.Height()}, picture);
}

void DialogWindow::SyncControl(int key, HWND control) {
  const ControlState& c = dialog_.Controls().Get(key);
  // Reads the control's own style bit. IsWindowVisible would also be false while the dialog itself
  // is still hidden, as it is during WM_INITDIALOG.
  const bool shown = (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != c.visible) ::ShowWindow(control, c.visible ? SW_SHOWNA : SW_HIDE);
  if ((::IsWindowEnabled(control) != FALSE) != c.enabled) ::EnableWindow(control, c.enabled);
  if (IsCombo(c.kind) || IsList(c.kind)) {
    const bool combo = IsCombo(c.kind);
    std::vector<std::string>& shownItems = shownItems_[key];
    // Refilled only when the entries differ, since a reset also clears the selection and the text
    // of a combo. That is why both are compared after this step.
    if (shownItems != c.items) {
      ::SendMessageW(control, combo ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
      for (const std::string& item : c.items) {
        const std::wstring wide = Wide(item);
        ::SendMessageW(control, combo ? CB_ADDSTRING : LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
      }
      shownItems = c.items;
    }
    // The control answers -1 when nothing is selected, and setting -1 clears the selection, so
    // that value needs no case of its own.
    if (::SendMessageW(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0) != c.selection)
      ::SendMessageW(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(c.selection), 0);
    // A combo that takes typing shows the typed text even when it matches no entry.
    if (combo && c.dropDown && WindowText(control) != c.text) ::SetWindowTextW(control, Wide(c.text).c_str());
    return;
  }
  if (c.kind == ControlKind::Check) {
    if (static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0)) != c.check)
      ::SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(c.check), 0);
  }
  // Compared first because setting a text moves the caret of an edit field to the start, which
  // would disturb the user after each typed character.
  if (c.kind != ControlKind::Line && c.kind != ControlKind::Progress && WindowText(control) != c.text)
    ::SetWindowTextW(control, Wide(c.text).c_str());
}

// Copies the user's change into the ControlSet before calling OnCommand, so the dialog's handler
// reads the new value, then syncs the window with whatever the handler changed.
void DialogWindow::OnControl(int windowId, int code) {
  if (syncing_) return;  // the window's echo of a sync, not the user
  const int key = KeyOf(windowId);
  ControlSet& controls = dialog_.Controls();
  if (key == IDPROOF && !controls.Has(IDPROOF) && code == BN_CLICKED) {
    dialog_.OnCommand(IDPROOF, Notify::Clicked);
  } else if (key == IDCANCEL && !controls.Has(IDCANCEL) && code == BN_CLICKED) {
    // Esc or the close box of a dialog without a Cancel button.
    if (escapeListener_) escapeListener_();
    dialog_.OnCommand(IDCANCEL, Notify::Clicked);
  } else if (controls.Has(key)) {
    const HWND control = ::GetDlgItem(hwnd_, windowId);
    const ControlKind kind = controls.Get(key).kind;
    // Notification codes are unique only within a window class, for example 1 is a selection
    // change for combos and lists alike, so the cases also check the kind.
    switch (code) {
      case BN_CLICKED:
        // The box has already toggled itself (BS_AUTOCHECKBOX); its new state only has to be read.
        if (kind == ControlKind::Check) controls.SetCheck(key, static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0)));
        if (key == IDCANCEL && escapeListener_) escapeListener_();
        dialog_.OnCommand(key, Notify::Clicked);
        break;
      case CBN_SELCHANGE:  // == LBN_SELCHANGE
        if (IsCombo(kind) || IsList(kind)) {
          controls.SetCurSel(key, static_cast<int>(::SendMessageW(control, IsCombo(kind) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0)));
          dialog_.OnCommand(key, Notify::SelChange);
        }
        break;
      case CBN_EDITCHANGE:
        if (IsCombo(kind)) {
          controls.SetText(key, WindowText(control));
          dialog_.OnCommand(key, Notify::EditChange);
        }
        break;
      case LBN_DBLCLK:
        if (IsList(kind)) dialog_.OnCommand(key, Notify::DoubleClick);
        break;
      case EN_CHANGE:
        if (kind == ControlKind::Edit) {
          controls.SetText(key, WindowText(control));
          dialog_.OnCommand(key, Notify::EditChange);
        }
        break;
      case EN_KILLFOCUS:
        // No text is copied here, since EN_CHANGE has already delivered it.
        if (kind == ControlKind::Edit) dialog_.OnCommand(key, Notify::KillFocus);
        break;
      default:
        break;
    }
  }
  Sync();
  // Only a modal run ends here; an ended modeless dialog keeps its window until Destroy is called.
  if (dialog_.IsEnded() && modal_ && hwnd_) ::EndDialog(hwnd_, dialog_.Result());
}

// Fills a scratch Dialog made from the same template with what the window shows, then prints it
// with ScriptedUi's own dump. The real dialog is not changed.
std::string DialogWindow::ReadBackJson() const {
  Dialog shown(dialog_.Template());
  ControlSet& out = shown.Controls();
  for (const auto& [key, c] : dialog_.Controls().All()) {
    if (!out.Has(key)) out.Add(key, c.kind);
    ControlState& s = out.Get(key);
    s = c;  // kind, sorting and the like; what the window shows is read below
    const HWND control = hwnd_ ? ::GetDlgItem(hwnd_, WindowIdOf(key)) : nullptr;
    if (!control) {
      // A control without a window counts as hidden, so before Show or after Destroy the dump
      // lists them all as invisible.
      s.visible = false;
      continue;
    }
    s.visible = (::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
    s.enabled = ::IsWindowEnabled(control) != FALSE;
    if (c.kind == ControlKind::Check) s.check = static_cast<int>(::SendMessageW(control, BM_GETCHECK, 0, 0));
    if (IsCombo(c.kind) || IsList(c.kind)) {
      const bool combo = IsCombo(c.kind);
      s.items = ShownEntries(control, combo);
      s.selection = static_cast<int>(::SendMessageW(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
      s.text = combo ? WindowText(control) : c.text;
    } else if (c.kind != ControlKind::Line && c.kind != ControlKind::Progress) {
      s.text = WindowText(control);
    }
  }
  return ScriptedUi::DumpJson(shown);
}

}  // namespace vantor
