// Exit statuses of vantorprint.
#pragma once

namespace vantor::host {

constexpr int kExitPrinted = 0;
constexpr int kExitFailed = 1;  // cancelled or failed; the message was shown
constexpr int kExitUsage = 2;
constexpr int kExitBadMode = 3;
constexpr int kExitNoMemory = 4;

}  // namespace vantor::host
