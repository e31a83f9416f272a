// TShape: a rectangle (or square, ellipse, circle) without a window of its own, outlined with
// its Pen and filled with its Brush. The pen lies inside the bounds: a pen w pixels wide covers
// the outermost w pixels. A new shape is 65 x 65, a rectangle with a black 1-pixel pen and a
// white brush. Changing the pen or the brush repaints it. A filled rectangle that leaves no pixel
// of its bounds out tells Qt it is opaque, so nothing under it is painted. A rectangle with a clear
// brush is only its outline: it tells Qt so (a mask of the pixels its pen covers), so showing,
// hiding or repainting it leaves what lies inside the outline alone, and a click inside the
// outline reaches what lies beneath. SetEdge edges such an outline's band on both sides (its
// outermost and innermost width pixels) in a colour of its own, so that a light band stands out
// against what lies around it and inside it.
#pragma once

#include "ui/GraphicControl.h"
#include "ui/Pen.h"

class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* owner);

  const char* ClassName() const override { return "TShape"; }

  TPen& Pen() { return pen_; }
  TBrush& Brush() { return brush_; }
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType s);
  void SetEdge(TColor colour, int width);

 protected:
  void Paint() override;
  void Resize() override;

 private:
  void Changed();
  void UpdateOpaque();
  // The outline a rectangle with a clear brush keeps to; empty for any other shape.
  void UpdateOutline();

  TPen pen_;
  TBrush brush_;
  TShapeType shape_ = stRectangle;
  TColor edgeColour_ = clBlack;
  int edge_ = 0;
  int outline_ = 0;  // the pen width of the outline the widget is masked to; 0: no mask
  TSize outlined_{0, 0};
};
