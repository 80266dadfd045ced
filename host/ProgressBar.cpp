/*
 * Draws a progress bar on standard error by rewriting one line after a carriage return. Update
 * skips figures it has already drawn; Finish ends the line and forgets the figure, so the next job
 * starts afresh.
 */
#include "host/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace vantor::host {

bool ProgressBar::StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

void ProgressBar::Update(int32_t done, int32_t total) {
  if (!enabled_ || total <= 0) return;
  // In 64 bits, since done * 1000 overflows 32 bits above about 2.1 million.
  const int permille = static_cast<int>(std::clamp<int64_t>(int64_t{done} * 1000 / total, 0, 1000));
  if (permille == lastPermille_) return;  // redraw only when the figure changes
  lastPermille_ = permille;
  constexpr int kWidth = 40;
  char bar[kWidth + 1];
  const int filled = permille * kWidth / 1000;
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '-';
  bar[kWidth] = '\0';
  std::fprintf(stderr, "\rPrinting [%s] %3d%%", bar, permille / 10);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::Finish() {
  if (!drawn_) return;
  std::fputc('\n', stderr);
  drawn_ = false;
  lastPermille_ = -1;
}

}  // namespace vantor::host
