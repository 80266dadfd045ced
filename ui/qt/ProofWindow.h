// The soft proof's window: the rendered sheet of the job, the whole medium with its unprintable
// margins shaded, fitted to the screen, with its size and resolution below it.
#pragma once
#include <QtGui/QImage>
#include <QtWidgets/QDialog>

namespace vantor {

class ProofWindow : public QDialog {
 public:
  // `sheet` as rendered at `dpi` dots per inch.
  ProofWindow(const QImage& sheet, int dpi, QWidget* parent = nullptr);

  const QImage& Sheet() const { return sheet_; }

 private:
  QImage sheet_;
};

}  // namespace vantor
