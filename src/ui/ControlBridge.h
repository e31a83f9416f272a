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
