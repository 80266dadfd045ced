#include "ui/qt/DialogView.h"

#include <QtCore/QEvent>
#include <QtGui/QFocusEvent>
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
#include <exception>
#include <set>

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

QRect PixelsOf(const ControlTemplate& t) {
  return QRect(DialogUnitsToPixelsX(t.x), DialogUnitsToPixelsY(t.y), DialogUnitsToPixelsX(t.width),
               DialogUnitsToPixelsY(t.height));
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

DialogView::DialogView(Dialog& dialog, QWidget* parent) : QDialog(parent), dialog_(dialog) {
  // The same keys the ControlSet gives the template's controls.
  int nextAnonymous = -1;
  for (const ControlTemplate& t : dialog_.Template().controls) {
    const int id = t.id < 0 ? nextAnonymous-- : t.id;
    templates_.emplace(id, &t);
  }
  setWindowTitle(ToQString(dialog_.Template().caption));
  if (auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_)) BuildMainDialogLayout(*this, *main);
  else BuildFromTemplate();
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

void DialogView::BuildFromTemplate() {
  for (const auto& [id, t] : templates_) {
    QWidget* widget = Create(id);
    if (widget) widget->setGeometry(PixelsOf(*t));
  }
  const DialogTemplate& d = dialog_.Template();
  setFixedSize(DialogUnitsToPixelsX(d.width), DialogUnitsToPixelsY(d.height));
}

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

QWidget* DialogView::CreateLabel(const char* text) {
  for (const auto& [id, t] : templates_)
    if (id < 0 && t->kind == ControlKind::Static && t->text == text) return Create(id);
  return nullptr;
}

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
      return label;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(this);
      edit->setReadOnly(t.readOnly);
      return edit;
    }
    case ControlKind::Button:
    case ControlKind::DefaultButton: {
      auto* button = new QPushButton(this);
      button->setAutoDefault(false);
      button->setDefault(t.kind == ControlKind::DefaultButton);
      return button;
    }
    case ControlKind::Check: return new QCheckBox(this);
    case ControlKind::Combo: {
      auto* combo = new QComboBox(this);
      combo->setEditable(t.dropDown);
      combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
      return combo;
    }
    case ControlKind::Group: return new QGroupBox(this);
    case ControlKind::Line: {
      auto* line = new QFrame(this);
      line->setFrameShape(t.width >= t.height ? QFrame::HLine : QFrame::VLine);
      line->setFrameShadow(QFrame::Sunken);
      return line;
    }
    case ControlKind::Preview: {
      if (auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_)) {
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

void DialogView::Connect(QWidget* widget, int id, ControlKind kind) {
  ControlSet& controls = dialog_.Controls();
  if (auto* button = qobject_cast<QPushButton*>(widget)) {
    connect(button, &QPushButton::clicked, this, [this, id] { Forward(id, Notify::Clicked); });
  } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    connect(check, &QCheckBox::clicked, this, [this, id, check, &controls](bool on) {
      if (syncing_ || inHandler_) return;
      controls.SetCheck(id, check->isTristate() && check->checkState() == Qt::PartiallyChecked ? 2 : on ? 1 : 0);
      Forward(id, Notify::Clicked);
    });
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    connect(combo, &QComboBox::activated, this, [this, id, &controls](int index) {
      if (syncing_ || inHandler_) return;
      controls.SetCurSel(id, index);
      Forward(id, Notify::SelChange);
    });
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

void DialogView::Handle(const std::function<void()>& handler) {
  if (syncing_ || inHandler_ || dialog_.IsEnded()) return;
  inHandler_ = true;
  Guarded(handler);
  inHandler_ = false;
  Sync();
  FinishIfEnded();
}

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

void DialogView::Open() {
  inHandler_ = true;
  Guarded([&] { dialog_.OnInitDialog(); });
  inHandler_ = false;
  Sync();
}

int DialogView::RunModal() {
  modalRun_ = true;
  if (!dialog_.IsEnded()) exec();
  modalRun_ = false;
  if (!dialog_.IsEnded()) dialog_.EndDialog(IDCANCEL);
  return dialog_.Result();
}

void DialogView::Sync() {
  syncing_ = true;
  for (const auto& [id, widget] : widgets_) SyncWidget(id, widget);
  if (auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_); main && !main->Caption().empty())
    setWindowTitle(ToQString(main->Caption()));
  SyncPreview();
  syncing_ = false;
}

void DialogView::SyncPreview() {
  auto* main = dynamic_cast<CPrintOptionsDlg*>(&dialog_);
  if (!main || !main->Preview()) return;
  const PixelRect& area = main->Preview()->Area();
  if (previewArea_ && area.width > 0 && area.height > 0) previewArea_->setFixedSize(area.width, area.height);
  if (preview_) preview_->Sync();
}

void DialogView::SyncWidget(int id, QWidget* widget) {
  const ControlSet& controls = dialog_.Controls();
  if (!controls.Has(id)) return;
  const ControlState& c = controls.Get(id);
  if (widget->isVisibleTo(this) != c.visible) widget->setVisible(c.visible);
  if (widget->isEnabled() != c.enabled) widget->setEnabled(c.enabled);
  const QString text = ToQString(c.text);

  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->pixmap().isNull() && label->text() != text) label->setText(text);
  } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
    if (button->text() != text) button->setText(text);
  } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
    if (check->text() != text) check->setText(text);
    check->setTristate(c.check == 2);
    check->setCheckState(c.check == 2 ? Qt::PartiallyChecked : c.check ? Qt::Checked : Qt::Unchecked);
  } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
    bool same = combo->count() == static_cast<int>(c.items.size());
    for (int i = 0; same && i < combo->count(); ++i) same = combo->itemText(i) == ToQString(c.items[i]);
    if (!same) {
      combo->clear();
      for (const std::string& item : c.items) combo->addItem(ToQString(item));
    }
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
    for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(selected.count(i) != 0);
  }
}

}  // namespace vantor
