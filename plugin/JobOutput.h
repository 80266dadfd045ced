// The image data of a job gathered into large writes: a channel call per row costs more than
// encoding the row (a file channel flushes on every call, a network channel polls the
// printer). Bytes leave in the order they were added; a write the channel refuses keeps them
// all, to be offered again as they are.
//
// Rows that need work (packing, ASCII85, sample conversion) are encoded on a worker thread
// while the host's thread takes the next rows and writes what is ready: the worker owns the
// row encoder from the first row to Drain(). Only the host's thread calls the channel.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace vantor {

class RowEncoder;

class JobOutput {
 public:
  JobOutput() = default;
  ~JobOutput();
  JobOutput(const JobOutput&) = delete;
  JobOutput& operator=(const JobOutput&) = delete;

  // Room for `capacity` bytes, allocated once for the job (kept when already that large).
  void Reserve(size_t capacity);
  // Rows of this job: `hostRowBytes` bytes each, encoded by `encoder`, on the worker thread
  // when `threaded`. Call after Clear().
  void StartRows(RowEncoder& encoder, size_t hostRowBytes, bool threaded);
  // Drops what is held (a discarded job) and stops the worker.
  void Clear();

  size_t Free() const { return buffer_.size() - used_; }
  // Adds `bytes` after everything held; the caller made room (Free() at least their size) and
  // drained the rows.
  void Append(std::span<const uint8_t> bytes);

  // Takes one host row. What is encoded and ready goes to `write` first; false when `write`
  // refused it (the row is not taken and is to be offered again).
  template <typename Write>
  bool SubmitRow(const uint8_t* row, Write&& write);

  // Waits until every row taken is encoded, handing what is ready to `write` meanwhile (the
  // worker needs the room): then the encoder is the caller's again. False when `write` refused
  // (rows may still be encoding; call again).
  template <typename Write>
  bool Drain(Write&& write);

  // Drains, then hands everything held to `write` in order; true when it took all of it. On
  // false the rest stays held.
  template <typename Write>
  bool Flush(Write&& write);

 private:
  struct Chunk {
    std::vector<uint8_t> bytes;
    size_t used = 0;
  };

  template <typename Write>
  bool WriteReady(Write&& write);
  bool TryTake(const uint8_t* row);
  void WaitForRoomOrReady();
  std::span<const uint8_t> FrontReady();
  void PopReady();
  void EncodeHere(const uint8_t* row);
  // True when every row taken is encoded (the partly filled chunk is then made ready); else
  // waits until a chunk is ready or the rows are done and returns false.
  bool DoneOrWait();
  void Work();
  void StopWorker();

  // Bytes encoded on this thread (unthreaded rows, and the end of the job).
  std::vector<uint8_t> buffer_;
  size_t used_ = 0;

  // The worker's side.
  RowEncoder* encoder_ = nullptr;
  size_t rowBytes_ = 0;
  bool threaded_ = false;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  bool busy_ = false;                // the worker is encoding a row
  bool workerWaits_ = false;         // each side is woken only when it waits
  bool hostWaits_ = false;
  std::vector<uint8_t> rows_;        // ring of taken rows
  size_t slots_ = 0;
  uint64_t submitted_ = 0, encoded_ = 0;
  std::vector<Chunk> chunks_;
  std::deque<size_t> ready_;         // complete chunks, oldest first
  std::vector<size_t> free_;         // empty chunks
  int64_t current_ = -1;             // the chunk the worker fills
  size_t chunkRoom_ = 0;             // bytes a chunk is allowed before it is complete
};

template <typename Write>
bool JobOutput::WriteReady(Write&& write) {
  for (std::span<const uint8_t> chunk = FrontReady(); !chunk.empty(); chunk = FrontReady()) {
    if (!write(chunk.data(), chunk.size())) return false;
    PopReady();
  }
  return true;
}

template <typename Write>
bool JobOutput::SubmitRow(const uint8_t* row, Write&& write) {
  if (!threaded_) {
    if (Free() < rowBytes_ && used_ > 0) {
      if (!write(buffer_.data(), used_)) return false;
      used_ = 0;
    }
    EncodeHere(row);
    return true;
  }
  for (;;) {
    if (!WriteReady(write)) return false;
    if (TryTake(row)) return true;
    WaitForRoomOrReady();
  }
}

template <typename Write>
bool JobOutput::Drain(Write&& write) {
  if (!threaded_) return true;
  while (!DoneOrWait())
    if (!WriteReady(write)) return false;
  return true;
}

template <typename Write>
bool JobOutput::Flush(Write&& write) {
  if (!Drain(write)) return false;
  if (!WriteReady(write)) return false;
  if (used_ == 0) return true;
  if (!write(buffer_.data(), used_)) return false;
  used_ = 0;
  return true;
}

}  // namespace vantor
