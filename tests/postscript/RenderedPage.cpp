/*
 * Works out in plain arithmetic what a printed page should look like and compares it with a
 * rendered one. ExpectedImage takes the host image and job options, picks the pixels that the
 * output geometry selects, and turns each into device colour. ComparePage sets that image on white
 * paper at each placement and measures the difference from the page. The helpers above them
 * convert Lab and calibrated monitor colours to sRGB, since those are the modes where samples are
 * not simply copied, inverted or looked up.
 */
#include "tests/postscript/RenderedPage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "framework/Fixed.h"
#include "postscript/ImageModes.h"
#include "postscript/OutputGeometry.h"

namespace vantor::test {
namespace {

double SrgbEncode(double linear) {
  // Clamping comes first because the colour matrices can give values outside 0 to 1, and a
  // negative one must not reach the power.
  linear = std::clamp(linear, 0.0, 1.0);
  return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
}

uint8_t ToByte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

// CIE L*a*b* (D65 white) to sRGB.
void LabToSrgb(const uint8_t* lab, uint8_t* rgb) {
  // Lightness is stored as 0 to 255 for 0 to 100, while a and b are offset by 128. A neutral
  // colour therefore has 128 in both, and {255, 128, 128} gives fy = 1, the white point itself.
  const double L = lab[0] * 100.0 / 255.0, a = lab[1] - 128.0, b = lab[2] - 128.0;
  // Undoes the Lab curve: a cube above 6/29 and a straight line below, which meet at that point.
  auto finv = [](double t) { return t >= 6.0 / 29 ? t * t * t : (t - 4.0 / 29) * 108.0 / 841; };
  const double fy = (L + 16) / 116;
  const double X = 0.9505 * finv(fy + a / 500), Y = finv(fy), Z = 1.0890 * finv(fy - b / 200);
  rgb[0] = ToByte(SrgbEncode(3.2406 * X - 1.5372 * Y - 0.4986 * Z));
  rgb[1] = ToByte(SrgbEncode(-0.9689 * X + 1.8758 * Y + 0.0415 * Z));
  rgb[2] = ToByte(SrgbEncode(0.0557 * X - 0.2040 * Y + 1.0570 * Z));
}

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix m{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
  return m;
}

std::array<double, 3> Apply(const Matrix& m, const std::array<double, 3>& v) {
  return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2], m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
          m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Divides the cofactors by the determinant, so the matrix must not be singular.
Matrix Inverse(const Matrix& m) {
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  Matrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Taking the next two indices in a circle gives each cofactor its sign without a separate
      // rule, and using j for rows and i for columns does the transposition.
      const int i1 = (j + 1) % 3, i2 = (j + 2) % 3, j1 = (i + 1) % 3, j2 = (i + 2) % 3;
      r[i][j] = (m[i1][j1] * m[i2][j2] - m[i1][j2] * m[i2][j1]) / det;
    }
  return r;
}

// From the calibrated monitor's linear RGB to linear sRGB: the monitor's primaries to XYZ, the
// monitor's white adapted to D65 (Bradford, as colour management does), XYZ to sRGB.
Matrix MonitorToSrgb(const std::array<double, 10>& v) {
  // v[0] is the gamma, followed by x, y pairs for red, green and blue, then white at v[7] and
  // v[8]. Each y is a divisor below and must not be zero.
  const double xs[3] = {v[1], v[3], v[5]}, ys[3] = {v[2], v[4], v[6]};
  Matrix primaries{};
  for (int c = 0; c < 3; ++c) {
    primaries[0][c] = xs[c] / ys[c];
    primaries[1][c] = 1;
    primaries[2][c] = (1 - xs[c] - ys[c]) / ys[c];
  }
  const std::array<double, 3> white = {v[7] / v[8], 1, (1 - v[7] - v[8]) / v[8]};
  // The chromaticities fix only the direction of each primary. This solves for the three strengths
  // at which full red, green and blue add up to the monitor's white.
  const auto scale = Apply(Inverse(primaries), white);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) primaries[r][c] *= scale[c];
  const Matrix bradford = {{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};
  const auto from = Apply(bradford, white), to = Apply(bradford, {0.9505, 1.0, 1.0890});
  Matrix gain{};
  // In the Bradford space the adaptation is one factor per channel, the D65 response over the
  // monitor's, so the monitor's white lands exactly on D65.
  for (int i = 0; i < 3; ++i) gain[i][i] = to[i] / from[i];
  const Matrix adapt = Multiply(Inverse(bradford), Multiply(gain, bradford));
  const Matrix toSrgb = {{{3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}}};
  // Read from right to left: RGB to XYZ, adaptation, then XYZ to linear sRGB. The order cannot be
  // changed.
  return Multiply(toSrgb, Multiply(adapt, primaries));
}

// The monitor description the prolog uses: the host's, or the standard monitor it falls back
// to when the host sends zeros.
std::array<double, 10> MonitorValues(const std::array<int32_t, 10>& monitor) {
  std::array<double, 10> v{};
  for (int i = 0; i < 10; ++i) v[i] = FixedToDouble(monitor[i]);
  // A gamma of zero alone decides, and all ten values are then replaced together, so host values
  // and standard ones are never mixed.
  if (v[0] == 0) v = {1.7999, 0.625, 0.3399, 0.2799, 0.5949, 0.1549, 0.0699, 0.2829, 0.2979, 0.5};
  return v;
}

}  // namespace

// Everything but CMYK is compared as RGB, gray and bitmap included, so those modes fill three
// equal components.
GsColor DeviceColorOf(int16_t mode) {
  switch (mode) {
    case imagemode::kCmyk: return GsColor::Cmyk;
    default: return GsColor::Rgb;
  }
}

GsPage ExpectedImage(const HostImage& image, const JobOptions& o) {
  OutputSizeInputs size;
  size.scale = o.scale;
  size.imageWidth = image.width;
  size.imageHeight = image.height;
  // One resolution serves both axes, as 16.16 fixed point: 72 becomes 72 x 65536 = 4718592.
  size.imageHResFixed = size.imageVResFixed = static_cast<int32_t>(std::lround(image.resolution * 65536));
  size.modelResolution = o.modelResolution;
  size.fastPreview = o.fastPreview;
  const OutputGeometry g = ComputeOutputSize(size);

  GsPage out;
  out.width = g.outputWidth;
  out.height = g.outputHeight;
  const GsColor color = DeviceColorOf(image.mode);
  out.components = color == GsColor::Gray ? 1 : color == GsColor::Rgb ? 3 : 4;
  out.samples.resize(static_cast<size_t>(out.width) * out.height * out.components);
  const int planes = image.Planes();
  // The calibrated RGB space: the monitor's gamma and primaries.
  const std::array<double, 10> monitor = MonitorValues(o.monitor);
  const double gamma = monitor[0];
  const Matrix monitorToSrgb = MonitorToSrgb(monitor);
  for (int32_t y = 0; y < out.height; ++y) {
    const uint8_t* row = image.Row(g.SourceRow(y));
    // Starting at 0.5 and truncating gives the pixel choice of the row reduction: a step of 2.5
    // passes 0.5, 3.0, 5.5 and picks 0, 3, 5. An unreduced row uses x itself.
    double p = 0.5;
    for (int32_t x = 0; x < out.width; ++x, p += g.ReducesWidth() ? g.horizontalStep : 1.0) {
      const int32_t sx = g.ReducesWidth() ? static_cast<int32_t>(p) : x;
      uint8_t* d = out.samples.data() + (static_cast<size_t>(y) * out.width + x) * out.components;
      uint8_t s[4] = {};
      // Bitmaps are packed eight pixels to a byte and are read in their own case below. For 16-bit
      // modes the + 1 takes the high byte of a little-endian sample.
      for (int c = 0; c < planes && image.mode != imagemode::kBitmap; ++c)
        s[c] = imagemode::IsSixteenBit(image.mode) ? row[2 * (static_cast<size_t>(sx) * planes + c) + 1]
                                                     : row[static_cast<size_t>(sx) * planes + c];
      switch (image.mode) {
        case imagemode::kBitmap:
          // The leftmost pixel is the highest bit, and a set bit is black.
          d[0] = d[1] = d[2] = (row[sx / 8] & (0x80 >> (sx % 8))) ? 0 : 255;
          break;
        case imagemode::kIndexed:
          d[0] = image.red[s[0]];
          d[1] = image.green[s[0]];
          d[2] = image.blue[s[0]];
          break;
        case imagemode::kCmyk:
          // The host stores CMYK inverted, so a sample of 0 is full ink, 255 on the device.
          for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(255 - s[c]);
          break;
        case imagemode::kLab:
          LabToSrgb(s, d);
          break;
        case imagemode::kRgb:
        case imagemode::kRgb48:
          if (o.calibratedRgb) {
            // The gamma makes the samples linear before the matrix is applied; SrgbEncode then
            // clips and encodes the result.
            const auto rgb = Apply(monitorToSrgb, {std::pow(s[0] / 255.0, gamma), std::pow(s[1] / 255.0, gamma),
                                                   std::pow(s[2] / 255.0, gamma)});
            for (int c = 0; c < 3; ++c) d[c] = ToByte(SrgbEncode(rgb[c]));
          } else {
            std::copy_n(s, 3, d);
          }
          break;
        default:  // gray modes, rendered on an RGB device
          d[0] = d[1] = d[2] = s[0];
          break;
      }
    }
  }
  return out;
}

// Returns an empty string when the page matches and otherwise a description of the differences, so
// the caller can print it as it stands.
std::string ComparePage(const GsPage& page, const GsPage& expected, const std::vector<Placement>& at,
                        bool landscape, const Tolerance& tolerance) {
  std::ostringstream report;
  if (page.components != expected.components) return "the page has the wrong colour model";
  // For CMYK, white paper is no ink, 0; for the others it is full light, 255.
  const uint8_t white = page.components == 4 ? 0 : 255;
  // The expected page: white paper with the image at each placement.
  std::vector<uint8_t> want(page.samples.size(), white);
  const int userHeight = landscape ? page.width : page.height;
  for (const Placement& p : at) {
    for (int r = 0; r < expected.height; ++r) {
      for (int c = 0; c < expected.width; ++c) {
        const int ux = p.x + c, uy = p.y + expected.height - 1 - r;  // user space, y up
        const int col = landscape ? uy : ux;
        const int line = landscape ? ux : userHeight - 1 - uy;
        // Leaving here also keeps the copy below from writing outside the expected page.
        if (col < 0 || line < 0 || col >= page.width || line >= page.height) return "an image copy falls off the page";
        std::copy_n(expected.Pixel(c, r), page.components,
                    want.data() + (static_cast<size_t>(line) * page.width + col) * page.components);
      }
    }
  }
  size_t bad = 0;
  int worst = 0;
  double total = 0;
  // The whole page is compared, so a stray mark on the white paper counts as a difference too.
  for (size_t i = 0; i < want.size(); ++i) {
    const int diff = std::abs(int{want[i]} - int{page.samples[i]});
    worst = std::max(worst, diff);
    // Worst and total are updated before the tolerance check, so small differences still weigh on
    // the mean.
    total += diff;
    if (diff <= tolerance.largest) continue;
    // Counting goes on after eight, but only the first eight are listed.
    if (++bad <= 8) {
      const size_t pixel = i / page.components;
      report << "  at (" << pixel % page.width << ", " << pixel / page.width << ") sample " << i % page.components
             << ": want " << int{want[i]} << ", got " << int{page.samples[i]} << "\n";
    }
  }
  // The mean is taken over the samples of the image copies, not the white paper around them.
  const double imageSamples = static_cast<double>(expected.samples.size()) * at.size();
  const double mean = imageSamples > 0 ? total / imageSamples : 0;
  // Both limits must hold: a slight shift over the whole image can fail on the mean with no sample
  // beyond the largest difference allowed.
  if (bad == 0 && mean <= tolerance.mean) return "";
  return std::to_string(bad) + " samples differ by more than " + std::to_string(tolerance.largest) + " (worst " +
         std::to_string(worst) + ", mean " + std::to_string(mean) + " against " + std::to_string(tolerance.mean) +
         "):\n" + report.str();
}

}  // namespace vantor::test
