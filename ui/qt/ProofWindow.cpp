/*
 * Builds the whole proof window in its constructor: the sheet scaled to the screen, a caption with
 * its real size, and a Close button. The unscaled sheet is kept, and the caption's inches are
 * computed from it rather than from the scaled picture.
 */
#include "ui/qt/ProofWindow.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <algorithm>

namespace vantor {

ProofWindow::ProofWindow(const QImage& sheet, int dpi, QWidget* parent) : QDialog(parent), sheet_(sheet) {
  setWindowTitle(tr("VantorPrint Proof"));
  auto* layout = new QVBoxLayout(this);

  // The whole sheet at once: scaled down to fit the screen when it is larger.
  QSize room(900, 900);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) room = screen->availableSize() * 0.8;
  // Limiting the room to the sheet's own size means it is never enlarged. A 850 x 1100 sheet on a
  // 1920 x 1080 desktop gets 850 x 864 and is shown at 667 x 864. The minimum of 1 keeps the size
  // valid for an empty image.
  room = room.boundedTo(QSize(std::max(sheet_.width(), 1), std::max(sheet_.height(), 1)));
  const QImage shown = sheet_.size() == room ? sheet_
                                               : sheet_.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  auto* page = new QLabel;
  page->setPixmap(QPixmap::fromImage(shown));
  page->setAlignment(Qt::AlignCenter);
  layout->addWidget(page, 1);

  const double inchesWide = sheet_.width() / static_cast<double>(dpi);
  const double inchesHigh = sheet_.height() / static_cast<double>(dpi);
  // Measured on the shown image, since keeping the proportions can make it narrower than the room:
  // 667 of 850 gives 78. An empty sheet would divide by zero, so it reports 100.
  const int percent = sheet_.width() > 0 ? shown.width() * 100 / sheet_.width() : 100;
  auto* caption = new QLabel(tr("The sheet as the printer will print it: %1 x %2 in, rendered at %3 dpi, shown at %4%. "
                                "The shaded border cannot be printed.")
                                 .arg(inchesWide, 0, 'f', 2)
                                 .arg(inchesHigh, 0, 'f', 2)
                                 .arg(dpi)
                                 .arg(percent));
  caption->setWordWrap(true);
  layout->addWidget(caption);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // Close has the reject role, so the box emits rejected for it.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

}  // namespace vantor
