// What Ghostscript should print for a test job, and the comparison with what it did print.
#pragma once
#include <string>
#include <vector>

#include "tests/postscript/TestJob.h"
#include "tests/support/Ghostscript.h"

namespace vantor::test {

// The device colour model a mode renders to: CMYK for CMYK, RGB for the others. Gray modes go
// to the RGB device because Ghostscript 10.0's 8-bit gray device rounds some gray levels by one,
// while gray to RGB is exact.
GsColor DeviceColorOf(int16_t mode);
// The output-size image (after any reduction) in device colours, rows from the top.
GsPage ExpectedImage(const HostImage& image, const JobOptions& options);

// How far printed samples may be from the expected ones: every sample, and on average over the
// image copies.
struct Tolerance {
  int largest = 0;
  double mean = 0;
};

// Compares `page` with white paper carrying `expected` at each placement. Empty when the
// samples are within `tolerance`; otherwise a description of the differences.
std::string ComparePage(const GsPage& page, const GsPage& expected, const std::vector<Placement>& at,
                        bool landscape, const Tolerance& tolerance);

}  // namespace vantor::test
