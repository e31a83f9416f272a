/*
 * Draws the mark as one path stroked twice: first in white with a wider pen, then in the kind's
 * colour, which leaves a white rim around it.
 */
#include "window/AnswerMark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "ui/Canvas.h"
#include "ui/QtColor.h"

TAnswerMark::TAnswerMark(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 64, 64); }

void TAnswerMark::SetKind(Kind kind) {
  // An unchanged kind returns early, so setting it again costs no repaint.
  if (kind == kind_) return;
  kind_ = kind;
  Invalidate();
}

void TAnswerMark::Paint() {
  QPainter* p = Canvas().Painter();
  if (!p) return;
  const double s = Width() < Height() ? Width() : Height();
  // At 64 pixels m is 10.7, while the white pen, 14.7 wide, reaches 7.3 beyond a line's end.
  const double stroke = s / 6;
  const double m = stroke;  // the strokes' round ends stay inside
  QPainterPath path;
  if (kind_ == kTick) {
    path.moveTo(m, s * 0.55);
    path.lineTo(s * 0.4, s - m);
    path.lineTo(s - m, m);
  } else {
    path.moveTo(m, m);
    path.lineTo(s - m, s - m);
    path.moveTo(s - m, m);
    path.lineTo(m, s - m);
  }
  p->save();
  p->setRenderHint(QPainter::Antialiasing, true);
  p->setBrush(Qt::NoBrush);
  p->setPen(QPen(Qt::white, stroke + s / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p->drawPath(path);
  p->setPen(QPen(trv::ToQColor(kind_ == kTick ? kTickColour : kCrossColour), stroke, Qt::SolidLine,
                 Qt::RoundCap, Qt::RoundJoin));
  p->drawPath(path);
  p->restore();
}
