/*
 * Builds a synthetic image, turns it into a complete PostScript job, and works out where its
 * copies should land on the page. BuildJob computes the output geometry first, because the prolog,
 * the row encoder and the band size all have to agree on it. The prolog and page setup come next,
 * then the encoded rows, the end marks and the trailer. ExpectedPlacements does its own arithmetic
 * from the image and options instead of using that geometry, so it can serve as an independent
 * check. Fixed noise and a fixed clock make the output repeatable.
 */
#include "tests/postscript/TestJob.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <ctime>

#include "framework/Resources.h"
#include "postscript/BandLimits.h"
#include "postscript/ImageModes.h"
#include "postscript/OutputGeometry.h"
#include "postscript/PostScriptStrings.h"
#include "postscript/PrologTemplate.h"
#include "postscript/RowEncoder.h"

namespace vantor::test {
namespace {

// Rounds to the nearest 1/65536, so 72.0 becomes 4718592. The value has to stay below 32768 to fit
// the signed 32-bit result.
int32_t FixedFromDouble(double value) { return static_cast<int32_t>(std::lround(value * 65536.0)); }

// A constant time keeps the job text the same from run to run. In std::tm, years count from 1900
// and months from 0.
std::tm FixedClock() {
  std::tm t{};
  t.tm_year = 105;
  t.tm_mon = 6;
  t.tm_mday = 14;
  t.tm_hour = 15;
  t.tm_min = 4;
  t.tm_sec = 9;
  return t;
}

// The fragment as the loader appends it: stored CR LF lines with a final CR, then one LF.
std::string Fragment(int id, const char* inlineText) {
  // The stored resource wins when it is found. Otherwise the inline text is given the same shape,
  // each LF becoming CR LF and a last CR LF being added.
  if (auto stored = FindRawResource("S" + std::to_string(id))) return std::string(*stored) + "\n";
  std::string text;
  for (const char* p = inlineText; *p; ++p) text += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
  return text + "\r\n";
}

}  // namespace

int HostImage::Planes() const { return imagemode::PlanesOf(mode); }

// Rows carry no padding beyond whole bytes: a Bitmap row of 10 pixels takes 2 bytes, and a 16-bit
// RGB row of 2 pixels takes 2 * 3 * 2 = 12.
size_t HostImage::RowBytes() const {
  if (mode == imagemode::kBitmap) return (static_cast<size_t>(width) + 7) / 8;
  return static_cast<size_t>(width) * Planes() * (imagemode::IsSixteenBit(mode) ? 2 : 1);
}

// The same arguments give the same image. Noise is drawn in pixel and plane order, so an added or
// removed noise() call changes the samples after it.
HostImage MakeTestImage(int16_t mode, int32_t width, int32_t height, uint32_t seed) {
  HostImage image;
  image.mode = mode;
  image.width = width;
  image.height = height;
  // The new bytes are zero, which the Bitmap branch relies on because it only sets bits.
  image.bytes.resize(image.RowBytes() * height);
  uint32_t state = seed * 2654435761u + 12345u;
  auto noise = [&state] {
    state = state * 1664525u + 1013904223u;
    // Takes the top eight bits, as the low bits of such a generator repeat after short periods.
    // The result runs from -128 to 127.
    return static_cast<int>(state >> 24) - 128;
  };
  const int planes = image.Planes();
  const bool wide = imagemode::IsSixteenBit(mode);
  for (int32_t y = 0; y < height; ++y) {
    uint8_t* row = image.bytes.data() + image.RowBytes() * y;
    for (int32_t x = 0; x < width; ++x) {
      // A flat band on the left (runs for the packer), a gradient with noise elsewhere, and an
      // edge in the middle.
      const bool flat = x < width / 5;
      for (int p = 0; p < planes; ++p) {
        int v = flat ? 40 + 60 * p : (x * 255 / std::max(1, width - 1) + y * 97 / std::max(1, height) + 53 * p) % 256;
        if (!flat) v += noise() / 8;
        // Inverts the lower right quarter, which makes the edge. The flat band ends at a fifth of
        // the width, so it is never inverted.
        if (x > width / 2 && y > height / 2) v = 255 - v;
        if (mode == imagemode::kLab) {
          // Keep L*a*b* colours inside the RGB gamut: L* 30 to 90, a* and b* within +-25.
          v = p == 0 ? 77 + (v & 255) * 153 / 255 : 128 - 25 + (v & 255) * 50 / 255;
        }
        v = std::clamp(v, 0, 255);
        if (mode == imagemode::kBitmap) {
          // Dark samples set their bit, with the leftmost pixel in the high bit: x = 10 goes to
          // byte 1, mask 0x20.
          if (v < 128) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        } else if (wide) {
          // Multiplying by 257 maps 0..255 onto 0..65535. The added -128..127 makes the low byte
          // differ from the high one, so mixing up the two bytes shows.
          const int sample = v * 257 + (noise() & 0xFF) - 128;
          const uint16_t s = static_cast<uint16_t>(std::clamp(sample, 0, 65535));
          row[2 * (static_cast<size_t>(x) * planes + p)] = static_cast<uint8_t>(s & 0xFF);
          row[2 * (static_cast<size_t>(x) * planes + p) + 1] = static_cast<uint8_t>(s >> 8);
        } else {
          row[static_cast<size_t>(x) * planes + p] = static_cast<uint8_t>(v);
        }
      }
    }
  }
  // Three different ramps, so a swapped palette channel changes the colours. BuildJob reads them
  // for Indexed images alone.
  for (int i = 0; i < 256; ++i) {
    image.red[i] = static_cast<uint8_t>(i);
    image.green[i] = static_cast<uint8_t>(255 - i);
    image.blue[i] = static_cast<uint8_t>((i * 7) & 0xFF);
  }
  return image;
}

// Expects zero or more. The fraction is scaled by 65535 and rounded up: 1500 gives 1 and 32768,
// that is 98304. Rounding up matters because dividing back by 65535 and cutting to thousandths
// then yields 500, not 499. The largest part, 999, gives 65470 and cannot spill into the whole
// number.
int32_t FixedFromThousandths(int thousandths) {
  const int32_t whole = thousandths / 1000, part = thousandths % 1000;
  return (whole << 16) | static_cast<int32_t>((part * 65535 + 999) / 1000);
}

// The order is fixed: the first fragment opens the dictionary, the second closes it and sets the
// page device, and the third starts the procedure that the image data follows.
std::string PageSetupFrame() {
  return Fragment(32000,
                  "% Page Device Setup\n\n<<\n% Page size and number of copies:\n"
                  "   /PageSize [paperWidth paperHeight]\n   /NumCopies copyCount") +
         Fragment(32001, ">> setpagedevice") + Fragment(32002, "ProcessImage");
}

std::string BuildJob(const HostImage& image, const JobOptions& o) {
  OutputSizeInputs size;
  size.scale = o.scale;
  size.imageWidth = image.width;
  size.imageHeight = image.height;
  size.imageHResFixed = size.imageVResFixed = FixedFromDouble(image.resolution);
  size.modelResolution = o.modelResolution;
  size.fastPreview = o.fastPreview;
  const OutputGeometry geometry = ComputeOutputSize(size);

  PrologInputs in;
  in.documentName = "C:\\Tests\\fidelity.psd";
  in.imageMode = image.mode;
  in.imageWidth = image.width;
  in.imageHeight = image.height;
  in.imageHRes = in.imageVRes = image.resolution;
  in.scale = o.scale;
  // The model's boxes: portrait (bottom, top, left, right); landscape comes rotated.
  const double across = o.landscape ? o.paperHeight : o.paperWidth;
  // Landscape swaps the sides: paper of 612 by 792 points becomes 792 across and 612 down.
  const double down = o.landscape ? o.paperWidth : o.paperHeight;
  in.paperBox = {0, down, 0, across};
  in.imageableExtent = {0, down, 0, across};
  in.landscape = o.landscape;
  in.outputWidth = geometry.outputWidth;
  in.outputHeight = geometry.outputHeight;
  in.asciiData = o.ascii85;
  in.compressImageData = o.pack;
  in.calibratedRgb = o.calibratedRgb;
  in.centerImages = o.center;
  in.rows = o.rows;
  in.columns = o.columns;
  in.separation = o.separationInches;
  in.monitor = o.monitor;
  const PrologFieldTable fields = FillPrologFields(in, FixedClock);
  std::string palette;
  if (image.mode == imagemode::kIndexed)
    palette = o.ascii85 ? BuildHexPaletteBlock(image.red.data(), image.green.data(), image.blue.data())
                        : BuildPaletteBlock(image.red.data(), image.green.data(), image.blue.data());
  std::string job = BuildProlog(fields, image.mode == imagemode::kIndexed ? &palette : nullptr);
  job += PageSetupFrame();

  // The rows, in the order the job flow sends them.
  const int planes = image.Planes();
  // Planes travel together only for a single unpacked copy. Several copies or packing send one
  // plane at a time, which also makes the rows that must fit a string shorter.
  const bool interleaved = o.rows * o.columns == 1 && !o.pack;
  const int perPass = interleaved ? planes : 1;
  // Checked before RowsPerBand, whose result is the step of the band loop and must be at least 1.
  if (auto refused = CheckRowFitsPrologStrings(geometry.outputWidth, perPass)) throw std::runtime_error(*refused);
  RowEncoder encoder(image.width, planes);
  RowFormat format;
  format.imageMode = image.mode;
  format.planesPerPass = perPass;
  format.outputWidth = geometry.outputWidth;
  format.reduceWidth = geometry.ReducesWidth();
  format.horizontalStep = geometry.horizontalStep;
  format.pack = o.pack;
  format.ascii85 = o.ascii85;
  encoder.StartJob(format);
  const int32_t band = RowsPerBand(geometry.outputWidth, perPass, geometry.outputHeight);
  const size_t sampleBytes = imagemode::IsSixteenBit(image.mode) ? 2 : 1;
  std::vector<uint8_t> planeRow(image.RowBytes());
  // Within a band, every row of one plane goes out before the next plane. With 1000 rows and a
  // band of 655, the planes of rows 0 to 654 are sent first, then those of rows 655 to 999.
  for (int32_t start = 0; start < geometry.outputHeight; start += band) {
    const int32_t end = std::min(start + band, geometry.outputHeight);
    for (int plane = 0; plane < (interleaved ? 1 : planes); ++plane) {
      for (int32_t row = start; row < end; ++row) {
        const uint8_t* host = image.Row(geometry.SourceRow(row));
        // For plane 1 of a 16-bit RGB row, pixel 2 is read from byte (2 * 3 + 1) * 2 = 14 and
        // stored at byte 4.
        if (!interleaved && planes > 1) {
          // The host delivers only the requested plane of each pixel.
          for (int32_t x = 0; x < image.width; ++x)
            for (size_t b = 0; b < sampleBytes; ++b)
              planeRow[x * sampleBytes + b] = host[(static_cast<size_t>(x) * planes + plane) * sampleBytes + b];
          host = planeRow.data();
        }
        const auto bytes = encoder.EncodeRow(host);
        job.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      }
    }
  }
  // The packer's end mark goes first so that it is ASCII85 encoded with the data; FinishAscii85
  // then flushes the remainder and closes the stream.
  if (o.pack) {
    const auto bytes = encoder.EncodeEndOfData();
    job.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  if (o.ascii85) {
    const auto bytes = encoder.FinishAscii85();
    job.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  job += LoadString(kStringTrailer);
  return job;
}

std::vector<Placement> ExpectedPlacements(const HostImage& image, const JobOptions& o, int dpi) {
  // Sizes in device pixels; the tests choose sizes that are whole pixels.
  const double toPixels = dpi / 72.0;
  const double sx = 72.0 * o.scale * image.width / image.resolution * toPixels;
  const double sy = 72.0 * o.scale * image.height / image.resolution * toPixels;
  const double sep = o.separationInches * 72.0 * toPixels;
  const double areaW = (o.landscape ? o.paperHeight : o.paperWidth) * toPixels;
  const double areaH = (o.landscape ? o.paperWidth : o.paperHeight) * toPixels;
  double xstart = 0, ystart = 0;
  if (o.center) {
    // The last column has no gap after it, so one separation is taken off. Two 72-pixel copies
    // with a gap of 36 take 180 pixels, and on a 612-pixel area they start at 216 and 324.
    xstart = (areaW - (o.columns * (sx + sep) - sep)) / 2;
    ystart = (areaH - (o.rows * (sy + sep) - sep)) / 2;
  }
  std::vector<Placement> out;
  // Copies are listed row by row from the bottom, left to right. Each position is rounded from the
  // exact sum, so rounding errors do not build up across the grid.
  for (int r = 0; r < o.rows; ++r)
    for (int c = 0; c < o.columns; ++c)
      out.push_back({static_cast<int>(std::lround(xstart + c * (sx + sep))),
                     static_cast<int>(std::lround(ystart + r * (sy + sep)))});
  return out;
}

}  // namespace vantor::test
