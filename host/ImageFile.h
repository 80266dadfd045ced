// Opens an image file of any format the host reads, chosen by the file's first bytes. The file
// is opened once: the reader keeps that handle for the whole job, so a file replaced or renamed
// while it prints does not change what is printed.
#pragma once
#include <cstdio>
#include <memory>
#include <string>

#include "host/ImageSource.h"

namespace vantor::host {

// How the file is to be taken.
struct ImageOptions {
  int page = 0;            // 1-based page of a multi-page file; 0: the first, with a notice
  bool autorotate = true;  // turn the picture as its orientation tag says
};

// The open file a reader reads through.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Throws ImageError naming the file and the problem (missing, unreadable, unknown format,
// unsupported layout), ImageMemoryError when decoding it would take more memory than allowed.
std::unique_ptr<ImageSource> OpenImage(const std::string& path, const ImageOptions& options = {});

// The editor's name of an image mode, for messages ("RGB Color", "Duotone", ...).
std::string ModeName(int mode);

}  // namespace vantor::host
