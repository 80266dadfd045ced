// The preview raster written as a PNG file through the Windows Imaging Component's encoder.
#include <windows.h>
#include <wincodec.h>

#include <stdexcept>
#include <vector>

#include "host/PreviewRaster.h"
#include "platform/win32/WinText.h"

namespace vantor::host {

namespace {

// Holds one COM reference and gives it back at scope exit, so the throws in WritePng need no
// clean-up of their own. A copy would release the same reference twice.
template <typename T>
struct Released {
  T* p = nullptr;
  ~Released() {
    if (p) p->Release();
  }
};

}  // namespace

void PreviewRaster::WritePng(const std::string& path) const {
  // Refused before the stream is opened, so an empty preview leaves an existing file at that path
  // untouched.
  if (Width() == 0 || Height() == 0) throw std::runtime_error(path + ": the plug-in drew no preview");
  ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  auto fail = [&] { return std::runtime_error(path + ": cannot write the preview"); };
  // Destroyed in reverse order: the frame goes first and the factory last.
  Released<IWICImagingFactory> factory;
  Released<IWICStream> stream;
  Released<IWICBitmapEncoder> encoder;
  Released<IWICBitmapFrameEncode> frame;
  const std::wstring wide = platform::Wide(path);
  // Each call uses a pointer an earlier one filled; || stops at the first failure, so a null one
  // is never dereferenced.
  if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory.p))) ||
      FAILED(factory.p->CreateStream(&stream.p)) || FAILED(stream.p->InitializeFromFilename(wide.c_str(), GENERIC_WRITE)) ||
      FAILED(factory.p->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.p)) ||
      FAILED(encoder.p->Initialize(stream.p, WICBitmapEncoderNoCache)) ||
      FAILED(encoder.p->CreateNewFrame(&frame.p, nullptr)) || FAILED(frame.p->Initialize(nullptr)) ||
      FAILED(frame.p->SetSize(static_cast<UINT>(Width()), static_cast<UINT>(Height()))))
    throw fail();
  // SetPixelFormat may replace this with the nearest format the encoder supports, hence the
  // comparison after it.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame.p->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) throw fail();
  // One row at a time, in the encoder's blue-green-red order.
  const UINT stride = static_cast<UINT>(Width()) * 3;
  std::vector<BYTE> row(stride);
  for (int y = 0; y < Height(); ++y) {
    for (int x = 0; x < Width(); ++x) {
      const uint8_t* rgb = Pixel(x, y);
      row[x * 3] = rgb[2];
      row[x * 3 + 1] = rgb[1];
      row[x * 3 + 2] = rgb[0];
    }
    if (FAILED(frame.p->WritePixels(1, stride, stride, row.data()))) throw fail();
  }
  // The frame must be committed before the encoder, which then completes the file.
  if (FAILED(frame.p->Commit()) || FAILED(encoder.p->Commit())) throw fail();
}

}  // namespace vantor::host
