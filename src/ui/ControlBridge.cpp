/*
 * Each event of the widget goes to its control until Detach clears the pointer; afterwards events
 * pass through unfiltered.
 */
#include "ui/ControlBridge.h"

#include <QWidget>

#include "ui/Control.h"

namespace trv {

ControlBridge::ControlBridge(QWidget* widget, TControl* control) : QObject(widget), control_(control) {
  widget->installEventFilter(this);
}

bool ControlBridge::eventFilter(QObject* watched, QEvent* event) {
  if (!control_ || watched != parent()) return false;
  return control_->HandleQtEvent(event);
}

}  // namespace trv
