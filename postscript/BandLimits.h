// The prolog reads each band of image data into strings of at most 65535 bytes, so one row as
// sent (output width x planes per pass) must fit in that.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vantor {

constexpr int32_t kMaximumChunk = 65535;

// Nothing when rows of this size can be printed; otherwise the message to show the user.
// Checked before any byte of the job is sent.
std::optional<std::string> CheckRowFitsPrologStrings(int32_t outputWidth, int32_t planesPerPass);

// Rows in one band: as many as fit one string, at least 1, at most the output height.
int32_t RowsPerBand(int32_t outputWidth, int32_t planesPerPass, int32_t outputHeight);

}  // namespace vantor
