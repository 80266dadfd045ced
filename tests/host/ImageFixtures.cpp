/*
 * Writes test pictures whose samples are computed from their position, so a test can work out what
 * a reader should return without stored reference images. TIFF and PNG rows are filled from
 * Pattern and packed at the file's bit depth, while JPEG rows come from the smoother JpegPattern.
 * Each writer follows its library's fixed order: open the file, describe the picture, write the
 * rows from top to bottom, then finish and close. The description has to be complete before the
 * first row, because row and tile sizes are derived from it. A file that cannot be opened raises
 * std::runtime_error.
 */
#include "tests/host/ImageFixtures.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace vantor::host::test {

// The x * y term keeps one row from being just a shifted copy of another. Pattern(2, 3, 1, 256) is
// 74 + 303 + 59 + 6 = 442, which wraps to 186. With the largest max in use, 65536, the result
// still fits 16 bits.
uint16_t Pattern(int x, int y, int s, uint32_t max) {
  return static_cast<uint16_t>((static_cast<uint32_t>(x) * 37u + static_cast<uint32_t>(y) * 101u +
                                static_cast<uint32_t>(s) * 59u + static_cast<uint32_t>(x * y)) % max);
}

namespace {

// Row y of plane group `plane` (-1: all samples interleaved), packed at `bits` per sample.
std::vector<uint8_t> PackRow(const TiffSpec& spec, int y, int plane, int width, int page = 0) {
  const int samples = plane < 0 ? spec.samples : 1;
  const uint32_t max = spec.bits == 16 ? 65536u : (1u << spec.bits);
  // Rounded up to whole bytes: 17 one-bit pixels take (17 + 7) / 8 = 3.
  std::vector<uint8_t> row((static_cast<size_t>(width) * samples * spec.bits + 7) / 8, 0);
  size_t bit = 0;
  for (int x = 0; x < width; ++x) {
    for (int k = 0; k < samples; ++k) {
      const int s = plane < 0 ? k : plane;
      // Columns past the image width exist only as tile padding and hold 0.
      const uint16_t v = x < spec.width ? Pattern(x + 7 * page, y, s, max) : 0;
      if (spec.bits == 16) {
        std::memcpy(&row[bit / 8], &v, 2);  // libtiff takes native order
      } else if (spec.bits == 8) {
        row[bit / 8] = static_cast<uint8_t>(v);
      } else {
        // Depths below 8 are packed from the highest bit down. This loop advances bit itself, so
        // the continue below must skip the common step.
        for (int b = spec.bits - 1; b >= 0; --b, ++bit)
          if (v >> b & 1) row[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
        continue;
      }
      bit += spec.bits;
    }
  }
  return row;
}

}  // namespace

void WriteTiff(const std::string& path, const TiffSpec& spec) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  if (!tif) throw std::runtime_error("cannot write " + path);
  // TIFFWriteDirectory ends a page and starts an empty directory, so every tag is set again for
  // each page. A single page is left for TIFFClose to write.
  for (int page = 0; page < spec.pages; ++page) {
    if (spec.orientation) TIFFSetField(tif, TIFFTAG_ORIENTATION, spec.orientation);
    if (spec.pages > 1) TIFFSetField(tif, TIFFTAG_PAGENUMBER, page, spec.pages);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, spec.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, spec.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, spec.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, spec.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, spec.photometric);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, spec.sampleFormat);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, spec.compression);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, spec.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (spec.extraSamples > 0) {
      std::vector<uint16_t> kinds(spec.extraSamples, EXTRASAMPLE_ASSOCALPHA);
      TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, spec.extraSamples, kinds.data());
    }
    if (spec.xResolution) TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(*spec.xResolution));
    if (spec.yResolution) TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(*spec.yResolution));
    if (spec.xResolution || spec.yResolution) TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, spec.resolutionUnit);
    if (!spec.colormap.empty()) {
      // The three colours lie one after another: of 768 entries, red starts at 0, green at 256 and
      // blue at 512.
      const size_t n = spec.colormap.size() / 3;
      TIFFSetField(tif, TIFFTAG_COLORMAP, spec.colormap.data(), spec.colormap.data() + n, spec.colormap.data() + 2 * n);
    }
    const int groups = spec.separate ? spec.samples : 1;
    if (spec.tileSize > 0) {
      TIFFSetField(tif, TIFFTAG_TILEWIDTH, spec.tileSize);
      TIFFSetField(tif, TIFFTAG_TILELENGTH, spec.tileSize);
      // Rounded up so that the last column is covered: width 37 with tiles of 16 gives 3 tiles and
      // a padded width of 48.
      const int across = (spec.width + spec.tileSize - 1) / spec.tileSize;
      const int paddedWidth = across * spec.tileSize;
      std::vector<uint8_t> tile(TIFFTileSize(tif));
      for (int g = 0; g < groups; ++g) {
        for (int ty = 0; ty < spec.height; ty += spec.tileSize) {
          // Rows of this tile row at the padded width, then cut into tiles.
          std::vector<std::vector<uint8_t>> rows;
          // Rows below the image are filler and repeat row 0, since a tile is stored whole even at
          // the bottom edge.
          for (int r = 0; r < spec.tileSize; ++r)
            rows.push_back(PackRow(spec, ty + r < spec.height ? ty + r : 0, spec.separate ? g : -1, paddedWidth));
          const size_t tileRow = TIFFTileRowSize(tif);
          for (int t = 0; t < across; ++t) {
            // Cutting at byte offsets works for packed bits too, because TIFF tile widths are
            // multiples of 16: a one-bit tile row is exactly 2 bytes.
            for (int r = 0; r < spec.tileSize; ++r) std::memcpy(&tile[r * tileRow], &rows[r][t * tileRow], tileRow);
            TIFFWriteTile(tif, tile.data(), t * spec.tileSize, ty, 0, static_cast<uint16_t>(g));
          }
        }
      }
    } else {
      TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, spec.rowsPerStrip);
      for (int g = 0; g < groups; ++g)
        for (int y = 0; y < spec.height; ++y) {
          std::vector<uint8_t> row = PackRow(spec, y, spec.separate ? g : -1, spec.width, page);
          if (TIFFWriteScanline(tif, row.data(), y, static_cast<uint16_t>(g)) < 0)
            throw std::runtime_error("cannot write a row of " + path);
        }
    }
    if (spec.pages > 1) TIFFWriteDirectory(tif);
  }
  TIFFClose(tif);
}

void WritePng(const std::string& path, const PngSpec& spec) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error in a later call by jumping back here, where it is turned into an
  // exception.
  if (setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng failed writing " + path);
  png_init_io(png, file);
  png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (spec.pixelsPerMetre) png_set_pHYs(png, info, *spec.pixelsPerMetre, *spec.pixelsPerMetre, PNG_RESOLUTION_METER);
  std::vector<png_color> palette;
  for (int i = 0; i < spec.paletteSize; ++i)
    palette.push_back({static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i / 2)});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  const uint32_t max = spec.depth == 16 ? 65536u : (1u << spec.depth);
  // For Adam7 this returns 7, and libpng then expects all rows in each pass and picks the pixels
  // that belong to it.
  const int passes = spec.interlaced ? png_set_interlace_handling(png) : 1;
  std::vector<uint8_t> row(png_get_rowbytes(png, info));
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < spec.height; ++y) {
      // Samples are merged with OR below, so bits of the previous row must be cleared first.
      std::fill(row.begin(), row.end(), 0);
      size_t bit = 0;
      for (int x = 0; x < spec.width; ++x)
        for (int s = 0; s < channels; ++s, bit += spec.depth) {
          const uint16_t v = Pattern(x, y, s, max);
          if (spec.depth == 16) {
            row[bit / 8] = static_cast<uint8_t>(v >> 8);  // PNG is big-endian
            row[bit / 8 + 1] = static_cast<uint8_t>(v);
          } else {
            // The first sample goes to the high bits: at depth 2 and bit 4 the shift is 8 - 2 - 4
            // = 2. At depth 8 it is 0.
            row[bit / 8] |= static_cast<uint8_t>(v << (8 - spec.depth - bit % 8));
          }
        }
      png_write_row(png, row.data());
    }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// The sum wraps at 256. At the default size RGB peaks at 40 + 92 + 45 + 60 = 237, but plane 3 of
// CMYK reaches 267 in the last corner and is stored as 11.
uint8_t JpegPattern(int x, int y, int s) { return static_cast<uint8_t>(40 + 4 * x + 3 * y + 30 * s); }

void WriteJpeg(const std::string& path, const JpegSpec& spec) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = spec.width;
  cinfo.image_height = spec.height;
  cinfo.input_components = spec.components;
  cinfo.in_color_space = spec.components == 1 ? JCS_GRAYSCALE : spec.components == 4 ? JCS_CMYK : JCS_RGB;
  // Derives the file's colour space from in_color_space, so that must be set before; it also
  // resets the density, so that is set after.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 100, TRUE);
  cinfo.density_unit = static_cast<UINT8>(spec.densityUnit);
  cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(spec.density);
  if (spec.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  if (spec.exifOrientation) {
    // "Exif", a little-endian TIFF header and one IFD entry: Orientation, SHORT, 1 value.
    const uint8_t exif[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 0x01, 3, 0,
                            1, 0, 0, 0, static_cast<uint8_t>(spec.exifOrientation), 0, 0, 0, 0, 0, 0, 0};
    // libjpeg takes extra markers only between jpeg_start_compress and the first scanline.
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif, sizeof exif);
  }
  std::vector<uint8_t> row(static_cast<size_t>(spec.width) * spec.components);
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x)
      for (int s = 0; s < spec.components; ++s) row[x * spec.components + s] = JpegPattern(x, y, s);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(file);
}

}  // namespace vantor::host::test
