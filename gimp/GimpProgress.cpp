#include "gimp/GimpProgress.h"

#include <libgimp/gimp.h>

namespace vantor::gimp {

GimpProgress::GimpProgress() : ProgressBar(false) {
  gimp_progress_init("Printing with VantorPrint");
  running_ = true;
}

GimpProgress::~GimpProgress() { Finish(); }

void GimpProgress::Update(int32_t done, int32_t total) {
  if (!running_ || total <= 0) return;
  // Each update is a message to GIMP: send one per thousandth at most.
  const int permille = static_cast<int>(int64_t{done} * 1000 / total);
  if (permille == lastPermille_) return;
  lastPermille_ = permille;
  gimp_progress_update(permille / 1000.0);
}

void GimpProgress::Finish() {
  if (!running_) return;
  running_ = false;
  gimp_progress_end();
}

}  // namespace vantor::gimp
