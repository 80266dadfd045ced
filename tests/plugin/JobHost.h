// A small stand-in for the image editor: it owns an export record and an image in memory,
// serves every requested row and plane range from it, and drives a print job through an entry
// point (the module's, or the in-process ENTRYPOINT) in the editor's order: Prepare, Start,
// Continue until the request is empty or an error comes back, then Finish.
#pragma once
#include <cstdint>
#include <string>
#include <functional>
#include <vector>

#include "hostapi/ExportRecord.h"

namespace vantor::test {

// An image as the editor holds it: samples interleaved by pixel, 1 or 2 bytes a sample
// (16-bit modes little-endian); Bitmap rows are packed bits, most significant bit first.
struct MemoryImage {
  int16_t mode = kModeGrayscale;
  int width = 0;
  int height = 0;
  int planes = 1;
  int bytesPerSample = 1;
  int32_t hResFixed = 72 << 16;
  int32_t vResFixed = 72 << 16;
  std::vector<uint8_t> pixels;
  uint8_t red[256] = {}, green[256] = {}, blue[256] = {};

  size_t RowBytes() const {
    return mode == kModeBitmap ? (static_cast<size_t>(width) + 7) / 8
                               : static_cast<size_t>(width) * planes * bytesPerSample;
  }
  const uint8_t* Row(int row) const { return pixels.data() + RowBytes() * row; }
};

// A patterned image of the given mode, with a palette for Indexed Color.
MemoryImage PatternImage(int16_t mode, int width, int height, int ppi = 72);

struct HostCall {
  int16_t selector;
  int16_t result;
};

class JobHost {
 public:
  JobHost(VEntryPoint entry, const MemoryImage& image, bool advanceState);
  ~JobHost();
  JobHost(const JobHost&) = delete;
  JobHost& operator=(const JobHost&) = delete;

  // The whole job. Stops calling Continue after `continueLimit` calls (then Finish), as an
  // editor that gives up early.
  void Run(int continueLimit = 1 << 30);

  int16_t Call(int16_t selector);

  ExportRecord record{};
  const MemoryImage& image;
  bool withAdvanceState;

  std::vector<HostCall> calls;
  std::vector<int> requestedRows;  // source row of every area served
  std::vector<std::pair<int, int>> requestedPlanes;
  std::vector<std::pair<int32_t, int32_t>> progress;
  int continueCalls = 0;
  int abortAfterRows = -1;  // abortProc answers true once this many rows were served
  bool abortAtFinish = false;  // abortProc answers true from the Finish call on
  std::function<void(int rowsServed)> onServe;  // called after each row is served
  int advanceStateError = 0;  // what advanceState returns after serving (0: no error)
  int16_t ResultOf(int16_t selector) const;

 private:
  static uint8_t VNTR_CALL Abort();
  static void VNTR_CALL Progress(int32_t done, int32_t total);
  static int16_t VNTR_CALL Advance();
  bool RequestIsEmpty() const;
  void Serve();
  bool finishing_ = false;

  VEntryPoint entry_;
  std::vector<uint8_t> rowBuffer_;
  JobHost* previous_;
};

}  // namespace vantor::test
