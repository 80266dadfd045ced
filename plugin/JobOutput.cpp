/*
 * Gathers a job's encoded rows, either in one buffer on the caller's thread or through a worker
 * thread. In threaded mode TryTake copies raw rows into a ring, the worker encodes them in order
 * into chunks, and the host's thread reads full chunks with FrontReady and returns them with
 * PopReady. The counters, the chunk queues and the wait flags are shared under mutex_, while row
 * copying and encoding run outside it. DoneOrWait releases the last, partly filled chunk.
 */
#include "plugin/JobOutput.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "postscript/RowEncoder.h"

namespace vantor {
namespace {

// Taken rows held for the worker, and the size of the pieces it hands back.
constexpr size_t kRowRingBytes = 1u << 20;
constexpr size_t kChunkBytes = 256u << 10;
constexpr size_t kChunks = 3;

}  // namespace

JobOutput::~JobOutput() { StopWorker(); }

void JobOutput::Reserve(size_t capacity) {
  if (buffer_.size() < capacity) buffer_.resize(capacity);
}

// No worker may be running at this point, since assigning to a joinable std::thread terminates the
// program.
void JobOutput::StartRows(RowEncoder& encoder, size_t hostRowBytes, bool threaded) {
  encoder_ = &encoder;
  rowBytes_ = std::max<size_t>(hostRowBytes, 1);
  threaded_ = threaded;
  if (!threaded) {
    Reserve(2 * encoder.MaxEncodedRow());
    rowBytes_ = encoder.MaxEncodedRow();  // the room one encoded row needs
    return;
  }
  // The ring aims at 1 MiB within 4 to 64 slots: 100000-byte rows get 10 slots, 3000-byte rows 64
  // rather than 349, and 500000-byte rows 4, which exceeds the target.
  slots_ = std::clamp<size_t>(kRowRingBytes / rowBytes_, 4, 64);
  rows_.resize(slots_ * rowBytes_);
  chunkRoom_ = kChunkBytes;
  chunks_.resize(kChunks);
  // The extra row of space lets a chunk just below kChunkBytes still take a worst-case row.
  for (Chunk& c : chunks_) c.bytes.resize(kChunkBytes + encoder.MaxEncodedRow());
  free_.clear();
  for (size_t i = 0; i < kChunks; ++i) free_.push_back(i);
  stop_ = false;
  worker_ = std::thread([this] { Work(); });
}

// Rows taken but not yet encoded are dropped, as the worker checks stop_ before its next row.
void JobOutput::StopWorker() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  worker_.join();
  workerWaits_ = hostWaits_ = false;
}

// The worker is joined first, so the fields can be reset without the lock.
void JobOutput::Clear() {
  StopWorker();
  used_ = 0;
  submitted_ = encoded_ = 0;
  ready_.clear();
  free_.clear();
  current_ = -1;
  threaded_ = false;
  encoder_ = nullptr;
}

void JobOutput::Append(std::span<const uint8_t> bytes) {
  // The buffer does not grow here; callers must make sure of the room beforehand.
  if (bytes.size() > Free()) throw std::logic_error("job output: no room for the bytes");
  if (!bytes.empty()) std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
  used_ += bytes.size();
}

void JobOutput::EncodeHere(const uint8_t* row) {
  const std::span<const uint8_t> bytes = encoder_->EncodeRow(row);
  Append(bytes);
}

bool JobOutput::TryTake(const uint8_t* row) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The difference includes the row being encoded, so its slot is not overwritten. A false return
  // means the row was not taken and must be offered again.
  if (submitted_ - encoded_ >= slots_) return false;
  const size_t slot = static_cast<size_t>(submitted_ % slots_);
  lock.unlock();
  // The slot is free: the worker reads only slots of rows taken and not yet encoded.
  std::memcpy(rows_.data() + slot * rowBytes_, row, rowBytes_);
  lock.lock();
  ++submitted_;
  const bool wake = workerWaits_;
  lock.unlock();
  if (wake) changed_.notify_all();
  return true;
}

void JobOutput::WaitForRoomOrReady() {
  std::unique_lock<std::mutex> lock(mutex_);
  hostWaits_ = true;
  changed_.wait(lock, [this] { return submitted_ - encoded_ < slots_ || !ready_.empty(); });
  hostWaits_ = false;
}

// The bytes stay valid until PopReady, because the worker writes only to its current chunk.
std::span<const uint8_t> JobOutput::FrontReady() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ready_.empty()) return {};
  const Chunk& c = chunks_[ready_.front()];
  return {c.bytes.data(), c.used};
}

// Call only after FrontReady has returned bytes; an empty queue is not checked for.
void JobOutput::PopReady() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const size_t index = ready_.front();
    ready_.pop_front();
    chunks_[index].used = 0;
    free_.push_back(index);
    if (!workerWaits_) return;
  }
  changed_.notify_all();
}

// False means a chunk is ready to be drained before asking again. After true, the queue may still
// hold chunks, including the one added here.
bool JobOutput::DoneOrWait() {
  std::unique_lock<std::mutex> lock(mutex_);
  hostWaits_ = true;
  changed_.wait(lock, [this] { return (encoded_ == submitted_ && !busy_) || !ready_.empty(); });
  hostWaits_ = false;
  if (encoded_ != submitted_ || busy_) return false;
  // The partly filled chunk is complete now.
  if (current_ >= 0 && chunks_[static_cast<size_t>(current_)].used > 0) {
    ready_.push_back(static_cast<size_t>(current_));
    current_ = -1;
  }
  return true;
}

void JobOutput::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  const size_t maxRow = encoder_->MaxEncodedRow();
  for (;;) {
    // A row to encode and a chunk with room for it.
    workerWaits_ = true;
    changed_.wait(lock, [&] {
      if (stop_) return true;
      if (encoded_ == submitted_) return false;
      // With neither room nor a free chunk the worker sleeps until PopReady returns one.
      if (current_ >= 0 && chunks_[static_cast<size_t>(current_)].used + maxRow <= chunks_[static_cast<size_t>(current_)].bytes.size())
        return true;
      return !free_.empty();
    });
    workerWaits_ = false;
    if (stop_) return;
    Chunk* chunk = current_ >= 0 ? &chunks_[static_cast<size_t>(current_)] : nullptr;
    if (!chunk || chunk->used + maxRow > chunk->bytes.size()) {
      if (chunk) ready_.push_back(static_cast<size_t>(current_));
      current_ = static_cast<int64_t>(free_.back());
      free_.pop_back();
      chunk = &chunks_[static_cast<size_t>(current_)];
    }
    const uint8_t* row = rows_.data() + static_cast<size_t>(encoded_ % slots_) * rowBytes_;
    // The lock is dropped while encoding, so busy_ marks the chunk as still being written.
    busy_ = true;
    lock.unlock();
    const std::span<const uint8_t> bytes = encoder_->EncodeRow(row);
    std::memcpy(chunk->bytes.data() + chunk->used, bytes.data(), bytes.size());
    lock.lock();
    chunk->used += bytes.size();
    busy_ = false;
    // Counted only after the bytes are stored, since this also frees the row's slot for TryTake.
    ++encoded_;
    // A chunk past its room goes out; the host's thread is told either way.
    if (chunk->used >= chunkRoom_) {
      ready_.push_back(static_cast<size_t>(current_));
      current_ = -1;
    }
    if (hostWaits_) changed_.notify_all();
  }
}

}  // namespace vantor
