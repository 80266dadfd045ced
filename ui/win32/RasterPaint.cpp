/*
 * Draws rasters onto a device context and decodes PNG data into rasters. PaintRaster converts the
 * pixels to a GDI bitmap and stretches it over the target rectangle. DecodePng uses the Windows
 * Imaging Component and blends transparency into a given background, so the resulting raster needs
 * no alpha when it is painted.
 */
#include "ui/win32/RasterPaint.h"

#include <wincodec.h>

#include <vector>

namespace vantor {

namespace {

// Owns one COM reference and releases it at the end of the scope, whichever step of the decoding
// failed.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
};

uint8_t Blend(uint8_t value, uint8_t alpha, uint8_t background) {
  // Adding 127 rounds to the nearest value. Value 200 at alpha 128 over 100 gives 38300, plus 127,
  // divided by 255: 150. Alpha 255 returns the value itself, alpha 0 the background.
  return static_cast<uint8_t>((value * alpha + background * (255 - alpha) + 127) / 255);
}

}  // namespace

void PaintRaster(HDC dc, const RECT& target, const PreviewRaster& raster, bool smooth) {
  if (raster.IsEmpty()) return;
  const int width = raster.Width(), height = raster.Height();
  // A top-down device-independent bitmap: blue, green, red, rows padded to four bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> pixels(stride * static_cast<std::size_t>(height));
  const std::vector<uint8_t>& rgb = raster.Bytes();
  for (int y = 0; y < height; ++y) {
    const uint8_t* from = &rgb[static_cast<std::size_t>(y) * width * 3];
    uint8_t* to = &pixels[static_cast<std::size_t>(y) * stride];
    for (int x = 0; x < width; ++x, from += 3, to += 3) {
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
    }
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height marks the rows as running from top to bottom, the order in which they were
  // copied.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  // HALFTONE averages pixels when reducing, and GDI asks for the brush origin to be set after it.
  // The other mode drops pixels but keeps their colours exact.
  if (smooth) {
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
  } else {
    ::SetStretchBltMode(dc, COLORONCOLOR);
  }
  ::StretchDIBits(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, 0, 0, width,
                  height, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
}

PreviewRaster DecodePng(std::string_view bytes, Rgb background) {
  // The caller's thread may already be in an apartment of either kind; WIC works in both.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  PreviewRaster raster;
  {
    // The inner scope releases the COM objects before CoUninitialize runs below.
    Released<IWICImagingFactory> factory;
    Released<IWICStream> stream;
    Released<IWICBitmapDecoder> decoder;
    Released<IWICBitmapFrameDecode> frame;
    Released<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // The stream reads straight from this buffer without copying it, so it has to stay alive while
    // the rows are decoded.
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    if (!copy.empty() &&
        SUCCEEDED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                     reinterpret_cast<void**>(&factory.p))) &&
        SUCCEEDED(factory.p->CreateStream(&stream.p)) &&
        SUCCEEDED(stream.p->InitializeFromMemory(copy.data(), static_cast<DWORD>(copy.size()))) &&
        SUCCEEDED(factory.p->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, &decoder.p)) &&
        SUCCEEDED(decoder.p->GetFrame(0, &frame.p)) && SUCCEEDED(frame.p->GetSize(&width, &height)) &&
        width > 0 && height > 0 && width <= 32767 && height <= 32767 &&
        SUCCEEDED(factory.p->CreateFormatConverter(&converter.p)) &&
        SUCCEEDED(converter.p->Initialize(frame.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                          WICBitmapPaletteTypeCustom))) {
      // One row at a time: a proof sheet may be large.
      const UINT stride = width * 4;
      std::vector<BYTE> row(stride);
      raster.Resize(static_cast<int>(width), static_cast<int>(height), background);
      for (UINT y = 0; y < height; ++y) {
        const WICRect line{0, static_cast<INT>(y), static_cast<INT>(width), 1};
        if (FAILED(converter.p->CopyPixels(&line, stride, stride, row.data()))) {
          // A row that fails discards the whole picture, so the caller gets either a complete
          // raster or an empty one.
          raster = PreviewRaster();
          break;
        }
        for (UINT x = 0; x < width; ++x) {
          const BYTE* p = &row[x * 4];
          raster.SetPixel(static_cast<int>(x), static_cast<int>(y),
                          {Blend(p[2], p[3], background.r), Blend(p[1], p[3], background.g), Blend(p[0], p[3], background.b)});
        }
      }
    }
  }
  // Only a successful CoInitializeEx, which includes "already initialised", is balanced. A thread
  // in the other kind of apartment gets a failure code and must not be uninitialised here.
  if (SUCCEEDED(com)) ::CoUninitialize();
  return raster;
}

}  // namespace vantor
