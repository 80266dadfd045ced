// Throughput of the image data encoders over 64 MiB of photographic-like samples.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "postscript/ImageEncoders.h"

namespace {

constexpr size_t kBytes = 64u << 20;
// 64 MiB is not a whole number of rows: 67,108,864 / 12,000 gives 5,592 rows and 4,864 bytes over.
// The row loops leave that tail out.
constexpr size_t kRow = 3 * 4000;  // one RGB row of a 4000-pixel image

// Smooth gradients with sensor noise and some flat areas, like a scanned photograph.
const std::vector<uint8_t>& Photo() {
  // Built once, on the first call. Each benchmark calls Photo() before its timed loop, so the cost
  // of the sines stays out of the results, and the fixed seed makes the samples repeatable.
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> d(kBytes);
    uint32_t state = 1;
    for (size_t i = 0; i < d.size(); ++i) {
      state = state * 1664525u + 1013904223u;
      const size_t x = (i % kRow) / 3, y = i / kRow;
      const double smooth = 128 + 90 * std::sin(x / 300.0 + (i % 3)) * std::cos(y / 200.0);
      // Blocks of 500 pixels by 300 rows; the noise is left out where the block column plus block
      // row is a multiple of seven, which leaves slow gradients with runs of equal values.
      const bool flat = (x / 500 + y / 300) % 7 == 0;
      // The top three bits give 0 to 7, so the noise lies between -4 and 3.
      const int noise = flat ? 0 : static_cast<int>(state >> 29) - 4;
      d[i] = static_cast<uint8_t>(std::clamp(static_cast<int>(smooth) + noise, 0, 255));
    }
    return d;
  }();
  return data;
}

void Finish(benchmark::State& state, size_t bytesPerIteration) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerIteration));
}

void BM_Ascii85(benchmark::State& state) {
  const auto& in = Photo();
  std::vector<uint8_t> out(vantor::Ascii85Bound(kRow));
  for (auto _ : state) {
    // One state per pass, carried from row to row, so the rows are encoded as one continuous
    // stream; the output buffer holds one row and is overwritten each time.
    vantor::Ascii85State a85;
    for (size_t at = 0; at + kRow <= in.size(); at += kRow) {
      benchmark::DoNotOptimize(vantor::EncodeAscii85(a85, in.data() + at, kRow, out.data()));
    }
    benchmark::ClobberMemory();
  }
  // Rounded down to whole rows like the loop above: 5,592 * 12,000 = 67,104,000 bytes.
  Finish(state, in.size() / kRow * kRow);
}
BENCHMARK(BM_Ascii85)->Unit(benchmark::kMillisecond);

void BM_PackBits(benchmark::State& state) {
  const auto& in = Photo();
  std::vector<uint8_t> out(vantor::PackBitsBound(kRow));
  for (auto _ : state) {
    for (size_t at = 0; at + kRow <= in.size(); at += kRow)
      benchmark::DoNotOptimize(vantor::PackBitsRow(in.data() + at, kRow, out.data()));
    benchmark::ClobberMemory();
  }
  Finish(state, in.size() / kRow * kRow);
}
BENCHMARK(BM_PackBits)->Unit(benchmark::kMillisecond);

// Output bytes per second: each source byte becomes eight.
void BM_BitmapExpansion(benchmark::State& state) {
  const auto& in = Photo();
  const size_t rowBits = 8 * 1500, rowBytes = rowBits / 8;
  std::vector<uint8_t> out(rowBits);
  // An eighth of the samples is enough input: 8,388,608 / 1,500 gives 5,592 rows, which expand to
  // the same 67,104,000 bytes that the other benchmarks count.
  const size_t rows = (kBytes / 8) / rowBytes;
  for (auto _ : state) {
    for (size_t r = 0; r < rows; ++r) vantor::ExpandBitmapRow(in.data() + r * rowBytes, rowBits, out.data());
    benchmark::ClobberMemory();
  }
  Finish(state, rows * rowBits);
}
BENCHMARK(BM_BitmapExpansion)->Unit(benchmark::kMillisecond);

// Input bytes per second (two per sample).
void BM_SixteenBitReduction(benchmark::State& state) {
  const auto& in = Photo();
  std::vector<uint8_t> out(kRow / 2);
  for (auto _ : state) {
    for (size_t at = 0; at + kRow <= in.size(); at += kRow)
      vantor::ReduceSixteenBitSamples(in.data() + at, kRow / 2, out.data());
    benchmark::ClobberMemory();
  }
  Finish(state, in.size() / kRow * kRow);
}
BENCHMARK(BM_SixteenBitReduction)->Unit(benchmark::kMillisecond);

// Input bytes per second; RGB pixels, step 1.5 (a 900 ppi image on a 600 dpi printer).
void BM_HorizontalReduction(benchmark::State& state) {
  const auto& in = Photo();
  std::vector<uint8_t> out(kRow);
  // 4000 / 1.5 is cut down to 2,666 pixels, which span 3,999 source pixels and so stay within the
  // row.
  const size_t outputWidth = static_cast<size_t>((kRow / 3) / 1.5);
  for (auto _ : state) {
    for (size_t at = 0; at + kRow <= in.size(); at += kRow)
      vantor::ReduceRowHorizontally(in.data() + at, outputWidth, 3, 1.5, out.data());
    benchmark::ClobberMemory();
  }
  Finish(state, in.size() / kRow * kRow);
}
BENCHMARK(BM_HorizontalReduction)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
