#include "postscript/PageMarks.h"

#include <algorithm>
#include <cmath>

namespace vantor {

namespace {

constexpr double kPointsPerInch = 72.0;

// Products that feed narrow paper the other way round in landscape (the prolog's IsProduct).
bool TurnsNarrowLandscape(const PrologInputs& in, double paperWidth) {
  return in.landscape && in.productName.rfind("Vantor Lumo", 0) == 0 && paperWidth < 460;
}

}  // namespace

int CopiesThatFit(double printable, double copy, double gap) {
  const double step = copy + gap;
  if (!(step > 0) || !(printable > 0)) return 1;
  // A block that fits exactly must not lose its last copy to rounding.
  const double copies = std::floor((printable + gap) / step + 1e-9);
  if (!(copies >= 1)) return 1;
  return copies > 32767 ? 32767 : static_cast<int>(copies);
}

MarkedBox MarkedArea(const PrologInputs& in) {
  const PageBox& box = in.paperBox;
  const double w = kPointsPerInch * in.scale * in.imageWidth / in.imageHRes;
  const double h = kPointsPerInch * in.scale * in.imageHeight / in.imageVRes;
  const double gap = (in.metric ? in.separation / 25.4 : in.separation) * kPointsPerInch;
  const int rows = std::max(1, in.rows), columns = std::max(1, in.columns);

  // The imageable area in the page's (possibly turned) coordinates, as SetImageableArea gets it.
  const double clipLeft = -box.left, clipBottom = box.top - in.imageableExtent.top;
  const double clipRight = in.imageableExtent.right - box.left, clipTop = box.top;

  // The block of copies.
  const double blockWidth = columns * (w + gap) - gap, blockHeight = rows * (h + gap) - gap;
  double x = clipLeft, y = clipBottom;
  if (in.centerImages) {
    x = clipLeft + (clipRight - clipLeft - blockWidth) / 2;
    y = clipBottom + (clipTop - clipBottom - blockHeight) / 2;
  }
  // With a negative gap the copies overlap; the block is still from the first copy's lower
  // left to the last copy's upper right, or the other way round.
  const double lastX = x + (columns - 1) * (w + gap), lastY = y + (rows - 1) * (h + gap);
  double left = std::min(x, lastX), right = std::max(x + w, lastX + w);
  double bottom = std::min(y, lastY), top = std::max(y + h, lastY + h);

  left = std::max(left, clipLeft);
  bottom = std::max(bottom, clipBottom);
  right = std::min(right, clipRight);
  top = std::min(top, clipTop);
  MarkedBox marked;
  if (!(left < right && bottom < top)) return marked;

  // Into default coordinates. Landscape: 270 rotate, paperHeight neg 0 translate.
  const double paperWidth = in.landscape ? box.top - box.bottom : box.right - box.left;
  const double paperHeight = in.landscape ? box.right - box.left : box.top - box.bottom;
  marked.empty = false;
  if (!in.landscape) {
    marked.llx = left, marked.lly = bottom, marked.urx = right, marked.ury = top;
  } else if (!TurnsNarrowLandscape(in, paperWidth)) {
    marked.llx = bottom, marked.urx = top;
    marked.lly = paperHeight - right, marked.ury = paperHeight - left;
  } else {  // then 180 rotate, paperHeight neg paperWidth neg translate
    marked.llx = paperWidth - top, marked.urx = paperWidth - bottom;
    marked.lly = left, marked.ury = right;
  }
  return marked;
}

}  // namespace vantor
