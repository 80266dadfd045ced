#include "plugin/JobOutput.h"

#include <cstring>
#include <stdexcept>

namespace vantor {

void JobOutput::Reserve(size_t capacity) {
  if (buffer_.size() < capacity) buffer_.resize(capacity);
}

void JobOutput::Append(std::span<const uint8_t> bytes) {
  if (bytes.size() > Free()) throw std::logic_error("job output: no room for the bytes");
  if (!bytes.empty()) std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

}  // namespace vantor
