// The sample picture that ships in samples/sample.tif: a small photograph-like RGB scene
// (sky and ground gradients, sun, house, trees, a little grain), 600 x 400 at 150 ppi, so that
// the first command a new user types has something to print.
#pragma once
#include <string>

namespace vantor::host {

constexpr int kSampleWidth = 600;
constexpr int kSampleHeight = 400;
constexpr double kSampleResolution = 150.0;

// Red, green and blue of the sample at (x, y); the same on every machine.
void SamplePixel(int x, int y, unsigned char rgb[3]);

// Writes the sample as an LZW-compressed TIFF in strips. Throws std::runtime_error.
void WriteSampleImage(const std::string& path);

}  // namespace vantor::host
