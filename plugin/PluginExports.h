// The module's exports to the host program: the entry point, the automation-script hand-over and
// the property list data. All three have C linkage so the host finds them by these names.
#pragma once
#include <cstdint>

#include "framework/Export.h"
#include "hostapi/ExportRecord.h"

// Size in bytes of the property list.
#define VANTOR_PROPERTY_LIST_SIZE 130

extern "C" {

// Every host call: selector, the host's record, an unused data word, the 16-bit result.
VNTR_EXPORT void VNTR_CALL ENTRYPOINT(int16_t selector, ExportRecord* record, int32_t* data, int16_t* result);

// Hands the dialogs an automation script (one action per line) before Start; null or an empty
// text leaves the user interface as it is (interactive).
VNTR_EXPORT void VNTR_CALL SetDialogScript(const char* text);
// How the last dialog run ended (VScriptOutcome): a value the dialog refused with a range
// message, a script line it could not carry out, or an interactive run with no display.
VNTR_EXPORT int32_t VNTR_CALL DialogScriptOutcome(void);

// The plug-in property list the host reads to find and classify the module: an export module
// named "VantorPrint...", interface version 4.0, entry function "ENTRYPOINT", all ten classic
// image modes offered.
VNTR_EXPORT extern const unsigned char PluginPropertyList[VANTOR_PROPERTY_LIST_SIZE];

}  // extern "C"
