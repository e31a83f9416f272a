// ControlBridge: the event filter that connects a control's Qt widget to the control. It hands
// every event of the widget to TControl::HandleQtEvent before the widget sees it. Internal to
// the layer; one bridge per control, a child of the control's widget.
#pragma once

#include <QObject>

class TControl;
class QWidget;

namespace trv {

class ControlBridge : public QObject {
 public:
  explicit ControlBridge(QWidget* widget, TControl* control);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Detach() { control_ = nullptr; }

 private:
  TControl* control_;
};

// The name of the widget property that marks a widget as a control's own.
inline constexpr const char* kControlProperty = "trvControl";

}  // namespace trv

#include <QColor>
#include <Qt>

#include "ui/Color.h"
#include "ui/Cursor.h"

namespace trv {

inline QColor ToQColor(TColor c) { return QColor(c.r, c.g, c.b); }
Qt::CursorShape QtCursorShape(TCursor cursor);
// Whether Qt runs on its offscreen platform (tests, hosts without a display).
bool OffscreenPlatform();

}  // namespace trv
