// The orientation an APP1 "Exif" block states, read the same way by every platform's reader.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vantor::host {

// The EXIF orientation (1-8) in an APP1 "Exif" segment's data; 1 when there is none or it is
// damaged.
int ExifOrientation(const uint8_t* data, size_t size);

}  // namespace vantor::host
