#include "ui/Shape.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "ui/QtColor.h"

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
  pen_.OnChange = [this] { Changed(); };
  brush_.OnChange = [this] { Changed(); };
  SetBounds(0, 0, 65, 65);
  UpdateOpaque();
  UpdateOutline();
}

void TShape::SetShape(TShapeType s) {
  shape_ = s;
  Changed();
}

void TShape::SetEdge(TColor colour, int width) {
  if (colour == edgeColour_ && width == edge_) return;
  edgeColour_ = colour;
  edge_ = width;
  Invalidate();
}

void TShape::Changed() {
  UpdateOpaque();
  UpdateOutline();
  Invalidate();
}

void TShape::Resize() {
  UpdateOutline();
  TGraphicControl::Resize();
}

// The pen of a rectangle covers the outermost pen-width pixels of the bounds; with a clear brush
// that band is all it paints. An outline that would leave no inside keeps the whole bounds.
void TShape::UpdateOutline() {
  const int pw = pen_.Style() == psClear ? 0 : pen_.Width();
  const int w = Width(), h = Height();
  const bool ring = shape_ == stRectangle && brush_.Style() == bsClear && pw > 0 && 2 * pw < w && 2 * pw < h;
  const int wanted = ring ? pw : 0;
  if (wanted == outline_ && (wanted == 0 || (outlined_.cx == w && outlined_.cy == h))) return;
  outline_ = wanted;
  outlined_ = {w, h};
  if (ring)
    Widget()->setMask(QRegion(0, 0, w, h).subtracted(QRegion(pw, pw, w - 2 * pw, h - 2 * pw)));
  else
    Widget()->clearMask();
}

// A rectangle with a brush fills from the pen's middle inwards; a 1-pixel pen leaves nothing of
// the bounds out, a wider one covers the outer pixels only when it is solid (dashes leave gaps).
void TShape::UpdateOpaque() {
  const int pw = pen_.Width();
  const bool penCloses = pw == 1 || (pw > 1 && pen_.Style() == psSolid);
  SetOpaquePaint(shape_ == stRectangle && brush_.Style() != bsClear && penCloses);
}

void TShape::Paint() {
  TCanvas& c = Canvas();
  c.Pen() = pen_;
  c.Brush() = brush_;
  int pw = pen_.Width();
  int x = pw / 2, y = x;
  int w = Width() - pw + 1, h = Height() - pw + 1;
  if (pw == 0) {
    --w;
    --h;
  }
  int s = w < h ? w : h;
  if (shape_ == stSquare || shape_ == stCircle) {
    x += (w - s) / 2;
    y += (h - s) / 2;
    w = h = s;
  }
  if (shape_ == stRectangle || shape_ == stSquare) {
    c.Rectangle(x, y, x + w, y + h);
    QPainter* p = c.Painter();
    if (!p || edge_ <= 0 || outline_ <= 0 || 2 * edge_ > outline_) return;
    const QColor edge = trv::ToQColor(edgeColour_);
    const int e = edge_, band = outline_, bw = Width(), bh = Height();
    for (const int inset : {0, band - e}) {
      const int iw = bw - 2 * inset, ih = bh - 2 * inset;
      p->fillRect(inset, inset, iw, e, edge);
      p->fillRect(inset, inset + ih - e, iw, e, edge);
      p->fillRect(inset, inset, e, ih, edge);
      p->fillRect(inset + iw - e, inset, e, ih, edge);
    }
    return;
  }
  QPainter* p = c.Painter();
  if (!p) return;
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  if (brush_.Style() == bsClear)
    p->setBrush(Qt::NoBrush);
  else
    p->setBrush(trv::ToQColor(brush_.Color()));
  if (pen_.Style() == psClear)
    p->setPen(Qt::NoPen);
  else
    p->setPen(QPen(trv::ToQColor(pen_.Color()), pw < 1 ? 1 : pw));
  p->drawEllipse(QRectF(x, y, w - 1, h - 1));
  p->restore();
}
