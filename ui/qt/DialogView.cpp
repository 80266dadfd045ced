/*
 * Shows a Dialog as a Qt window that mirrors its ControlSet, which remains the authority on every
 * control's text, state and selection. The constructor indexes the template, builds the widgets
 * and sets the tab order; Open then runs OnInitDialog and copies the controls out, and RunModal
 * runs the event loop. A user action first stores its new value in the ControlSet, then passes
 * through Handle, which runs the dialog's handler, copies the controls back with Sync and closes
 * the window if the dialog ended. The flags syncing_ and inHandler_ drop signals that arrive
 * during a copy or a running handler, so neither can start another handler.
 */
#include "ui/qt/DialogView.h"

#include <QtCore/QEvent>
#include <QtCore/QRegularExpression>
#include <QtGui/QFocusEvent>
#include <QtGui/QFontMetrics>
#include <QtGui/QPixmap>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyle>
#include <algorithm>
#include <exception>
#include <set>

#include "framework/Resources.h"
#include "framework/UiServices.h"
#include "output/PrinterListDlg.h"
#include "ui/DialogUnits.h"
#include "ui/PreviewButton.h"
#include "ui/PrintOptionsDlg.h"
#include "ui/qt/MainDialogLayout.h"
#include "ui/qt/PreviewWidget.h"
#include "ui/qt/QtText.h"

namespace vantor {
namespace {

constexpr int kPictureWarning = 1053;  // the clipping warning's picture (bitmap 1601)

// The letters whose average width is the horizontal base unit of a dialog font.
constexpr char kBaseUnitLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
// Blank space kept between a grown text and the dialog's edge, in template units.
constexpr int kEdgeUnits = 6;

// The bitmap resource a picture control shows.
struct PictureBitmap {
  int control;
  const char* resource;
};
constexpr PictureBitmap kPictureBitmaps[] = {{1052, "BITMAP1600"}};

// The width a text control needs to show all of its text: the text itself plus what the style
// puts around it (a check box's indicator, a button's frame and margins).
int WidthNeeded(const QWidget* widget) {
  // A result of 0 tells FitTexts that the control needs no growth: pictures, empty texts and kinds
  // of control not measured here keep their template size.
  const QFontMetrics metrics(widget->font());
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (!label->pixmap().isNull() || label->text().isEmpty()) return 0;
    return metrics.horizontalAdvance(label->text()) + 2 * label->margin() + 2 * label->frameWidth();
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(widget)) return check->text().isEmpty() ? 0 : check->sizeHint().width();
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    if (button->text().isEmpty()) return 0;
    QString shown = button->text();
    // The ampersand marks the shortcut letter and is not drawn, so "&Print" is measured as
    // "Print".
    shown.remove(QLatin1Char('&'));
    const QStyle* style = button->style();
    return metrics.horizontalAdvance(shown) + 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  }
  return 0;
}

// Runs a handler; a failure inside it is shown rather than thrown through Qt's event loop.
template <class F>
void Guarded(F&& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    ShowMessage(e.what(), MessageIcon::Error);
  } catch (...) {
    ShowMessage("Unexpected error.", MessageIcon::Error);
  }
}

}  // namespace

// Only indexes and builds: the widgets have no texts or states until Open calls Sync. The view
// holds a reference to the dialog, which must outlive it.
DialogView::DialogView(Dialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
  // The same keys the ControlSet gives the template's controls, in the template's order.
  int nextAnonymous = -1;
  for (const ControlTemplate& t : dialog_.Template().controls) {
    // Controls without an id get -1, -2, -3 and so on in template order. The numbering must match
    // that of the ControlSet, or Sync would put one label's text on another.
    const int id = t.id < 0 ? nextAnonymous-- : t.id;
    // Stores the address of the template's own entry, so the control list must stay in place for
    // as long as the view is used.
    templates_.emplace(id, &t);
    order_.push_back(id);
  }
  // Template units follow the font the dialog is shown with.
  const QFontMetrics metrics(font());
  base_ = BaseUnitsOfFont(metrics.horizontalAdvance(QString::fromLatin1(kBaseUnitLetters)), metrics.height());
  setWindowTitle(ToQString(dialog_.Template().caption));
  if (auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_)) BuildMainDialogLayout(*this, *main);
  else BuildFromTemplate();
  // Runs after either builder, because it links widgets that must already exist.
  ApplyTemplateTabOrder();
}

DialogView::~DialogView() = default;

const ControlTemplate* DialogView::TemplateOf(int id) const {
  const auto it = templates_.find(id);
  return it == templates_.end() ? nullptr : it->second;
}

QWidget* DialogView::Widget(int id) const {
  const auto it = widgets_.find(id);
  return it == widgets_.end() ? nullptr : it->second;
}

QRect DialogView::PixelsOf(const ControlTemplate& t) const {
  return QRect(DialogUnitsToPixelsX(t.x, base_), DialogUnitsToPixelsY(t.y, base_), DialogUnitsToPixelsX(t.width, base_),
               DialogUnitsToPixelsY(t.height, base_));
}

// Setting fromTemplate_ also lets Sync call FitTexts; the main dialog has its own layout and is
// left out of that widening.
void DialogView::BuildFromTemplate() {
  fromTemplate_ = true;
  for (const int id : order_)
    if (QWidget* widget = Create(id)) widget->setGeometry(PixelsOf(*TemplateOf(id)));
  const DialogTemplate& d = dialog_.Template();
  setFixedSize(DialogUnitsToPixelsX(d.width, base_), DialogUnitsToPixelsY(d.height, base_));
}

void DialogView::ApplyTemplateTabOrder() {
  // Tab walks the controls in the template's order, however the view placed them.
  QWidget* previous = nullptr;
  for (const int id : order_) {
    QWidget* widget = Widget(id);
    if (!widget || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    // Links neighbours pairwise and skips what Tab cannot reach: for an edit, a label and a
    // button, the edit is linked straight to the button.
    if (previous) setTabOrder(previous, widget);
    previous = widget;
  }
}

// Only widens, so a second call with the same texts changes nothing. Hidden controls are passed
// over and cannot stretch the dialog; they are measured by the first Sync that finds them visible.
void DialogView::FitTexts() {
  // A text the box cannot hold (a longer message, a larger font) widens its box, and the dialog
  // with it, rather than being cut: centred texts grow on both sides, others to the right.
  const int edge = DialogUnitsToPixelsX(kEdgeUnits, base_);
  int dialogWidth = width();
  for (const int id : order_) {
    QWidget* widget = Widget(id);
    if (!widget || !dialog_.Controls().Has(id) || !dialog_.Controls().IsVisible(id)) continue;
    const int needed = WidthNeeded(widget);
    if (needed <= widget->width()) continue;
    QRect box = widget->geometry();
    const int grow = needed - box.width();
    const auto* label = qobject_cast<QLabel*>(widget);
    // The odd pixel goes to the right. A box 100 wide that needs 131 grows by 31: the left edge
    // moves out 15 and the right edge 16, which gives exactly 131.
    if (label && (label->alignment() & Qt::AlignHCenter)) box.adjust(-grow / 2, 0, grow - grow / 2, 0);
    else box.setWidth(needed);
    // Growing to the left may push a centred box past the margin. It is then shifted back with its
    // width kept, and the next step widens the dialog if the right side no longer fits.
    if (box.left() < edge) box.moveLeft(edge);
    widget->setGeometry(box);
    // QRect::right() is the last pixel inside the box, hence the + 1: a box at 10 with width 100
    // has right() 109 and ends at 110, to which the margin is added.
    dialogWidth = std::max(dialogWidth, box.right() + 1 + edge);
  }
  if (dialogWidth != width()) setFixedSize(dialogWidth, height());
}

void DialogView::FocusFirstTabStop() {
  // The first control of the template that takes the focus from Tab, as the dialog manager does.
  for (const int id : order_) {
    QWidget* widget = Widget(id);
    if (!widget || !(widget->focusPolicy() & Qt::TabFocus)) continue;
    if (!dialog_.Controls().Has(id) || !dialog_.Controls().IsVisible(id) || !dialog_.Controls().IsEnabled(id)) continue;
    widget->setFocus(Qt::OtherFocusReason);
    return;
  }
}

// Builds a control at most once: a second call for an id returns the existing widget, so its
// signals are not connected twice. An id the template lacks gives null.
QWidget* DialogView::Create(int id) {
  if (QWidget* existing = Widget(id)) return existing;
  const ControlTemplate* t = TemplateOf(id);
  if (!t) return nullptr;
  QWidget* widget = Make(*t, id);
  widgets_[id] = widget;
  ids_[widget] = id;
  Connect(widget, id, t->kind);
  return widget;
}

// Anonymous labels have no id a layout could name, so they are found by their exact template text.
// Asking again for the same label returns the widget already made.
QWidget* DialogView::CreateLabel(const char* text) {
  for (const auto& [id, t] : templates_)
    if (id < 0 && t->kind == ControlKind::Static && t->text == text) return Create(id);
  return nullptr;
}

// Creates the bare widget for a template entry; its text, items and state come later from
// SyncWidget. Widgets are children of the view or of the preview area, so Qt deletes them with
// their parent.
QWidget* DialogView::Make(const ControlTemplate& t, int id) {
  switch (t.kind) {
    case ControlKind::Static: {
      auto* label = new QLabel(this);
      if (t.centered) label->setAlignment(Qt::AlignCenter);
      return label;
    }
    case ControlKind::Picture: {
      auto* label = new QLabel(this);
      if (id == kPictureWarning) {
        const int size = DialogUnitsToPixelsY(t.height);
        label->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size));
      }
      // If the resource is absent or does not decode, the label keeps no pixmap, and SyncWidget
      // then treats it as a text label.
      for (const PictureBitmap& b : kPictureBitmaps)
        if (id == b.control)
          if (const auto bytes = FindRawResource(b.resource)) {
            QPixmap picture;
            if (picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()), "PNG")) {
              label->setPixmap(picture);
              label->setAlignment(Qt::AlignCenter);
            }
          }
      return label;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(this);
      edit->setReadOnly(t.readOnly);
      // A numbers-only edit takes digits only, as typed.
      if (t.numeric) edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
      return edit;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
      auto* button = new QPushButton(this);
      // Qt makes buttons in a dialog auto-default, so Enter would press the focused one. With that
      // off, Enter goes to the template's default button.
      button->setAutoDefault(false);
      button->setDefault(t.kind == ControlKind::DefaultButton);
      return button;
    }
    case ControlKind::Check: return new QCheckBox(this);
    case ControlKind::Combo: {
      auto* combo = new QComboBox(this);
      combo->setEditable(t.dropDown);
      // Keeps the size hint from following the longest item, as the items are replaced at run
      // time.
      combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      return combo;
    }
    case ControlKind::Group: return new QGroupBox(this);
    case ControlKind::Line: {
      auto* line = new QFrame(this);
      // The longer side decides the direction: 200 by 1 gives a horizontal line, 1 by 80 a
      // vertical one, and equal sides count as horizontal.
      line->setFrameShape(t.width >= t.height ? QFrame::HLine : QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      return line;
    }
    case ControlKind::Preview: {
      if (auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_)) {
        // The parent is chosen here once, so previewArea_ has to be set before this control is
        // created for the preview to sit inside it.
        preview_ = new PreviewWidget(*main, previewArea_ ? previewArea_ : this);
        return preview_;
      }
      return new QWidget(this);
    }
    case ControlKind::Progress: return new QProgressBar(this);
    case ControlKind::List: {
      auto* list = new QListWidget(this);
      list->setSelectionMode(QAbstractItemView::ExtendedSelection);
      return list;
    }
  }
  return new QWidget(this);
}

// Each value-carrying signal stores its value before forwarding, because the handler reads the
// ControlSet and not the widget. The flags are tested before storing as well as in Handle;
// otherwise a dropped notification would still leave its value behind.
void DialogView::Connect(QWidget* widget, int id, ControlKind kind) {
  ControlSet& controls = dialog_.Controls();
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    connect(button, &QPushButton::clicked, this, [this, id] { Forward(id, Notify::Clicked); });
  } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    connect(check, &QCheckBox::clicked, this, [this, id, check, &controls](bool on) {
      if (syncing_ || inHandler_) return;
      // The stored values are 2 for partially checked, 1 for checked and 0 for clear, the same
      // mapping SyncWidget reads back.
      controls.SetCheck(id, check->isTristate() && check->checkState() == Qt::PartiallyChecked ? 2 : on ? 1 : 0);
      Forward(id, Notify::Clicked);
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    // activated comes only from the user and also when the current item is picked again, so the
    // handler may run with an unchanged selection.
    connect(combo, &QComboBox::activated, this, [this, id, &controls](int index) {
      if (syncing_ || inHandler_) return;
      controls.SetCurSel(id, index);
      Forward(id, Notify::SelChange);
    });
    // Only an editable combo has an inner line edit. What is typed there is stored under the
    // combo's own id.
    if (QLineEdit* edit = combo->lineEdit()) {
      connect(edit, &QLineEdit::textEdited, this, [this, id, &controls](const QString& text) {
        if (syncing_ || inHandler_) return;
        controls.SetText(id, FromQString(text));
        Forward(id, Notify::EditChange);
      });
      ids_[edit] = id;
      edit->installEventFilter(this);
    }
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    connect(edit, &QLineEdit::textEdited, this, [this, id, &controls](const QString& text) {
      if (syncing_ || inHandler_) return;
      controls.SetText(id, FromQString(text));
      Forward(id, Notify::EditChange);
    });
    edit->installEventFilter(this);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    connect(list, &QListWidget::itemSelectionChanged, this, [this, id, list, &controls] {
      if (syncing_ || inHandler_) return;
      std::set<int> selected;
      for (const QModelIndex& index : list->selectionModel()->selectedRows()) selected.insert(index.row());
      // The printer list takes several selected entries directly; any other list hears of its
      // current entry through SelChange.
      if (auto* printers = dynamic_cast<CSocketPrintersDlg*>(&dialog_)) {
        // Goes through Handle directly, as the whole set of rows does not fit the single selection
        // of a ControlSet entry.
        Handle([&] { printers->SetSelection(selected); });
        return;
      }
      controls.SetCurSel(id, selected.empty() ? -1 : list->currentRow());
      Forward(id, Notify::SelChange);
    });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, id] { Forward(id, Notify::DoubleClick); });
  }
  (void)kind;
}

// Turns a lost focus into KillFocus for the control registered in ids_. The event is always passed
// on to the base class, so the widget still does its own focus handling.
bool DialogView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Focus that goes to a message box or another window is not the user leaving the field.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const auto it = ids_.find(watched);
    if (it != ids_.end() && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
      Forward(it->second, Notify::KillFocus);
  }
  return QDialog::eventFilter(watched, event);
}

void DialogView::Forward(int id, Notify code) { Handle([&] { dialog_.OnCommand(id, code); }); }

// The one gate for user actions. Guarded catches what the handler throws, so inHandler_ is cleared
// and the widgets are synchronized after a failure too. Closing comes last, once the widgets show
// the final state.
void DialogView::Handle(const std::function<void()>& handler) {
  if (syncing_ || inHandler_ || dialog_.IsEnded()) return;
  inHandler_ = true;
  Guarded(handler);
  inHandler_ = false;
  Sync();
  FinishIfEnded();
}

// Does not call QDialog::reject, so the window stays open unless the dialog really ends. The
// escape listener is called in either case.
void DialogView::reject() {
  // Esc and the close button: IDCANCEL, which the dialog may refuse (the progress dialog only
  // raises its abort flag).
  if (inHandler_) return;
  Forward(IDCANCEL, Notify::Clicked);
  if (escapeListener_) escapeListener_();
}

void DialogView::FinishIfEnded() {
  if (modalRun_ && dialog_.IsEnded()) done(dialog_.Result());
}

// Call before RunModal. If OnInitDialog already ends the dialog, nothing is closed here because
// modalRun_ is still false; RunModal then skips exec and returns the result.
void DialogView::Open() {
  inHandler_ = true;
  Guarded([&] { dialog_.OnInitDialog(); });
  inHandler_ = false;
  Sync();
  FocusFirstTabStop();
}

int DialogView::RunModal() {
  modalRun_ = true;
  if (!dialog_.IsEnded()) exec();
  modalRun_ = false;
  // The event loop can return without the dialog having ended, for example when the application
  // quits. That counts as Cancel, so the caller gets a definite result.
  if (!dialog_.IsEnded()) dialog_.EndDialog(IDCANCEL);
  return dialog_.Result();
}

void DialogView::Sync() {
  syncing_ = true;
  for (const auto& [id, widget] : widgets_) SyncWidget(id, widget);
  if (auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_); main && !main->Caption().empty())
    setWindowTitle(ToQString(main->Caption()));
  SyncPreview();
  // Follows the copying of the texts, since it measures what the widgets now show.
  if (fromTemplate_) FitTexts();
  syncing_ = false;
}

void DialogView::SyncPreview() {
  auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_);
  if (!main || !main->Preview()) return;
  const PixelRect& area = main->Preview()->Area();
  // An area without a positive size is ignored, and the holder keeps its previous size.
  if (previewArea_ && area.width > 0 && area.height > 0) previewArea_->setFixedSize(area.width, area.height);
  if (preview_) preview_->Sync();
}

// Writes only what differs. Setting an edit's text again would move the cursor to the end, which
// would disturb someone typing in the middle of a value.
void DialogView::SyncWidget(int id, QWidget* widget) {
  const ControlSet& controls = dialog_.Controls();
  if (!controls.Has(id)) return;
  const ControlState& c = controls.Get(id);
  // isVisibleTo gives the state relative to the view; isVisible would be false for every widget
  // until the window itself is shown.
  if (widget->isVisibleTo(this) != c.visible) widget->setVisible(c.visible);
  if (widget->isEnabled() != c.enabled) widget->setEnabled(c.enabled);
  const QString text = ToQString(c.text);

  if (auto* label = qobject_cast<QLabel*>(widget)) {
    // Setting a text on a QLabel discards its pixmap, so picture labels are skipped.
    if (label->pixmap().isNull() && label->text() != text) label->setText(text);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    if (button->text() != text) button->setText(text);
  } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    if (check->text() != text) check->setText(text);
    // The third state is enabled only while the value is 2. Clicking a partially checked box makes
    // it checked and stores 1, and the next Sync turns the third state off, so later clicks just
    // alternate.
    check->setTristate(c.check == 2);
    check->setCheckState(c.check == 2 ? Qt::PartiallyChecked : c.check ? Qt::Checked : Qt::Unchecked);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    bool same = combo->count() == static_cast<int>(c.items.size());
    for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == ToQString(c.items[i]);
    if (!same) {
      combo->clear();
      for (const std::string& item : c.items) combo->addItem(ToQString(item));
    }
    // The order matters: refilling changes the current index, and setting the index replaces the
    // text of an editable combo. The typed text is therefore restored last. A selection of -1
    // means no item.
    if (combo->currentIndex() != c.selection) combo->setCurrentIndex(c.selection);
    if (combo->isEditable() && combo->currentText() != text) combo->setEditText(text);
  } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    if (edit->text() != text) edit->setText(text);
  } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    if (group->title() != text) group->setTitle(text);
  } else if (auto* list = qobject_cast<QListWidget*>(widget)) {
    bool same = list->count() == static_cast<int>(c.items.size());
    for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->text() == ToQString(c.items[i]);
    if (!same) {
      list->clear();
      for (const std::string& item : c.items) list->addItem(ToQString(item));
    }
    std::set<int> selected;
    if (auto* printers = dynamic_cast<CSocketPrintersDlg*>(&dialog_)) selected = printers->Selection();
    else if (c.selection >= 0) selected.insert(c.selection);
    // Selecting rows raises itemSelectionChanged even from code; syncing_ keeps these intermediate
    // selections from being written back to the dialog.
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(selected.count(i) != 0);
  }
}

}  // namespace vantor
