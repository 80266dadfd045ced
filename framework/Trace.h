// The debug trace hook: printf-style lines such as "*** VantorPrint Start\n". Release builds
// compile the calls out; debug builds (VANTOR_TRACE) pass them to the installed sink, which by
// default writes to standard error when $VANTORPRINT_TRACE is set.
#pragma once
#include <functional>
#include <string>

namespace vantor {

using TraceSink = std::function<void(const std::string& line)>;

// Installs a sink (tests capture lines with it); an empty function restores the default.
void SetTraceSink(TraceSink sink);
void TraceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vantor

#if defined(VANTOR_TRACE) && VANTOR_TRACE
#define VTRACE(...) ::vantor::TraceLine(__VA_ARGS__)
#else
#define VTRACE(...) ((void)0)
#endif
