// The archive reader on its own: the first byte of each step chooses what to read next, the
// rest of the input is the archive. Every read either succeeds within the data or throws
// ArchiveException.
#include <cstdint>
#include <cstdlib>

#include "framework/Archive.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t steps = data[0] % 32 + 1;
  const std::string_view ops = vantor::fuzz::AsText(data + 1, std::min(steps, size - 1));
  vantor::Archive ar(vantor::fuzz::AsText(data + 1 + ops.size(), size - 1 - ops.size()));
  const size_t total = ar.Remaining();
  try {
    for (size_t i = 0; !ar.AtEnd(); ++i) {
      const size_t before = ar.Position();
      switch (ops.empty() ? 5 : static_cast<uint8_t>(ops[i % ops.size()]) % 7) {
        case 0: ar.ReadU8(); break;
        case 1: ar.ReadU16(); break;
        case 2: ar.ReadU32(); break;
        case 3: ar.ReadDouble(); break;
        case 4: {
          const std::string text = ar.ReadString();
          if (text.size() > total) std::abort();
          break;
        }
        case 5: {
          const auto texts = ar.ReadStringArray();
          if (texts.size() > total) std::abort();
          break;
        }
        default: ar.ReadI32(); break;
      }
      if (ar.Position() <= before || ar.Position() > total) std::abort();
    }
  } catch (const vantor::ArchiveException&) {
  }
  return 0;
}
