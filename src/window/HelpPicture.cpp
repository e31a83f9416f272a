#include "window/HelpPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <algorithm>

#include "ui/Canvas.h"
#include "ui/QtColor.h"

namespace {

// The largest bold Arial that fits text into box (with a little room), at least 6 pixels.
QFont FittingFont(const QString& text, const QRectF& box) {
  QFont font("Arial");
  font.setBold(true);
  int size = std::max(6, static_cast<int>(box.height() * 0.6));
  for (; size > 6; --size) {
    font.setPixelSize(size);
    if (QFontMetrics(font).horizontalAdvance(text) <= box.width() * 0.85) break;
  }
  font.setPixelSize(size);
  return font;
}

void Word(QPainter& p, const QRectF& box, const QString& text) {
  p.setFont(FittingFont(text, box));
  p.setPen(Qt::black);
  p.drawText(box, Qt::AlignCenter, text);
}

// A tile with its word, framed in the highlight's band edged in black, as the window shows the
// chosen word.
void HighlightedTile(QPainter& p, const QRectF& tile, double band) {
  p.setPen(Qt::NoPen);
  p.setBrush(trv::ToQColor(THelpPicture::kArea));
  p.drawRect(tile);
  const QRectF frame = tile.adjusted(-band / 2, -band / 2, band / 2, band / 2);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(trv::ToQColor(THelpPicture::kEdge), band + 2 * std::max(1.0, band / 4)));
  p.drawRect(frame);
  p.setPen(QPen(trv::ToQColor(THelpPicture::kHighlight), band));
  p.drawRect(frame);
  Word(p, tile, "kot");
}

// The mouse pointer with its tip at tip, s high.
void Pointer(QPainter& p, QPointF tip, double s) {
  const QPolygonF arrow({tip, tip + QPointF(0, s), tip + QPointF(s * 0.27, s * 0.75),
                         tip + QPointF(s * 0.45, s * 1.1), tip + QPointF(s * 0.58, s * 1.03),
                         tip + QPointF(s * 0.42, s * 0.7), tip + QPointF(s * 0.7, s * 0.7)});
  p.setPen(QPen(Qt::black, std::max(1.0, s / 12), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.setBrush(Qt::white);
  p.drawPolygon(arrow);
}

}  // namespace

THelpPicture::THelpPicture(TComponent* owner, Step step) : TGraphicControl(owner), step_(step) {
  SetBounds(0, 0, 160, 96);
}

void THelpPicture::Paint() {
  QPainter* painter = Canvas().Painter();
  if (!painter) return;
  QPainter& p = *painter;
  const double w = Width(), h = Height();
  if (w < 8 || h < 8) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // The task area, edged so that it stands apart from the help's paper.
  const double edge = std::max(1.0, h / 48);
  p.setPen(QPen(Qt::black, edge));
  p.setBrush(trv::ToQColor(kArea));
  p.drawRect(QRectF(edge / 2, edge / 2, w - edge, h - edge));
  const double band = std::max(2.0, h / 14);
  switch (step_) {
    case kChoose: {
      const QRectF tile(w * 0.14, h * 0.22, w * 0.6, h * 0.36);
      HighlightedTile(p, tile, band);
      Pointer(p, QPointF(tile.right() - tile.width() * 0.15, tile.center().y()), h * 0.36);
      break;
    }
    case kMove: {
      const QRectF tile(w * 0.56, h * 0.12, w * 0.34, h * 0.24);
      HighlightedTile(p, tile, band * 0.7);
      // The empty slot, framed as the window frames it.
      const QRectF slot(w * 0.08, h * 0.64, w * 0.46, h * 0.24);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(Qt::black, band * 0.7));
      p.drawRect(slot);
      // The arrow from the tile into the slot.
      const QPointF from(tile.center().x() - tile.width() * 0.1, tile.bottom() + band);
      const QPointF to(slot.center().x() + slot.width() * 0.1, slot.top() - band * 0.6);
      QLineF line(from, to);
      const double head = h * 0.16;
      QLineF back(to, from);
      back.setLength(head);
      const QLineF left = QLineF(to, back.p2()).normalVector();
      QPointF side = left.p2() - left.p1();
      side *= 0.55;
      const QPolygonF tip({to, back.p2() + side, back.p2() - side});
      QLineF shaft(from, back.p2());
      p.setPen(QPen(Qt::black, std::max(2.0, h / 16), Qt::SolidLine, Qt::RoundCap));
      p.drawLine(shaft);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawPolygon(tip);
      break;
    }
    case kConfirm: {
      // The ready button as the bar draws it: white, a thick black border, its caption.
      const QRectF button(w * 0.08, h * 0.16, w * 0.7, h * 0.44);
      const double border = std::max(2.0, h / 24);
      p.setPen(QPen(Qt::black, border));
      p.setBrush(Qt::white);
      p.drawRect(button);
      Word(p, button, "GOTOWE");
      Pointer(p, QPointF(button.right() - button.width() * 0.08, button.bottom() - button.height() * 0.2),
              h * 0.36);
      break;
    }
  }
  p.restore();
}
