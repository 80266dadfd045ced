/*
 * Points a descriptor at a temporary file and, on Finish, points it back and returns the file's
 * contents. A non-negative saved_ holds the original target and marks a capture still running.
 */
#include "host/StdoutCapture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <vector>

namespace vantor::host {
namespace {

void FlushAll() {
  std::cout.flush();
  std::fflush(stdout);
  std::cerr.flush();
  std::fflush(stderr);
}

}  // namespace

StdoutCapture::StdoutCapture(int descriptor) : descriptor_(descriptor) {
  FlushAll();
  // An unlinked temporary file rather than a pipe: the output may be larger than a pipe holds.
  std::FILE* temp = std::tmpfile();
  if (!temp) throw std::runtime_error("cannot create a temporary file for the dialog output");
  // The duplicate keeps the unlinked file alive after fclose closes temp's own descriptor.
  file_ = dup(fileno(temp));
  std::fclose(temp);
  saved_ = dup(descriptor_);
  if (file_ < 0 || saved_ < 0 || dup2(file_, descriptor_) < 0) {
    if (file_ >= 0) close(file_);
    if (saved_ >= 0) close(saved_);
    file_ = saved_ = -1;
    throw std::runtime_error(descriptor_ == STDOUT_FILENO ? "cannot redirect standard output" : "cannot redirect standard error");
  }
}

StdoutCapture::~StdoutCapture() { Finish(); }

std::string StdoutCapture::Finish() {
  // A second call, such as the destructor's after an explicit Finish, returns empty text.
  if (saved_ < 0) return {};
  // Buffered text must reach the file before the descriptor is switched back.
  FlushAll();
  dup2(saved_, descriptor_);
  close(saved_);
  saved_ = -1;
  std::string text;
  std::vector<char> chunk(65536);
  lseek(file_, 0, SEEK_SET);
  for (ssize_t n; (n = read(file_, chunk.data(), chunk.size())) > 0;) text.append(chunk.data(), static_cast<size_t>(n));
  close(file_);
  file_ = -1;
  return text;
}

}  // namespace vantor::host
