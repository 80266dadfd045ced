// String-table ids the plug-in entry and the about box use (resources/strings/core.txt).
#pragma once

namespace vantor {

constexpr int kIdsVersion = 104;             // "VantorPrint v1.2"
constexpr int kIdsUnexpectedError = 61100;   // shown for an exception of no known kind

}  // namespace vantor
