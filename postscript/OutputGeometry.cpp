#include "postscript/OutputGeometry.h"

#include <algorithm>

#include "framework/Fixed.h"

namespace vantor {

bool IsPrintableResolution(int32_t fixed) { return fixed >= (1 << 16); }

OutputGeometry ComputeOutputSize(const OutputSizeInputs& in) {
  OutputGeometry g;
  g.imageWidth = in.imageWidth;
  g.imageHeight = in.imageHeight;
  g.effectiveHRes = FixedToDouble(in.imageHResFixed) / in.scale;
  g.effectiveVRes = FixedToDouble(in.imageVResFixed) / in.scale;
  const double device = static_cast<double>(in.modelResolution);
  double limitH = std::min(g.effectiveHRes, device);
  double limitV = std::min(g.effectiveVRes, device);
  if (in.fastPreview) {
    limitH /= 2;
    limitV /= 2;
  }

  g.outputWidth = in.imageWidth;
  g.outputHeight = in.imageHeight;
  if (!(limitH < g.effectiveHRes) && !(limitV < g.effectiveVRes)) return g;

  g.reduced = true;
  if (limitH < g.effectiveHRes) {
    // At least one pixel: a tiny image must not become an empty one (no row to send, and a
    // band height computed by dividing by the row length).
    g.outputWidth = std::max<int32_t>(1, static_cast<int32_t>(in.imageWidth * limitH / g.effectiveHRes));
    g.horizontalStep = static_cast<double>(in.imageWidth) / g.outputWidth;
  }
  if (limitV < g.effectiveVRes) {
    g.outputHeight = std::max<int32_t>(1, static_cast<int32_t>(in.imageHeight * limitV / g.effectiveVRes));
    g.verticalStep = static_cast<double>(in.imageHeight) / g.outputHeight;
  }
  return g;
}

}  // namespace vantor
