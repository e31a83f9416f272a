// TCanvas: drawing and text measuring with a pen, a brush and a font.
//
// A canvas draws only while it is attached to a painter: the layer attaches a control's canvas
// for the length of that control's Paint(). At any other time (and for a canvas made on its own)
// the drawing calls do nothing, while TextWidth, TextHeight and TextExtent still measure in the
// canvas's font, so text can be measured without a paint event.
//
// Coordinates are the painted control's client pixels. Rectangle and FillRect take the
// platform's rectangles: right and bottom lie just outside the area.
#pragma once

#include <string>

#include "ui/Font.h"
#include "ui/Geometry.h"
#include "ui/Pen.h"

class QPainter;
class QImage;

class TCanvas {
 public:
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TFont& Font() { return font_; }

  // Fills the inside with the brush (unless it is clear) and draws the outline with the pen
  // (unless its style is psClear), the pen centred on the rectangle's edge pixels.
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  // Fills the rectangle with the brush; the pen is not used.
  void FillRect(const TRect& r);
  // Draws text with its top-left corner at (x, y); with a solid brush the text's cell is filled
  // with the brush colour first.
  void TextOut(int x, int y, const std::string& text);
  // Draws image scaled into r (smoothly); an image of r's size is copied as it is.
  void StretchDraw(const TRect& r, const QImage& image);
  // image scaled to width x height as StretchDraw would draw it, pixel for pixel: a picture shown
  // again and again is scaled once. A null image, or a size without pixels, gives a null image.
  static QImage Stretched(const QImage& image, int width, int height);
  // The same drawn band by band into out, an image of the scaled size and image's kind (as
  // StretchedCanvas makes it): StretchBand draws band number band (kStretchBandRows rows) and is
  // safe to call for different bands on different threads at once; all bands drawn give exactly
  // Stretched's pixels.
  static constexpr int kStretchBandRows = 64;
  static QImage StretchedCanvas(const QImage& image, int width, int height);
  static int StretchBands(int height) { return (height + kStretchBandRows - 1) / kStretchBandRows; }
  static void StretchBand(const QImage& image, QImage& out, int band);
  // text's extent in font, as TextExtent measures it (remembered for the captions measured lately).
  static TSize Extent(const TFont& font, const std::string& text);
  // Where the pen stands: past the text of the last TextOut.
  TPoint PenPos() const { return penPos_; }

  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  TSize TextExtent(const std::string& text) const;

  // The painter the canvas draws with, or null. The layer calls these around Paint().
  void Attach(QPainter* painter) { painter_ = painter; }
  void Detach() { painter_ = nullptr; }
  QPainter* Painter() const { return painter_; }

 private:
  TPen pen_;
  TBrush brush_;
  TFont font_;
  QPainter* painter_ = nullptr;
  TPoint penPos_;
};
