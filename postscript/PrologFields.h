// Filling the prolog field table from the job's values.
#pragma once
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

#include "postscript/PrologFieldTable.h"

namespace vantor {

// A box of four lengths in points, in the order the printer models give them.
struct PageBox {
  double bottom = 0;  // vertical low
  double top = 0;     // vertical high
  double left = 0;    // horizontal low
  double right = 0;   // horizontal high
};

// Everything the prolog fields are made of, gathered by the job flow from the host record,
// the print settings, the output size, the current model and the current channel.
struct PrologInputs {
  std::string documentName;        // the host's file name bytes (after the length byte, to the NUL)
  int16_t imageMode = 1;           // host image mode
  int32_t imageWidth = 0;          // host pixel counts and resolutions, before any reduction
  int32_t imageHeight = 0;
  double imageHRes = 72.0;         // pixels per inch (converted from Fixed)
  double imageVRes = 72.0;
  double scale = 1.0;              // PrintSettings::dScale
  PageBox paperBox;                // model's GetPageBox for the current orientation
  PageBox imageableExtent;         // model's GetImageableExtent: (0, imageable top, 0, imageable right)
  bool landscape = false;
  int32_t copies = 1;
  int32_t outputWidth = 0;         // after resolution reduction
  int32_t outputHeight = 0;
  bool asciiData = false;          // channel's IsAscii
  bool compressImageData = false;  // model's IsCompressImageData
  bool prologFlagOn = false;       // model's IsPrologFlagOn
  bool calibratedRgb = false;      // model's IsCalibratedRGB
  bool centerImages = false;
  int32_t rows = 1;                // image copies down and across
  int32_t columns = 1;
  double separation = 0.0;         // dialog units
  bool metric = false;             // the dialog works in millimetres
  std::string productName;         // the model's display name (the printer's product name)
  // gamma, redX, redY, greenX, greenY, blueX, blueY, whiteX, whiteY, ambient (16.16 Fixed)
  std::array<int32_t, 10> monitor{};
};

// The local time the creation date and time are taken from; tests give a fixed one.
// LocalTimeNow honours SOURCE_DATE_EPOCH for whole-program runs.
using PrologClock = std::function<std::tm()>;
std::tm LocalTimeNow();

// The model's AdjustPrologFields, run after every entry is set.
using PrologFieldHook = std::function<void(PrologFieldTable&)>;

PrologFieldTable FillPrologFields(const PrologInputs& in, const PrologClock& clock = LocalTimeNow,
                                  const PrologFieldHook& adjust = nullptr);

// The image mode the prolog is told: Bitmap and 16-bit Grayscale are sent as Grayscale bytes,
// 48-bit RGB as RGB bytes.
int PrologImageMode(int16_t hostMode);

}  // namespace vantor
