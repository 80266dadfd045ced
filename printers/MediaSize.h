// One sheet of a printer model's media table, and the small geometry types the model
// interface returns. All lengths are PostScript points (72 per inch).
#pragma once
#include <array>

namespace vantor {

struct MediaSize {
  int nNameId;          // string-table id of the medium's name; row 0 stores and shows that text
  double dWidth;        // sheet size, portrait
  double dHeight;
  double dPageBottom;   // sheet extent measured from the imageable area's origin (<= 0 at the low end)
  double dPageTop;
  double dPageLeft;
  double dPageRight;
  double dPrintWidth;   // imageable area
  double dPrintHeight;
  double dImageBottom;  // imageable extent measured from the sheet's lower-left corner
  double dImageTop;
  double dImageLeft;
  double dImageRight;
  const char* pszWidthText;   // sheet width and height in inches as shown, e.g. "8.5" and "11"
  const char* pszHeightText;
};

// A box of four doubles: (vertical low, vertical high, horizontal low, horizontal high) in
// portrait; in landscape the two pairs are exchanged, so the first pair holds the horizontal
// extent.
using MediaBox = std::array<double, 4>;

// Integer size (cx, cy), as the layout and the print job read them.
struct CSize {
  int cx = 0;
  int cy = 0;
  bool operator==(const CSize&) const = default;
};

// Integer rectangle with the class library's member names. The imageable rectangle uses y
// growing upward: `top` holds the lower edge and `bottom` the upper edge.
struct CRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const CRect&) const = default;
};

// The imageable rectangle as the settings record stores it.
struct ImageableRect {
  int left = 0;
  int bottom = 0;
  int right = 0;
  int top = 0;
  bool operator==(const ImageableRect&) const = default;
};

}  // namespace vantor
