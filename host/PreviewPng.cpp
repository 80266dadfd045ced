// The preview raster written as a PNG file through libpng.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "host/PreviewRaster.h"

namespace vantor::host {

// Needs at least one drawn pixel; the file is opened only after that check.
void PreviewRaster::WritePng(const std::string& path) const {
  if (width_ == 0 || height_ == 0) throw std::runtime_error(path + ": the plug-in drew no preview");
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error(path + ": cannot write the preview: " + std::strerror(errno));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  // libpng reports an error by jumping back here with a nonzero setjmp result, so the calls below
  // need no checks of their own.
  if (ok && setjmp(png_jmpbuf(png))) {
    ok = false;
  } else if (ok) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows lie stride_ pixels apart, but libpng reads just the width_ pixels given in the header.
    for (int y = 0; y < height_; ++y) png_write_row(png, &rgb_[static_cast<size_t>(y) * stride_ * 3]);
    png_write_end(png, nullptr);
  }
  // Runs on success and failure alike, and accepts null pointers.
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a full disk may show only here.
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) throw std::runtime_error(path + ": cannot write the preview");
}

}  // namespace vantor::host
