// The host and the plug-in agree on the export record through one header; these checks make a
// layout change fail the build on the 32-bit target the record was defined for.
#include <cstddef>

#include "hostapi/ExportRecord.h"

#if defined(__i386__) || (defined(_WIN32) && !defined(_WIN64))
static_assert(offsetof(ExportRecord, abortProc) == 4);
static_assert(offsetof(ExportRecord, monitor) == 1108);
static_assert(offsetof(ExportRecord, advanceState) == 1180);
#endif
