#include "ui/Canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <string>
#include <unordered_map>

#include "ui/QtColor.h"
#include "ui/QtText.h"

using trv::ToQColor;

namespace {

QPen ToQPen(const TPen& pen) {
  if (pen.Style() == psClear) return QPen(Qt::NoPen);
  QPen p(ToQColor(pen.Color()));
  p.setWidth(pen.Width() < 1 ? 1 : pen.Width());
  p.setJoinStyle(Qt::MiterJoin);
  p.setCapStyle(Qt::SquareCap);
  if (pen.Style() == psDash) p.setStyle(Qt::DashLine);
  if (pen.Style() == psDot) p.setStyle(Qt::DotLine);
  return p;
}

}  // namespace

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!painter_) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (brush_.Style() != bsClear && x2 > x1 && y2 > y1)
    painter_->fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ToQColor(brush_.Color()));
  if (pen_.Style() == psClear || x2 - x1 < 1 || y2 - y1 < 1) return;
  const int w = pen_.Width() < 1 ? 1 : pen_.Width();
  if (w == 1 && (pen_.Style() != psSolid || x2 - x1 < 2 || y2 - y1 < 2)) {
    painter_->save();
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setBrush(Qt::NoBrush);
    painter_->setPen(ToQPen(pen_));
    painter_->drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    painter_->restore();
    return;
  }
  // The outline as four filled bands: a pen is centred on the edge pixels, and an even width
  // reaches one pixel further out on the top and left edges than on the bottom and right ones.
  // A solid 1-pixel outline so covers the same pixels as a drawn one, without stroking each
  // pixel of its sides one by one.
  const int half = w / 2;
  const QColor c = ToQColor(pen_.Color());
  const int l = x1 - half, t = y1 - half, r = x2 - 1 - half + w - 1, b = y2 - 1 - half + w - 1;
  painter_->fillRect(QRect(l, t, r - l + 1, w), c);
  painter_->fillRect(QRect(l, y2 - 1 - half, r - l + 1, w), c);
  painter_->fillRect(QRect(l, t, w, b - t + 1), c);
  painter_->fillRect(QRect(x2 - 1 - half, t, w, b - t + 1), c);
}

void TCanvas::FillRect(const TRect& r) {
  if (!painter_ || brush_.Style() == bsClear || r.Width() <= 0 || r.Height() <= 0) return;
  painter_->fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(brush_.Color()));
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
  if (!painter_) {
    penPos_ = {x + TextWidth(text), y};
    return;
  }
  QFont f = font_.ToQFont();
  const TSize extent = Extent(font_, text);
  const int w = extent.cx;
  if (brush_.Style() != bsClear && w > 0)
    painter_->fillRect(QRect(x, y, w, extent.cy), ToQColor(brush_.Color()));
  painter_->save();
  painter_->setFont(f);
  painter_->setPen(ToQColor(font_.Color()));
  painter_->drawText(QPoint(x, y + QFontMetrics(f).ascent()), trv::ToQString(text));
  painter_->restore();
  penPos_ = {x + w, y};
}

namespace {

void DrawScaled(QPainter& painter, const QRect& r, const QImage& image) {
  if (r.size() == image.size()) {
    painter.drawImage(r.topLeft(), image);
    return;
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
  painter.drawImage(r, image);
  painter.restore();
}

}  // namespace

void TCanvas::StretchDraw(const TRect& r, const QImage& image) {
  if (!painter_ || image.isNull() || r.Width() <= 0 || r.Height() <= 0) return;
  DrawScaled(*painter_, QRect(r.Left, r.Top, r.Width(), r.Height()), image);
}

QImage TCanvas::Stretched(const QImage& image, int width, int height) {
  if (image.isNull() || width <= 0 || height <= 0) return {};
  if (image.width() == width && image.height() == height) return image;
  QImage out = StretchedCanvas(image, width, height);
  if (out.isNull()) return {};
  for (int band = 0; band < StretchBands(height); ++band) StretchBand(image, out, band);
  return out;
}

QImage TCanvas::StretchedCanvas(const QImage& image, int width, int height) {
  const bool opaque = !image.hasAlphaChannel();
  QImage out(width, height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
  if (out.isNull()) return {};
  if (!opaque) out.fill(Qt::transparent);
  out.bits();  // its own pixels now, so that bands drawn elsewhere share them
  return out;
}

// Drawn band by band: Qt's raster engine hands a smooth fill of more than 95 rows to its thread
// pool in pieces and waits for them, which costs more in waking threads than the scaling itself
// (a picture's scale once a task). A band is painted through an image of its own over out's rows,
// moved up by the band's top, so it keeps the whole picture's transform; each row is computed on
// its own, so the pixels are those of one draw.
void TCanvas::StretchBand(const QImage& image, QImage& out, int band) {
  const int top = band * kStretchBandRows;
  const int rows = std::min(kStretchBandRows, out.height() - top);
  if (rows <= 0) return;
  const QImage& pixels = out;  // no detach: the rows are written through the view
  QImage view(const_cast<uchar*>(pixels.constScanLine(top)), out.width(), rows, out.bytesPerLine(),
              out.format());
  QPainter painter(&view);
  painter.translate(0, -top);
  DrawScaled(painter, QRect(0, 0, out.width(), out.height()), image);
}

int TCanvas::TextWidth(const std::string& text) const { return TextExtent(text).cx; }

int TCanvas::TextHeight(const std::string& text) const { return TextExtent(text).cy; }

namespace {

// The extents measured lately, by font and text: painting measures the same captions again and
// again, and measuring shapes the text each time. Forgotten wholesale when it fills up.
class ExtentMemo {
 public:
  TSize Get(const TFont& font, const std::string& text) {
    key_.assign(font.Name());
    key_ += '\0';
    key_ += std::to_string(font.Height());
    key_ += font.Style().Contains(fsBold) ? 'b' : '-';
    key_ += font.Style().Contains(fsItalic) ? 'i' : '-';
    key_ += font.Style().Contains(fsUnderline) ? 'u' : '-';
    key_ += font.Style().Contains(fsStrikeOut) ? 's' : '-';
    key_ += text;
    if (auto it = sizes_.find(key_); it != sizes_.end()) return it->second;
    QFontMetrics m(font.ToQFont());
    const TSize size{m.horizontalAdvance(trv::ToQString(text)), m.height()};
    if (sizes_.size() >= kLimit) sizes_.clear();
    sizes_.emplace(key_, size);
    return size;
  }

 private:
  static constexpr std::size_t kLimit = 512;
  std::string key_;
  std::unordered_map<std::string, TSize> sizes_;
};

}  // namespace

TSize TCanvas::TextExtent(const std::string& text) const { return Extent(font_, text); }

TSize TCanvas::Extent(const TFont& font, const std::string& text) {
  static ExtentMemo memo;  // the user-interface thread's
  return memo.Get(font, text);
}
