// The main dialog's page preview (control 1021): paints the raster CPreviewButton drew, at the
// size and place the dialog gave the control.
#pragma once
#include <QtWidgets/QWidget>

namespace vantor {

class CPrintOptionsDlg;

class PreviewWidget : public QWidget {
 public:
  PreviewWidget(CPrintOptionsDlg& dialog, QWidget* parent);

  // Takes the control's place inside the preview area and repaints when the drawing changed.
  void Sync();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  CPrintOptionsDlg& dialog_;
  unsigned long drawnCount_ = 0;
};

}  // namespace vantor
