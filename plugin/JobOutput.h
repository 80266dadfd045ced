// The image data of a job gathered into large writes: a channel call per row costs more than
// encoding the row (a file channel flushes on every call, a network channel polls the
// printer). Bytes leave in the order they were added; a write the channel refuses keeps them
// all, to be offered again as they are.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vantor {

class JobOutput {
 public:
  // Room for `capacity` bytes, allocated once for the job (kept when already that large).
  void Reserve(size_t capacity);
  // Drops what is held (a discarded job).
  void Clear() { used_ = 0; }

  size_t Free() const { return buffer_.size() - used_; }
  bool Empty() const { return used_ == 0; }
  // Adds `bytes`; the caller made room (Free() at least their size).
  void Append(std::span<const uint8_t> bytes);

  // Hands everything held to `write` in one call; true when it took it (or nothing was held).
  // On false the bytes stay held.
  template <typename Write>
  bool Flush(Write&& write) {
    if (used_ == 0) return true;
    if (!write(buffer_.data(), used_)) return false;
    used_ = 0;
    return true;
  }

 private:
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;
};

}  // namespace vantor
