// The main print dialog's values for one job, copied when the dialog closes with Print.
#pragma once
#include <cstdint>

namespace vantor {

struct PrintSettings {
  int16_t bCenter = 0;        // "Center Images"
  int16_t bReplicate = 0;     // "Enable Image Replication"
  int16_t bScaleToFit = 0;    // "Scale to Fit"
  int16_t bShowPreview = 0;   // "Show Color Preview of Image"
  double dScale = 1.0;        // dialog percent / 100
  double dSeparation = 0.0;   // gap between copies, in dialog units (inches, or millimetres when metric)
  int16_t bLandscape = 0;     // "Landscape Orientation"
  int16_t nRows = 1;          // image copies down
  int16_t nColumns = 1;       // image copies across
  int16_t nCopies = 1;        // number of copies
};

}  // namespace vantor
