/*
 * Formats printf-style trace text into one string and passes it to the installed sink, or to
 * standard error when none is set.
 */
#include "framework/Trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vantor {
namespace {

TraceSink& Sink() {
  static TraceSink sink;
  return sink;
}

void DefaultSink(const std::string& line) {
  static const bool enabled = std::getenv("VANTORPRINT_TRACE") != nullptr;
  if (enabled) std::fputs(line.c_str(), stderr);
}

}  // namespace

void SetTraceSink(TraceSink sink) { Sink() = std::move(sink); }

void TraceLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  // Measuring uses up the copy, leaving args unread for the second vsnprintf.
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string line;
  if (n > 0) {
    // The extra byte holds the terminator: "abc" gives n = 3 and a 4-byte buffer.
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format, args);
    line.assign(buf.data(), static_cast<std::size_t>(n));
  }
  va_end(args);
  if (Sink()) Sink()(line);
  else DefaultSink(line);
}

}  // namespace vantor
