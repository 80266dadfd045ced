/*
 * Shows the raster held by the dialog's preview button, with the draw count telling when a repaint
 * is due. Sync requests the repaint and paintEvent records the count it painted, so a request
 * stands until a paint has really happened.
 */
#include "ui/qt/PreviewWidget.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "ui/PreviewButton.h"
#include "ui/PrintOptionsDlg.h"

namespace vantor {

PreviewWidget::PreviewWidget(CPrintOptionsDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {}

void PreviewWidget::Sync() {
  const CPreviewButton* preview = dialog_.Preview();
  if (!preview) return;
  // The dialog places the control in dialog pixels; the view's area starts at the area's corner.
  const PixelRect& area = preview->Area();
  const PixelRect& rect = preview->Rect();
  const QRect place(rect.x - area.x, rect.y - area.y, rect.width, rect.height);
  if (geometry() != place) setGeometry(place);
  if (preview->DrawCount() != drawnCount_) update();
}

void PreviewWidget::paintEvent(QPaintEvent*) {
  const CPreviewButton* preview = dialog_.Preview();
  if (!preview) return;
  drawnCount_ = preview->DrawCount();
  const PreviewRaster& raster = preview->Raster();
  if (raster.IsEmpty()) return;
  // The image borrows the raster's bytes, so it must not outlive this call. The row length is
  // given because Qt otherwise expects rows padded to four bytes: a width of 5 has 15 bytes here,
  // not 16.
  const QImage image(raster.Bytes().data(), raster.Width(), raster.Height(), raster.Width() * 3,
                     QImage::Format_RGB888);
  QPainter painter(this);
  painter.drawImage(rect(), image);
}

}  // namespace vantor
