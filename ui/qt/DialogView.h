// The Qt view of one Dialog: a QDialog with one widget per control, mirroring the dialog's
// ControlSet. The view holds no behaviour: a user's action is written into the ControlSet and
// handed to Dialog::OnCommand exactly as the scripted view does, then every widget is synced
// again. Esc and the window's close button send IDCANCEL, as the Windows dialog manager does.
#pragma once
#include <QtWidgets/QDialog>
#include <functional>
#include <map>
#include <vector>

#include "ui/DialogUnits.h"

#include "framework/Dialog.h"

class QLabel;

namespace vantor {

class PreviewWidget;

class DialogView : public QDialog {
 public:
  explicit DialogView(Dialog& dialog, QWidget* parent = nullptr);
  ~DialogView() override;

  Dialog& Model() { return dialog_; }
  const Dialog& Model() const { return dialog_; }

  // OnInitDialog, then the widgets take the controls' state.
  void Open();
  // Widgets from the ControlSet (visibility, enabled state, texts, checks, items, selection).
  void Sync();
  // The widget of control `id` (anonymous statics have the ControlSet's negative keys), or null.
  QWidget* Widget(int id) const;
  // A modal run: returns when the dialog ends (Open first).
  int RunModal();
  // A command of a button the view adds itself (no template control): handled like a click.
  void Command(int id) { Forward(id, Notify::Clicked); }
  // Called after Esc was handed to the dialog (the progress dialog's abort request).
  void SetEscapeListener(std::function<void()> listener) { escapeListener_ = std::move(listener); }

  // Used by the layout of the main dialog: the widget of control `id`, made on first use.
  QWidget* Create(int id);
  // The widget of the anonymous static whose template text is `text`.
  QWidget* CreateLabel(const char* text);
  const ControlTemplate* TemplateOf(int id) const;
  // The base units the template's coordinates are converted with (from the dialog's font).
  const DialogBaseUnits& BaseUnits() const { return base_; }
  // The preview area (the main dialog's preview sits inside it where the dialog placed it).
  void SetPreviewArea(QWidget* area) { previewArea_ = area; }

 protected:
  void reject() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildFromTemplate();
  QRect PixelsOf(const ControlTemplate& t) const;
  void FitTexts();
  void ApplyTemplateTabOrder();
  void FocusFirstTabStop();
  QWidget* Make(const ControlTemplate& t, int id);
  void Connect(QWidget* widget, int id, ControlKind kind);
  void Forward(int id, Notify code);
  // Runs a handler of the dialog, then re-syncs the widgets and ends a modal run that it ended.
  void Handle(const std::function<void()>& handler);
  void SyncWidget(int id, QWidget* widget);
  void SyncPreview();
  void FinishIfEnded();

  Dialog& dialog_;
  std::map<int, const ControlTemplate*> templates_;  // by ControlSet key
  std::vector<int> order_;                           // ControlSet keys in the template's order
  DialogBaseUnits base_;
  bool fromTemplate_ = false;                        // laid out at the template's coordinates
  std::map<int, QWidget*> widgets_;
  std::map<QObject*, int> ids_;
  QWidget* previewArea_ = nullptr;
  PreviewWidget* preview_ = nullptr;
  std::function<void()> escapeListener_;
  bool syncing_ = false;
  bool inHandler_ = false;
  bool modalRun_ = false;
};

}  // namespace vantor
