// The toolkit-free RGB rasters (the page preview, decoded pictures) on a Windows device context,
// and PNG bytes decoded into such a raster with the Windows Imaging Component.
#pragma once
#include <string_view>

#include "ui/PreviewRaster.h"
#include "ui/win32/WinApi.h"

namespace vantor {

// Paints `raster` onto `target` of `dc`, stretched when the sizes differ: nearest pixel, or
// averaged (`smooth`, for a picture shown reduced).
void PaintRaster(HDC dc, const RECT& target, const PreviewRaster& raster, bool smooth = false);

// The PNG `bytes` as an RGB raster, translucent pixels blended over `background`; empty when the
// bytes cannot be decoded.
PreviewRaster DecodePng(std::string_view bytes, Rgb background);

}  // namespace vantor
