/*
 * Implements the UI services with Qt: message boxes, the save dialog, modal and modeless dialog
 * views, the wait cursor and the proof window. Modal views live for one call, while modeless ones
 * stay in modeless_, keyed by the dialog's address, until HideModeless. Callers that work without
 * returning to an event loop depend on the processEvents calls here for painting and input. Esc in
 * a modeless view only sets escapePending_, which the working code polls through IsEscapePending.
 */
#include "ui/qt/QtUi.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

#include "ui/qt/DialogView.h"
#include "ui/qt/FileFilter.h"
#include "ui/qt/ProofWindow.h"
#include "ui/qt/QtText.h"

namespace vantor {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

// Needs the button set as well, because the answer to a dismissed box depends on it: IDOK for a
// lone OK, IDNO for Yes/No, IDCANCEL for the rest.
int ResultOf(int button, MessageButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Retry: return IDRETRY;
    case QMessageBox::Cancel: return IDCANCEL;
    default:
      // Closed without a button: what Esc means for the box.
      return buttons == MessageButtons::Ok ? IDOK : buttons == MessageButtons::YesNo ? IDNO : IDCANCEL;
  }
}

// The window a box or nested dialog belongs to: the modal dialog open now, if any.
QWidget* OwnerWindow() { return QApplication::activeModalWidget(); }

}  // namespace

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

int QtUi::MessageBox(std::string_view text, std::string_view caption, MessageButtons buttons, MessageIcon icon) {
  QMessageBox box(IconOf(icon), ToQString(caption), ToQString(text), ButtonsOf(buttons), OwnerWindow());
  // Yes/No has no Cancel, so No is named as the answer to Esc, in line with ResultOf.
  if (buttons == MessageButtons::YesNo) box.setEscapeButton(QMessageBox::No);
  return ResultOf(box.exec(), buttons);
}

std::optional<std::string> QtUi::GetSaveFileName(const SaveFileRequest& request) {
  QFileDialog dialog(OwnerWindow(), ToQString(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  QStringList filters;
  for (const std::string& filter : ToQtNameFilters(request.filter)) filters << ToQString(filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQString(request.defaultExtension));
  if (!request.initialName.empty()) dialog.selectFile(ToQString(request.initialName));
  // Cancelling and an empty selection both come back as nullopt, so a returned name was accepted
  // by the user.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return FromQString(dialog.selectedFiles().front());
}

int QtUi::RunModal(Dialog& dialog) {
  dialog.Reopen();
  // The view is on the stack and refers to the dialog, so its widgets are gone once the modal run
  // has returned its result.
  DialogView view(dialog, OwnerWindow());
  view.Open();
  return view.RunModal();
}

void QtUi::ShowModeless(Dialog& dialog) {
  // The lookup inserts an empty slot for a new dialog, and the view is built and opened only then;
  // a further call just shows the existing one. The view keeps a reference to the dialog, so
  // HideModeless has to come before the dialog is destroyed.
  auto& view = modeless_[&dialog];
  if (!view) {
    view = std::make_unique<DialogView>(dialog);
    view->SetEscapeListener([this] { escapePending_ = true; });
    view->Open();
  }
  view->show();
  QCoreApplication::processEvents();
}

void QtUi::HideModeless(Dialog& dialog) {
  modeless_.erase(&dialog);
  QCoreApplication::processEvents();
}

void QtUi::Refresh(Dialog& dialog) {
  // A dialog without a modeless view is not an error: only the events are processed.
  if (DialogView* view = ModelessView(dialog)) view->Sync();
  QCoreApplication::processEvents();
}

DialogView* QtUi::ModelessView(const Dialog& dialog) const {
  const auto it = modeless_.find(&dialog);
  return it == modeless_.end() ? nullptr : it->second.get();
}

void QtUi::PumpEvents() { QCoreApplication::processEvents(); }

bool QtUi::IsEscapePending() {
  // Events run first so that an Esc still waiting in the queue reaches the listener before the
  // flag is read. Reading clears the flag, so several presses between two calls count as one
  // request.
  QCoreApplication::processEvents();
  const bool pending = escapePending_;
  escapePending_ = false;
  return pending;
}

void QtUi::BeginWaitCursor() {
  // Only the outermost call sets the cursor; Qt stacks override cursors, and nested calls would
  // otherwise each need their own restore.
  if (waitDepth_++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtUi::EndWaitCursor() {
  // The depth test ignores an end without a begin, so the count cannot go below zero.
  if (waitDepth_ > 0 && --waitDepth_ == 0) QApplication::restoreOverrideCursor();
}

void QtUi::ShowProof(ProofSource& source) {
  const ProofOptions options;
  BeginWaitCursor();
  const ProofSheet sheet = source.Render(options);
  // The normal cursor is back before any message box or the proof window opens.
  EndWaitCursor();
  QImage image;
  // The file is read only after a successful render. A failed one falls through to the next test,
  // which shows the source's message, or returns quietly if there is none.
  if (sheet.ok && !image.load(ToQString(sheet.pngPath), "PNG")) {
    MessageBox("The proof was rendered but could not be read back.", "VantorPrint", MessageButtons::Ok,
               MessageIcon::Error);
    return;
  }
  if (!sheet.ok) {
    if (!sheet.message.empty()) MessageBox(sheet.message, "VantorPrint", MessageButtons::Ok, MessageIcon::Error);
    return;
  }
  // Takes the dpi from the same options the sheet was rendered with; another value would make the
  // caption's inches wrong.
  ProofWindow window(image, options.dpi, OwnerWindow());
  // Runs before exec, which blocks until the window is closed.
  if (proofListener_) proofListener_(window);
  window.exec();
}

}  // namespace vantor
