// The host's 16.16 fixed-point values (resolutions, monitor description) as doubles.
#pragma once
#include <cstdint>

namespace vantor {

// Integer part = the high 16 bits as unsigned; fraction = floor(low 16 bits x 1000 / 65535) / 1000,
// so the value has three decimals, truncated, and 0xFFFF counts as a whole unit.
inline double FixedToDouble(int32_t fixed) {
  const uint32_t bits = static_cast<uint32_t>(fixed);
  const uint32_t whole = bits >> 16;
  const uint32_t thousandths = (bits & 0xFFFFu) * 1000u / 65535u;
  return static_cast<double>(whole) + static_cast<double>(thousandths) / 1000.0;
}

}  // namespace vantor
