#include "ui/Shape.h"

#include <QPainter>

#include "ui/QtColor.h"

TShape::TShape(TComponent* owner) : TGraphicControl(owner) {
  pen_.OnChange = [this] { Changed(); };
  brush_.OnChange = [this] { Changed(); };
  SetBounds(0, 0, 65, 65);
  UpdateOpaque();
}

void TShape::SetShape(TShapeType s) {
  shape_ = s;
  Changed();
}

void TShape::Changed() {
  UpdateOpaque();
  Invalidate();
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
