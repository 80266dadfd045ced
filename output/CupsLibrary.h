// The CUPS client library, loaded the first time the spooler is used rather than when the
// plug-in loads: most jobs never touch the spooler, start-up does not pay for libcups and its
// dependencies, and a machine without libcups still prints to files, ports and network printers.
#pragma once
#include <cups/cups.h>

#include <string>

namespace vantor {

// The CUPS functions the spooler calls, each of the type of the library's own declaration.
#define VNTR_CUPS_FUNCTIONS(X)                                                                 \
  X(cupsServer) X(ippPort) X(cupsEncryption) X(httpConnect2) X(httpClose) X(httpAssembleURIf)  \
  X(cupsWriteRequestData) X(ippNewRequest) X(ippAddString) X(cupsDoRequest) X(ippGetStatusCode) \
  X(ippDelete) X(cupsLastErrorString) X(cupsGetDests2) X(cupsFreeDests) X(cupsGetNamedDest)    \
  X(cupsCreateJob) X(cupsStartDocument) X(cupsFinishDocument) X(cupsCancelJob2) X(cupsGetDest)

struct CupsApi {
#define VNTR_CUPS_POINTER(name) decltype(&::name) name = nullptr;
  VNTR_CUPS_FUNCTIONS(VNTR_CUPS_POINTER)
#undef VNTR_CUPS_POINTER
};

// Loads libcups and resolves every function, once; null (with the reason in `why`) when the
// library or one of its functions is missing. Later calls give the first answer.
const CupsApi* LoadCups(std::string* why = nullptr);
// True once LoadCups has succeeded.
bool IsCupsLoaded();

}  // namespace vantor
