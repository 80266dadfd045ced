/*
 * Passes what() to the current UiServices; the box's answer is dropped.
 */
#include "framework/Exceptions.h"

#include "framework/UiServices.h"

namespace vantor {

void FrameworkException::ReportError() const {
  Ui().MessageBox(what(), "VantorPrint", MessageButtons::Ok, MessageIcon::Error);
}

}  // namespace vantor
