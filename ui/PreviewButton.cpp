#include "ui/PreviewButton.h"

#include <algorithm>
#include <cmath>

#include "framework/Dialog.h"
#include "framework/Fixed.h"
#include "framework/Resources.h"
#include "framework/ScriptedUi.h"
#include "framework/UiServices.h"
#include "hostapi/ExportRecord.h"
#include "postscript/OutputGeometry.h"
#include "postscript/PageMarks.h"
#include "printers/BasePrinter.h"
#include "ui/DialogHost.h"
#include "ui/PreviewPixels.h"

namespace vantor {

namespace {

constexpr int kHorizontalLineId = 1041;  // bottom edge of the dialog's upper part
constexpr int kVerticalLineId = 1042;    // right edge of the preview area
constexpr int kBoxInset = 2;             // the box is the client area less 2 pixels each side
constexpr double kScaleChange = 0.0001;  // a scale change smaller than this is not redrawn

const ControlTemplate* FindTemplateControl(const DialogTemplate& t, int id) {
  for (const ControlTemplate& c : t.controls)
    if (c.id == id) return &c;
  return nullptr;
}

PixelRect ToPixels(const ControlTemplate& c) {
  return {DialogUnitsToPixelsX(c.x), DialogUnitsToPixelsY(c.y), DialogUnitsToPixelsX(c.width),
          DialogUnitsToPixelsY(c.height)};
}

bool IsCustomMedium(CBasePrinter& model) { return model.m_strChoice[0] == LoadString(kStrCustom); }

// The integer part of a host resolution; an image without one counts as 72 ppi, as the host
// reads files that have none.
int WholeResolution(VFixed fixed) {
  const int whole = static_cast<int>(FixedToDouble(fixed));
  return whole >= 1 ? whole : 72;
}

}  // namespace

CPreviewButton::CPreviewButton(DialogHost& host, Dialog& dialog) : m_host(host), m_dialog(dialog) {}

void CPreviewButton::MeasureArea() {
  m_bAreaMeasured = true;
  const DialogTemplate& t = m_dialog.Template();
  const int clientBottom = DialogUnitsToPixelsY(t.height);
  const ControlTemplate* self = FindTemplateControl(t, kControlId);
  const ControlTemplate* hLine = FindTemplateControl(t, kHorizontalLineId);
  const ControlTemplate* vLine = FindTemplateControl(t, kVerticalLineId);
  const PixelRect own = self ? ToPixels(*self) : PixelRect{};
  // The area runs from the dialog's left edge to the vertical line and from below the
  // horizontal line to the client bottom.
  const int top = hLine ? ToPixels(*hLine).Bottom() : own.y;
  const int right = vLine ? ToPixels(*vLine).x : own.Right();
  m_area = {0, top, std::max(0, right), std::max(0, clientBottom - top)};
  m_nMarginX = std::max(0, own.x - m_area.x);
  m_nMarginY = std::max(0, m_area.Bottom() - own.Bottom());
}

void CPreviewButton::Place(CBasePrinter* model, bool landscape) {
  if (!m_bAreaMeasured) MeasureArea();
  m_rect = {m_area.x + m_area.width / 2, m_area.y + m_area.height / 2, 0, 0};
  if (!model) return;

  const bool custom = IsCustomMedium(*model);
  if (custom) model->OnCustomMediaSelected();
  else model->OnStandardMediaSelected();
  if (custom && model->HidesPreviewForCustomSize()) return;

  const CSize paper = model->GetPaperSize();
  const CSize reference = model->GetReferencePaperSize();
  if (paper.cx <= 0 || paper.cy <= 0 || reference.cx <= 0 || reference.cy <= 0) return;

  // The reference sheet fills the area's height; other sheets are drawn to the same scale.
  double height = std::max(0, m_area.height - 2 * m_nMarginY);
  double width = height * reference.cx / reference.cy;
  width = width * paper.cx / reference.cx;
  height = height * paper.cy / reference.cy;
  if (landscape) std::swap(width, height);
  // A sheet larger than the reference (or a landscape one) still stays inside the area.
  const double maxWidth = std::max(0, m_area.width - 2 * m_nMarginX);
  const double maxHeight = std::max(0, m_area.height - 2 * m_nMarginY);
  const double shrink = std::min({1.0, width > 0 ? maxWidth / width : 1.0, height > 0 ? maxHeight / height : 1.0});
  const int w = static_cast<int>(width * shrink), h = static_cast<int>(height * shrink);
  m_rect = {m_area.x + (m_area.width - w) / 2, m_area.y + (m_area.height - h) / 2, w, h};
}

int CPreviewButton::BoxWidth() const { return std::max(0, m_rect.width - 2 * kBoxInset); }
int CPreviewButton::BoxHeight() const { return std::max(0, m_rect.height - 2 * kBoxInset); }

bool CPreviewButton::Recompute(CBasePrinter* model, const PrintSettings& settings, bool metric) {
  const ExportRecord* record = m_host.Record();
  const bool landscape = settings.bLandscape != 0;
  m_imageRect = {};
  m_printable = {};
  if (model && record) {
    // 1. The image at scale 1 in device pixels.
    const CSize device = model->GetResolution();
    m_imageRect.cx = static_cast<int>(static_cast<long long>(record->imageSize.h) * device.cx /
                                      WholeResolution(record->imageHRes));
    m_imageRect.cy = static_cast<int>(static_cast<long long>(record->imageSize.v) * device.cy /
                                      WholeResolution(record->imageVRes));
    // 2. The printable area and the page outline in box pixels (y up from the box's bottom).
    m_printable = model->GetImageableSizeInPixels();
    if (landscape) std::swap(m_printable.cx, m_printable.cy);
    MediaBox page{0, 0, 0, 0};
    model->GetPageBox(page, landscape);
    const double toBoxX = m_printable.cx > 0 ? double(BoxWidth()) / m_printable.cx : 0.0;
    const double toBoxY = m_printable.cy > 0 ? double(BoxHeight()) / m_printable.cy : 0.0;
    const double pointsX = device.cx / 72.0, pointsY = device.cy / 72.0;
    m_pageBox[0] = std::round(page[2] * pointsX * toBoxX);
    m_pageBox[1] = std::round(page[0] * pointsY * toBoxY);
    m_pageBox[2] = std::round(page[3] * pointsX * toBoxX);
    m_pageBox[3] = std::round(page[1] * pointsY * toBoxY);

    // 5. The gap between copies, from the separation in inches.
    const double inches = metric ? settings.dSeparation / 25.4 : settings.dSeparation;
    m_dGap = device.cx * inches;
  }

  // 3. The scale, or the largest one that fits the printable area.
  m_dFitScale = 1.0;
  if (m_imageRect.cx > 0 && m_imageRect.cy > 0)
    m_dFitScale = std::min({double(m_printable.cx) / m_imageRect.cx, double(m_printable.cy) / m_imageRect.cy,
                            kMaxFitScale});
  const double scale = settings.bScaleToFit ? m_dFitScale : settings.dScale;
  m_dScaleX = m_dScaleY = scale;

  // 4. One copy at that scale, and whether it is cut off.
  m_scaledImage = {static_cast<int>(m_imageRect.cx * scale), static_cast<int>(m_imageRect.cy * scale)};
  m_bClipping = m_scaledImage.cx > m_printable.cx || m_scaledImage.cy > m_printable.cy;

  // 5. Copies across and down.
  m_nColumns = m_nRows = 1;
  if (settings.bReplicate) {
    auto fit = [this](int printable, int size) {
      const double step = m_dGap + size;
      if (step <= 0) return 1;
      return std::max(1, static_cast<int>((printable + m_dGap) / step));
    };
    m_nColumns = fit(m_printable.cx, m_scaledImage.cx);
    m_nRows = fit(m_printable.cy, m_scaledImage.cy);
    // The printer lays the copies out in points; whole device pixels round a copy down and can
    // count copies the page does not hold, so no more are counted than fit there.
    if (model && record) {
      MediaBox extent{0, 0, 0, 0};
      model->GetImageableExtent(extent, landscape);
      auto ppi = [](VFixed fixed) { return IsPrintableResolution(fixed) ? FixedToDouble(fixed) : 72.0; };
      const double gap = 72.0 * (metric ? settings.dSeparation / 25.4 : settings.dSeparation);
      const double copyWidth = 72.0 * scale * record->imageSize.h / ppi(record->imageHRes);
      const double copyHeight = 72.0 * scale * record->imageSize.v / ppi(record->imageVRes);
      m_nColumns = std::min(m_nColumns, CopiesThatFit(extent[3], copyWidth, gap));
      m_nRows = std::min(m_nRows, CopiesThatFit(extent[1], copyHeight, gap));
    }
  }

  // 6. Redraw when anything shown changed.
  const bool changed = !m_bHaveLast || settings.bReplicate != m_last.bReplicate ||
                       settings.bCenter != m_last.bCenter || settings.bScaleToFit != m_last.bScaleToFit ||
                       settings.bShowPreview != m_last.bShowPreview || settings.bLandscape != m_last.bLandscape ||
                       settings.dSeparation != m_last.dSeparation ||
                       (!settings.bScaleToFit && std::fabs(settings.dScale - m_last.dScale) > kScaleChange) ||
                       !(m_rect == m_lastRect) || !(m_scaledImage == m_lastImage) || m_nRows != m_lastRows ||
                       m_nColumns != m_lastColumns;
  if (!changed) return false;
  m_bHaveLast = true;
  m_last = settings;
  m_lastRect = m_rect;
  m_lastImage = m_scaledImage;
  m_lastRows = m_nRows;
  m_lastColumns = m_nColumns;
  Draw(record && record->imageMode == kModeIndexed);
  return true;
}

void CPreviewButton::Draw(bool indexedImage) {
  ++m_drawCount;
  m_raster.Resize(m_rect.width, m_rect.height, kPreviewBackground);
  const int boxW = BoxWidth(), boxH = BoxHeight();
  if (boxW <= 0 || boxH <= 0) return;
  const int boxBottom = kBoxInset + boxH;  // screen row below the box

  // The page outline. The box is the imageable area, so the sheet's edges lie just outside it;
  // where they fall beyond the control they are drawn on its border instead of being lost.
  const int left = std::max(0, kBoxInset + static_cast<int>(m_pageBox[0]));
  const int right = std::min(m_rect.width - 1, kBoxInset + static_cast<int>(m_pageBox[2]));
  const int top = std::max(0, boxBottom - static_cast<int>(m_pageBox[3]));
  const int bottom = std::min(m_rect.height - 1, boxBottom - static_cast<int>(m_pageBox[1]));
  m_raster.DottedRect(left, top, right - left + 1, bottom - top + 1, kPreviewOutline);

  // The colour preview needs the image's own colours: an Indexed image always gets blocks.
  const ExportRecord* record = m_host.Record();
  const bool colour = m_last.bShowPreview && !indexedImage && record && PreviewPlaneCount(record->imageMode) > 0;
  if (colour && !m_bColorBitmapTried) {
    m_bColorBitmapTried = true;
    if (!BuildColorBitmap()) m_colorBitmap = PreviewRaster();
  }

  if (m_printable.cx <= 0 || m_printable.cy <= 0) return;
  const double toBoxX = double(boxW) / m_printable.cx, toBoxY = double(boxH) / m_printable.cy;
  const int copyW = static_cast<int>(m_scaledImage.cx * toBoxX);
  const int copyH = static_cast<int>(m_scaledImage.cy * toBoxY);
  int gapX = static_cast<int>(m_dGap * toBoxX), gapY = static_cast<int>(m_dGap * toBoxY);
  if (m_dGap > 0) {
    gapX = std::max(gapX, 1);
    gapY = std::max(gapY, 1);
  }
  const int blockW = m_nColumns * (copyW + gapX) - gapX;
  const int blockH = m_nRows * (copyH + gapY) - gapY;
  int x0 = kBoxInset, y0 = boxBottom - blockH;  // left and bottom of the box
  if (m_last.bCenter) {
    x0 = kBoxInset + (boxW - blockW) / 2;
    y0 = kBoxInset + (boxH - blockH) / 2;
  }
  const bool useBitmap = colour && !m_colorBitmap.IsEmpty();
  for (int row = 0; row < m_nRows; ++row)
    for (int column = 0; column < m_nColumns; ++column) {
      const int x = x0 + column * (copyW + gapX), y = y0 + row * (copyH + gapY);
      if (useBitmap) m_raster.StretchFrom(m_colorBitmap, x, y, copyW, copyH);
      else m_raster.FillRect(x, y, copyW, copyH, kPreviewBlock);
    }
  PresentToHost();
}

void CPreviewButton::PresentToHost() {
  // Headless there is no window to paint: the host's preview surface gets the page as drawn.
  ExportRecord* record = m_host.Record();
  if (!CurrentScriptedUi() || !record || !record->displayPixels || m_raster.IsEmpty()) return;
  if (m_raster.Width() > 32767 || m_raster.Height() > 32767) return;
  const VRect16 bounds{0, 0, static_cast<int16_t>(m_raster.Height()), static_cast<int16_t>(m_raster.Width())};
  VPixelMap map{};
  map.version = 1;
  map.bounds = bounds;
  map.imageMode = kModeRGB;
  map.rowBytes = m_raster.Width() * 3;
  map.colBytes = 3;
  map.planeBytes = 1;
  map.baseAddr = const_cast<uint8_t*>(m_raster.Bytes().data());
  record->displayPixels(&map, &bounds, 0, 0, &m_raster);
}

bool CPreviewButton::BuildColorBitmap() {
  ExportRecord* record = m_host.Record();
  const int imageW = record->imageSize.h, imageH = record->imageSize.v;
  const int boxW = BoxWidth(), boxH = BoxHeight();
  if (imageW <= 0 || imageH <= 0 || boxW <= 0 || boxH <= 0 || !record->advanceState) return false;

  // The image's aspect fitted into the box.
  int bitmapW = boxW, bitmapH = static_cast<int>(static_cast<long long>(boxW) * imageH / imageW);
  if (bitmapH > boxH) {
    bitmapH = boxH;
    bitmapW = static_cast<int>(static_cast<long long>(boxH) * imageW / imageH);
  }
  bitmapW = std::max(1, bitmapW);
  bitmapH = std::max(1, bitmapH);
  m_colorBitmap.Resize(bitmapW, bitmapH, {255, 255, 255});
  // Twice as many rows are read as drawn.
  const int step = std::max(1, imageH / (bitmapH * 2));

  const int16_t mode = record->imageMode;
  const int planes = PreviewPlaneCount(mode);
  Ui().BeginWaitCursor();
  bool ok = true;
  int drawn = 0;
  for (int source = 0; source < imageH; source += step, ++drawn) {
    record->theRect = {static_cast<int16_t>(source), 0, static_cast<int16_t>(source + 1),
                       static_cast<int16_t>(imageW)};
    record->loPlane = 0;
    record->hiPlane = static_cast<int16_t>(planes - 1);
    if (const int16_t result = record->advanceState(); result != 0) {
      // The host refused: the job ends with its error, the preview quietly stays grey.
      m_host.SetResult(result);
      ok = false;
      break;
    }
    const auto* row = static_cast<const uint8_t*>(record->data);
    if (!row) continue;
    // The host draws the row on its own surface (this raster names ours).
    if (record->displayPixels) {
      const int pixelBytes = PreviewPixelBytes(mode);
      VPixelMap map{};
      map.version = 1;
      map.bounds = record->theRect;
      map.imageMode = mode;
      map.rowBytes = record->rowBytes;
      map.colBytes = pixelBytes;
      map.planeBytes = pixelBytes / std::max(1, planes);
      map.baseAddr = record->data;
      record->displayPixels(&map, &record->theRect, drawn, 0, &m_colorBitmap);
    }
    // And the bitmap row it falls on takes its pixels.
    const int y = static_cast<int>(static_cast<long long>(source) * bitmapH / imageH);
    for (int x = 0; x < bitmapW; ++x) {
      const int sx = static_cast<int>(static_cast<long long>(x) * imageW / bitmapW);
      m_colorBitmap.SetPixel(x, y, PreviewPixel(row, sx, mode));
    }
  }
  Ui().EndWaitCursor();
  return ok;
}

}  // namespace vantor
