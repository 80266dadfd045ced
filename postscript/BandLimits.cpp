/*
 * Works out in 64 bits how many bytes a row takes, so the product cannot overflow before it is
 * held against the string limit.
 */
#include "postscript/BandLimits.h"

#include <cstdio>

#include "framework/Resources.h"
#include "postscript/PostScriptStrings.h"

namespace vantor {

std::optional<std::string> CheckRowFitsPrologStrings(int32_t outputWidth, int32_t planesPerPass) {
  const long long rowBytes = static_cast<long long>(outputWidth) * planesPerPass;
  // 16383 x 4 gives 65532 and passes; 20000 x 4 gives 80000 and the message, as does a zero or
  // negative size.
  if (rowBytes >= 1 && rowBytes <= kMaximumChunk) return std::nullopt;
  char text[512];
  std::snprintf(text, sizeof text, LoadString(kStringRowTooWide).c_str(), static_cast<long>(rowBytes));
  return std::string(text);
}

int32_t RowsPerBand(int32_t outputWidth, int32_t planesPerPass, int32_t outputHeight) {
  const long long rowBytes = static_cast<long long>(outputWidth) * planesPerPass;
  // With 2400 x 3 = 7200 bytes a row, 9 rows fit; a height of 5 cuts that to 5.
  long long rows = rowBytes > 0 ? kMaximumChunk / rowBytes : 1;
  if (rows < 1) rows = 1;
  if (rows > outputHeight) rows = outputHeight;
  return static_cast<int32_t>(rows);
}

}  // namespace vantor
