// Dialog units to pixels, with the base units of the dialog font the templates are laid out for
// (a character cell of 6 by 13 pixels: 4 horizontal units per 6 pixels, 8 vertical per 13).
// The preview's placement and the Qt view use the same conversion, so the preview drawn here
// fits the place the view gives it.
#pragma once

namespace vantor {

inline int DialogUnitsToPixelsX(int units) { return units * 6 / 4; }
inline int DialogUnitsToPixelsY(int units) { return units * 13 / 8; }

// A rectangle in dialog pixels, y growing downward.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace vantor
