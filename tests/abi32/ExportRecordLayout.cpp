// The export record as the host lays it out. A 32-bit build must put every field the plug-in
// uses at the host's byte offset, a 64-bit build at the stated 64-bit offset; any build must keep
// the named fields in the record's order, each ending before the next begins. Prints every mismatch and exits 1 when there is one.
#include <cstddef>
#include <cstdio>

#include "hostapi/ExportRecord.h"

namespace {

struct Field {
  const char* name;
  std::size_t offset;
  std::size_t size;
  std::size_t offset32;  // the offset on the 32-bit Windows host
  std::size_t offset64;  // the offset a 64-bit build gives it (natural alignment, 8-byte pointers)
};

#define FIELD(name, offset32, offset64) \
  {#name, offsetof(ExportRecord, name), sizeof(ExportRecord::name), offset32, offset64}

// The 64-bit offsets are this record's own under natural alignment, the same on 64-bit Linux
// and 64-bit Windows (the record has no `long`); they are stated so that a change shows, not
// taken from a 64-bit editor.
const Field kFields[] = {
    FIELD(abortProc, 4, 8),          FIELD(progressProc, 8, 16),   FIELD(maxData, 12, 24),
    FIELD(imageMode, 16, 28),        FIELD(imageSize, 18, 30),     FIELD(imageHRes, 28, 40),
    FIELD(imageVRes, 32, 44),        FIELD(redLUT, 36, 48),        FIELD(greenLUT, 292, 304),
    FIELD(blueLUT, 548, 560),        FIELD(theRect, 804, 816),     FIELD(loPlane, 812, 824),
    FIELD(hiPlane, 814, 826),        FIELD(data, 816, 832),        FIELD(filename, 824, 844),
    FIELD(monitor, 1108, 1128),      FIELD(displayPixels, 1164, 1184), FIELD(advanceState, 1180, 1208),
};

#undef FIELD

}  // namespace

int main() {
  int failures = 0;
  const bool host32 = sizeof(void*) == 4;
  const bool host64 = sizeof(void*) == 8;
  std::printf("export record: %zu-bit build, %zu bytes\n", 8 * sizeof(void*), sizeof(ExportRecord));

  for (std::size_t i = 0; i < sizeof kFields / sizeof kFields[0]; ++i) {
    const Field& f = kFields[i];
    std::printf("  %-14s offset %4zu size %3zu\n", f.name, f.offset, f.size);
    if (host32 && f.offset != f.offset32) {
      std::printf("FAIL: %s is at offset %zu; the host has it at %zu\n", f.name, f.offset, f.offset32);
      ++failures;
    }
    if (host64 && f.offset != f.offset64) {
      std::printf("FAIL: %s is at offset %zu; the 64-bit layout has it at %zu\n", f.name, f.offset, f.offset64);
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
