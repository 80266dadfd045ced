/*
 * Hands all callers one shared, mutable context.
 */
#include "printers/PrinterContext.h"

namespace vantor {

PrinterContext& CurrentPrinterContext() {
  // Built on first call, so static initialisers can use it.
  static PrinterContext context;
  return context;
}

}  // namespace vantor
