// TImage: a picture without a window of its own. It draws its Picture into a rectangle of its
// client area (DestRect): the picture's own size, or with Stretch the whole client area; with
// Proportional the largest size of the picture's shape that fits (a picture smaller than the
// client area is only enlarged when Stretch is on too); with Center that rectangle is centred,
// otherwise it starts at the top-left corner. With AutoSize the control takes the size of each
// new picture. An empty picture draws nothing. A new image control is 105 x 105.
//
// A picture drawn at another size than its own is scaled once for that size and the copy kept
// until the picture or the size changes, so painting it again copies pixels and scales nothing.
// A large picture's copy is begun on a worker thread (ScaleJob) as soon as the picture or the
// size changes or the control shows (a hidden control's picture is not scaled ahead), and the
// paint takes it, waiting for it only if it is not done yet. A picture still being made (a
// pending TPicture) is scaled by the worker straight after it is made, the paint drawing the
// bands the worker has not begun (PictureJob). A picture without transparency that covers the
// whole client area makes the control opaque: what lies beneath it is then not painted.
#pragma once

#include <memory>

#include "ui/GraphicControl.h"
#include "ui/Picture.h"

namespace trv {
class ScaleJob;
}

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* owner);

  const char* ClassName() const override { return "TImage"; }

  TPicture& Picture() { return picture_; }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  bool Proportional() const { return proportional_; }
  void SetProportional(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);

  TRect DestRect() const;
  // The largest size of a width x height picture's shape that fits a boxWidth x boxHeight box.
  static TSize FittedSize(int width, int height, int boxWidth, int boxHeight);

 protected:
  void Paint() override;
  void Resize() override;
  void VisibleChanged() override;

 private:
  void PictureChanged();
  // Tells Qt whether the next paint covers every pixel of the control, and begins the scaled
  // copy the next paint will need.
  void UpdateOpaque();
  void BeginScaling();

  TPicture picture_;
  bool stretch_ = false;
  bool proportional_ = false;
  bool center_ = false;
  bool autoSize_ = false;
  QImage scaled_;                           // the picture at the size last drawn, when that is not its own
  std::shared_ptr<trv::ScaleJob> scaling_;  // the copy being made for the next paint, if any
};
