#include "postscript/PrologFields.h"

#include <cmath>
#include <cstdlib>

#include "framework/Fixed.h"
#include "framework/Resources.h"
#include "postscript/ImageModes.h"
#include "postscript/PageMarks.h"
#include "postscript/PostScriptStrings.h"
#include "postscript/PrologText.h"

namespace vantor {

std::tm LocalTimeNow() {
  // SOURCE_DATE_EPOCH (seconds since 1970, the reproducible-build convention) fixes the date
  // the job carries, taken as UTC, so two runs or two systems can be compared byte for byte.
  if (const char* fixed = std::getenv("SOURCE_DATE_EPOCH"); fixed && *fixed) {
    char* end = nullptr;
    const long long seconds = std::strtoll(fixed, &end, 10);
    if (*end == '\0' && seconds >= 0) {
      const std::time_t when = static_cast<std::time_t>(seconds);
      if (const std::tm* utc = std::gmtime(&when)) return *utc;
    }
  }
  const std::time_t now = std::time(nullptr);
  return *std::localtime(&now);
}

int PrologImageMode(int16_t hostMode) {
  switch (hostMode) {
    case imagemode::kBitmap:
    case imagemode::kGray16:
      return imagemode::kGrayscale;
    case imagemode::kRgb48:
      return imagemode::kRgb;
    default:
      return hostMode;
  }
}

PrologFieldTable FillPrologFields(const PrologInputs& in, const PrologClock& clock,
                                  const PrologFieldHook& adjust) {
  PrologFieldTable t;

  t['A'] = DocumentTitle(in.documentName);
  t['x'] = EscapePostScriptString(t['A']);
  const std::tm now = clock();
  t['B'] = FormatCreationDate(now);
  t['y'] = EscapePostScriptString(t['B']);
  t['J'] = FormatCreationTime(now);
  t['z'] = EscapePostScriptString(t['J']);
  t['K'] = LoadString(kStringVersion);

  // The image is centred on the paper box; its size on paper comes from the host's own pixel
  // counts and resolutions, so a reduced image covers the same area.
  const PageBox& box = in.paperBox;
  const double w = 72.0 * in.scale * in.imageWidth / in.imageHRes;
  const double h = 72.0 * in.scale * in.imageHeight / in.imageVRes;
  const double llx = (box.right - box.left - w) / 2;
  const double lly = (box.top - box.bottom - h) / 2;
  t['C'] = FormatReal(llx);
  t['D'] = FormatReal(lly);
  t['E'] = FormatReal(llx + w);
  t['F'] = FormatReal(lly + h);

  // The box the page really marks, in whole points outward, for the header's %%BoundingBox.
  const MarkedBox marked = MarkedArea(in);
  t['t'] = FormatInteger(marked.empty ? 0 : static_cast<long>(std::floor(marked.llx)));
  t['u'] = FormatInteger(marked.empty ? 0 : static_cast<long>(std::floor(marked.lly)));
  t['v'] = FormatInteger(marked.empty ? 0 : static_cast<long>(std::ceil(marked.urx)));
  t['w'] = FormatInteger(marked.empty ? 0 : static_cast<long>(std::ceil(marked.ury)));

  t['p'] = FormatReal(-box.left);
  t['q'] = FormatReal(box.top - in.imageableExtent.top);
  t['r'] = FormatReal(in.imageableExtent.right - box.left);
  t['s'] = FormatReal(box.top);

  t['Z'] = FormatBoolean(in.landscape);
  // In landscape the box comes rotated; both orientations give the portrait paper size.
  const double across = box.right - box.left;
  const double down = box.top - box.bottom;
  t['L'] = FormatReal(in.landscape ? down : across);
  t['M'] = FormatReal(in.landscape ? across : down);

  t['O'] = FormatInteger(in.copies);
  t['H'] = FormatInteger(in.outputWidth);
  t['I'] = FormatInteger(in.outputHeight);
  t['W'] = std::string(1, '8');  // bits per component
  t['G'] = FormatInteger(PrologImageMode(in.imageMode));
  t['Q'] = FormatBoolean(in.asciiData);
  t['k'] = FormatBoolean(in.compressImageData);
  t['P'] = FormatBoolean(in.centerImages);
  t['T'] = FormatInteger(in.rows);
  t['U'] = FormatInteger(in.columns);
  t['V'] = FormatReal(in.metric ? in.separation / 25.4 : in.separation);
  t['N'] = FormatBoolean(in.prologFlagOn);
  t['R'] = FormatBoolean(in.calibratedRgb);

  for (size_t i = 0; i < in.monitor.size(); ++i)
    t[static_cast<char>('a' + i)] = FormatReal(FixedToDouble(in.monitor[i]));

  if (adjust) adjust(t);
  // The entries the header comments carry (title, for, creator, date and time), whoever set them.
  for (char code : {'A', 'Y', 'K', 'B', 'J'}) t[code] = CommentLineText(t[code]);
  return t;
}

}  // namespace vantor
