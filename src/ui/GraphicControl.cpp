/*
 * Backs windowless controls with a plain, unfocusable widget; font changes only repaint.
 */
#include "ui/GraphicControl.h"

#include <QWidget>

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner, new QWidget, true) {
  Widget()->setFocusPolicy(Qt::NoFocus);
}

void TGraphicControl::FontChanged() { Invalidate(); }
