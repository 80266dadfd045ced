// Dialog units to pixels, with the base units of the dialog font the templates are laid out for
// (a character cell of 6 by 13 pixels: 4 horizontal units per 6 pixels, 8 vertical per 13).
// The preview's placement and the Qt view use the same conversion, so the preview drawn here
// fits the place the view gives it.
#pragma once

namespace vantor {

inline int DialogUnitsToPixelsX(int units) { return units * 6 / 4; }
inline int DialogUnitsToPixelsY(int units) { return units * 13 / 8; }

// The base units of the font a dialog is actually shown with, as the templates' units are
// defined: the average width of the 52 Latin letters (rounded) and the font's line height. One
// horizontal template unit is a quarter of the first, one vertical unit an eighth of the second.
// Kept free of any toolkit so that every view converts its templates the same way.
struct DialogBaseUnits {
  int x = 6;
  int y = 13;
};

// `lettersWidth`: the width of "A".."Z" followed by "a".."z" in the font; `lineHeight`: its height.
inline DialogBaseUnits BaseUnitsOfFont(int lettersWidth, int lineHeight) {
  DialogBaseUnits base;
  base.x = lettersWidth > 0 ? (lettersWidth / 26 + 1) / 2 : 6;
  base.y = lineHeight > 0 ? lineHeight : 13;
  return base;
}

// Template units to pixels with `base`, rounded to the nearest pixel as the dialog manager does.
inline int UnitsToPixels(int units, int base, int perBase) {
  const long long scaled = static_cast<long long>(units) * base;
  return static_cast<int>(scaled >= 0 ? (scaled + perBase / 2) / perBase : -((-scaled + perBase / 2) / perBase));
}
inline int DialogUnitsToPixelsX(int units, DialogBaseUnits base) { return UnitsToPixels(units, base.x, 4); }
inline int DialogUnitsToPixelsY(int units, DialogBaseUnits base) { return UnitsToPixels(units, base.y, 8); }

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
