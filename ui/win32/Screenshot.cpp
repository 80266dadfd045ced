/*
 * Copies the window's rectangle from the screen into a memory bitmap, reads that back as 24-bit
 * rows and writes headers and rows as one file. Because the source is the screen, whatever covers
 * the window is copied too, so callers paint it first.
 */
#include "ui/win32/Screenshot.h"

#include <vector>

#include "platform/Platform.h"

namespace vantor {

bool SaveWindowBitmap(HWND window, const std::string& path) {
  RECT r{};
  if (!window || !::GetWindowRect(window, &r)) return false;
  const int width = r.right - r.left, height = r.bottom - r.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  HBITMAP bitmap = ::CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  // The screen's copy of the window, with its controls as they are drawn (a WM_PRINT copy
  // leaves the child windows out on some systems).
  ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  ::SelectObject(memory, old);

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up, as bitmap files store rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  // Rows are padded to a multiple of four bytes, as GetDIBits writes them: width 5 needs 15 bytes
  // and gets 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<char> pixels(stride * static_cast<std::size_t>(height));
  // GetDIBits requires that the bitmap is not selected into a device context, hence the earlier
  // SelectObject of the old one.
  const bool read = ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                                reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) == height;
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  if (!read) return false;

  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  // The pixels follow both headers directly, since 24-bit images need no colour table: 14 + 40 =
  // 54.
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
  std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
  bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(pixels.data(), pixels.size());
  return platform::WriteFileAtomically(path, bytes);
}

}  // namespace vantor
