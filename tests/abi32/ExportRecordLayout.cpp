// The export record as the host lays it out. A 32-bit build must put every field the plug-in
// uses at the host's byte offset; any build must keep the named fields in the record's order,
// each ending before the next begins. Prints every mismatch and exits 1 when there is one.
#include <cstddef>
#include <cstdio>

#include "hostapi/ExportRecord.h"

namespace {

struct Field {
  const char* name;
  std::size_t offset;
  std::size_t size;
  std::size_t offset32;  // the offset on the 32-bit Windows host
};

#define FIELD(name, offset32) {#name, offsetof(ExportRecord, name), sizeof(ExportRecord::name), offset32}

const Field kFields[] = {
    FIELD(abortProc, 4),      FIELD(progressProc, 8), FIELD(maxData, 12),     FIELD(imageMode, 16),
    FIELD(imageSize, 18),     FIELD(imageHRes, 28),   FIELD(imageVRes, 32),   FIELD(redLUT, 36),
    FIELD(greenLUT, 292),     FIELD(blueLUT, 548),    FIELD(theRect, 804),    FIELD(loPlane, 812),
    FIELD(hiPlane, 814),      FIELD(data, 816),       FIELD(filename, 824),   FIELD(monitor, 1108),
    FIELD(displayPixels, 1164), FIELD(advanceState, 1180),
};

#undef FIELD

}  // namespace

int main() {
  int failures = 0;
  const bool host32 = sizeof(void*) == 4;
  std::printf("export record: %zu-bit build, %zu bytes\n", 8 * sizeof(void*), sizeof(ExportRecord));

  for (std::size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
    const Field& f = kFields[i];
    std::printf("  %-14s offset %4zu size %3zu\n", f.name, f.offset, f.size);
    if (host32 && f.offset != f.offset32) {
      std::printf("FAIL: %s is at offset %zu; the host has it at %zu\n", f.name, f.offset, f.offset32);
      ++failures;
    }
    if (i > 0) {
      const Field& before = kFields[i - 1];
      if (before.offset + before.size > f.offset) {
        std::printf("FAIL: %s (offset %zu) does not follow %s (offset %zu, %zu bytes)\n", f.name, f.offset,
                    before.name, before.offset, before.size);
        ++failures;
      }
    }
  }

  // The host's sizes of the fields whose offsets follow from them.
  struct Size {
    const char* name;
    std::size_t size;
    std::size_t expected;
  };
  const Size sizes[] = {
      {"imageSize", sizeof(VPoint16), 4}, {"theRect", sizeof(VRect16), 8}, {"filename", sizeof(ExportRecord::filename), 256},
      {"monitor", sizeof(ExportRecord::monitor), 40}, {"a LUT", sizeof(ExportRecord::redLUT), 256},
  };
  for (const Size& s : sizes) {
    if (s.size != s.expected) {
      std::printf("FAIL: %s has %zu bytes; the host's has %zu\n", s.name, s.size, s.expected);
      ++failures;
    }
  }

  if (failures) {
    std::printf("%d layout mismatch(es)\n", failures);
    return 1;
  }
  std::printf("layout ok\n");
  return 0;
}
