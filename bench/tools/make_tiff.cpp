// make_tiff: writes an 8-bit Grayscale, RGB or CMYK TIFF of any size for the benchmarks, one
// row at a time, so that even the tallest image needs only one row of memory.
//   make_tiff PATH WIDTH HEIGHT SAMPLES(1|3|4) PPI [none|lzw]
#include <tiffio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 6 && argc != 7) {
    std::fprintf(stderr, "usage: make_tiff PATH WIDTH HEIGHT SAMPLES(1|3|4) PPI [none|lzw]\n");
    return 2;
  }
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]), samples = std::atoi(argv[4]);
  const float ppi = static_cast<float>(std::atof(argv[5]));
  const bool lzw = argc == 7 && std::strcmp(argv[6], "lzw") == 0;
  TIFF* tif = TIFFOpen(argv[1], "w8");
  if (!tif || width <= 0 || height <= 0 || (samples != 1 && samples != 3 && samples != 4)) {
    std::fprintf(stderr, "make_tiff: cannot write %s\n", argv[1]);
    return 1;
  }
  const int photometric = samples == 1 ? PHOTOMETRIC_MINISBLACK : samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_SEPARATED;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
  if (lzw) TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
  TIFFSetField(tif, TIFFTAG_XRESOLUTION, ppi);
  TIFFSetField(tif, TIFFTAG_YRESOLUTION, ppi);
  TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  // A picture with gradients and some noise, so that neither packing nor the encoders see
  // only flat runs.
  std::vector<unsigned char> row(static_cast<size_t>(width) * samples);
  unsigned seed = 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      for (int s = 0; s < samples; ++s) {
        seed = seed * 1103515245u + 12345u;
        row[static_cast<size_t>(x) * samples + s] =
            static_cast<unsigned char>((x / 4 + y / 8 + s * 60) + ((seed >> 16) & 15));
      }
    if (TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) < 0) {
      std::fprintf(stderr, "make_tiff: cannot write row %d\n", y);
      return 1;
    }
  }
  TIFFClose(tif);
  return 0;
}
