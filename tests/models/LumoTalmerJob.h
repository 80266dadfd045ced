// A complete one-page job for a printer model, assembled the way the print job flow does it:
// the prolog filled from the model's geometry and flags, the model's page setup, a small
// image's rows (packed when the model compresses) and the trailer.
#pragma once
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "framework/Resources.h"
#include "postscript/BandLimits.h"
#include "postscript/ImageModes.h"
#include "postscript/OutputGeometry.h"
#include "postscript/PostScriptStrings.h"
#include "postscript/PrologFields.h"
#include "postscript/PrologTemplate.h"
#include "postscript/RowEncoder.h"
#include "printers/BasePrinter.h"
#include "printers/Fragments.h"

namespace vantor::test {

// The fragments' texts as the loader appends them, in order.
inline std::string FragmentTexts(const std::vector<int>& ids) {
  std::string text;
  for (int id : ids) AppendFragment(text, id);
  return text;
}

// A small host image of 8-bit samples (Grayscale, RGB, CMYK or Lab), a gradient per plane.
struct SmallImage {
  int16_t mode = imagemode::kRgb;
  int32_t width = 24;
  int32_t height = 16;
  std::vector<uint8_t> bytes;

  int Planes() const { return imagemode::PlanesOf(mode); }
  const uint8_t* Row(int32_t y) const {
    return bytes.data() + static_cast<size_t>(width) * Planes() * y;
  }
};

inline SmallImage MakeSmallImage(int16_t mode) {
  SmallImage image;
  image.mode = mode;
  image.bytes.resize(static_cast<size_t>(image.width) * image.height * image.Planes());
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x)
      for (int p = 0; p < image.Planes(); ++p) {
        int v = (x * 255 / (image.width - 1) + 40 * p + 7 * y) % 256;
        // Lab samples: L* over its range, a* and b* near neutral.
        if (mode == imagemode::kLab && p > 0) v = 112 + v / 8;
        const size_t at = (static_cast<size_t>(y) * image.width + x) * image.Planes() + p;
        image.bytes[at] = static_cast<uint8_t>(v);
      }
  return image;
}

inline std::tm FixedJobTime() {
  std::tm t{};
  t.tm_year = 125;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_hour = 9;
  t.tm_min = 30;
  return t;
}

// The prolog fields for `image` printed by `model` in portrait, one copy, centred.
inline PrologFieldTable ModelPrologFields(CBasePrinter& model, const SmallImage& image,
                                          const OutputGeometry& geometry) {
  PrologInputs in;
  in.documentName = "C:\\Scans\\model.psd";
  in.imageMode = image.mode;
  in.imageWidth = image.width;
  in.imageHeight = image.height;
  MediaBox page{}, extent{};
  model.GetPageBox(page, false);
  model.GetImageableExtent(extent, false);
  in.paperBox = {page[0], page[1], page[2], page[3]};
  in.imageableExtent = {extent[0], extent[1], extent[2], extent[3]};
  in.outputWidth = geometry.outputWidth;
  in.outputHeight = geometry.outputHeight;
  in.compressImageData = model.IsCompressImageData();
  in.prologFlagOn = model.IsPrologFlagOn();
  in.calibratedRgb = model.IsCalibratedRGB();
  in.centerImages = true;
  return FillPrologFields(in, FixedJobTime,
                          [&model](PrologFieldTable& f) { model.AdjustPrologFields(f); });
}

// Prolog, the model's page setup (BuildPageSetup runs here), the image data and the trailer.
inline std::string BuildModelJob(CBasePrinter& model, const SmallImage& image) {
  OutputSizeInputs size;
  size.imageWidth = image.width;
  size.imageHeight = image.height;
  size.imageHResFixed = size.imageVResFixed = 72 << 16;
  size.modelResolution = model.GetResolution().cx;
  size.fastPreview = model.IsFastPreview();
  const OutputGeometry geometry = ComputeOutputSize(size);

  std::string job = BuildProlog(ModelPrologFields(model, image, geometry), nullptr);
  model.BuildPageSetup();
  job += model.GetPageSetup();

  // One image: interleaved rows unless packed, then one plane after the other per band.
  const bool pack = model.IsCompressImageData();
  const int planes = image.Planes();
  const int perPass = pack ? 1 : planes;
  RowEncoder encoder(image.width, planes);
  RowFormat format;
  format.imageMode = image.mode;
  format.planesPerPass = perPass;
  format.outputWidth = geometry.outputWidth;
  format.reduceWidth = geometry.ReducesWidth();
  format.horizontalStep = geometry.horizontalStep;
  format.pack = pack;
  encoder.StartJob(format);
  const int32_t band = RowsPerBand(geometry.outputWidth, perPass, geometry.outputHeight);
  std::vector<uint8_t> planeRow(image.width);
  for (int32_t start = 0; start < geometry.outputHeight; start += band) {
    const int32_t end = std::min(start + band, geometry.outputHeight);
    for (int plane = 0; plane < (pack ? planes : 1); ++plane)
      for (int32_t row = start; row < end; ++row) {
        const uint8_t* host = image.Row(geometry.SourceRow(row));
        if (pack) {
          for (int32_t x = 0; x < image.width; ++x)
            planeRow[x] = host[static_cast<size_t>(x) * planes + plane];
          host = planeRow.data();
        }
        const auto bytes = encoder.EncodeRow(host);
        job.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      }
  }
  if (pack) {
    const auto bytes = encoder.EncodeEndOfData();
    job.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  job += LoadString(kStringTrailer);
  return job;
}

}  // namespace vantor::test
