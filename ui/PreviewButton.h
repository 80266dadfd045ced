// CPreviewButton: the page preview of the main print dialog (control 1021). It places itself to
// the paper's proportions in the lower left of the dialog, computes the print layout the dialog
// reports (image size in device pixels, the "Scale to Fit" scale, rows and columns of copies,
// clipping) and draws the page into a raster of its own: the page outline and every copy, as a
// grey block or as a reduced picture of the image read from the host. The raster is the same
// with or without a display; the Qt view and the host's --preview-png show it.
#pragma once
#include <cstdint>

#include "postscript/PrintSettings.h"
#include "printers/MediaSize.h"
#include "ui/DialogUnits.h"
#include "ui/PreviewRaster.h"

namespace vantor {

class CBasePrinter;
class Dialog;
class DialogHost;

// Colours of the drawing.
inline constexpr Rgb kPreviewBackground{224, 224, 224};
inline constexpr Rgb kPreviewOutline{127, 127, 127};
inline constexpr Rgb kPreviewBlock{176, 176, 176};

// "Scale to Fit" never enlarges beyond this factor.
inline constexpr double kMaxFitScale = 20.0;

class CPreviewButton {
 public:
  static constexpr int kControlId = 1021;

  // `dialog` holds the preview and the frame lines 1041 and 1042 in its template; `host` gives
  // the image description and the row callbacks.
  CPreviewButton(DialogHost& host, Dialog& dialog);

  // Placement after a model, medium or orientation change.
  void Place(CBasePrinter* model, bool landscape);
  // The control's rectangle in dialog pixels (zero size while the model hides the preview).
  const PixelRect& Rect() const { return m_rect; }
  // The area the control is placed in, measured once per dialog.
  const PixelRect& Area() const { return m_area; }

  // Layout computation for the dialog's current values; redraws the raster when anything it
  // shows changed. Returns true when it redrew.
  bool Recompute(CBasePrinter* model, const PrintSettings& settings, bool metric);

  // Results of the last computation, in device pixels.
  CSize ImageSize() const { return m_scaledImage; }       // one copy, scaled
  CSize UnscaledImageSize() const { return m_imageRect; }  // one copy at scale 1
  CSize PrintableSize() const { return m_printable; }     // swapped in landscape
  double HorizontalScale() const { return m_dScaleX; }
  double VerticalScale() const { return m_dScaleY; }
  // The scale "Scale to Fit" computes (valid whether or not it is on).
  double FitScale() const { return m_dFitScale; }
  int Rows() const { return m_nRows; }
  int Columns() const { return m_nColumns; }
  bool IsClipping() const { return m_bClipping; }

  // The drawn control, Rect().width x Rect().height pixels.
  const PreviewRaster& Raster() const { return m_raster; }
  // The reduced picture of the image (empty until the colour preview was first shown).
  const PreviewRaster& ColorBitmap() const { return m_colorBitmap; }
  unsigned long DrawCount() const { return m_drawCount; }

 private:
  void MeasureArea();
  void Draw(bool indexedImage);
  // Reads the image from the host into m_colorBitmap; false when the host refused a row.
  bool BuildColorBitmap();
  // The box (client less 2 pixels each side).
  int BoxWidth() const;
  int BoxHeight() const;

  DialogHost& m_host;
  Dialog& m_dialog;

  bool m_bAreaMeasured = false;
  PixelRect m_area;
  int m_nMarginX = 0;  // the control's own margins inside the area
  int m_nMarginY = 0;
  PixelRect m_rect;

  CSize m_imageRect;    // image at scale 1, device pixels
  CSize m_printable;    // imageable area, device pixels
  CSize m_scaledImage;
  double m_pageBox[4] = {0, 0, 0, 0};  // page outline in box pixels: left, bottom, right, top (y up)
  double m_dScaleX = 1.0;
  double m_dScaleY = 1.0;
  double m_dFitScale = 1.0;
  double m_dGap = 0.0;  // device pixels between copies
  int m_nRows = 1;
  int m_nColumns = 1;
  bool m_bClipping = false;

  bool m_bHaveLast = false;  // m_last holds what was drawn
  PrintSettings m_last;
  PixelRect m_lastRect;
  CSize m_lastImage;
  int m_lastRows = 0, m_lastColumns = 0;

  // Hands the drawn page to the host's preview surface when no window shows it.
  void PresentToHost();

  PreviewRaster m_raster;
  PreviewRaster m_colorBitmap;
  bool m_bColorBitmapTried = false;  // built once per dialog (or refused once by the host)
  unsigned long m_drawCount = 0;
};

}  // namespace vantor
