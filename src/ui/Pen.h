// TPen: how outlines are drawn (colour, width in pixels, style); TBrush: how areas are filled
// (colour, style). Plain values with an OnChange called after every change, like TFont.
// A new pen is black, 1 pixel, solid; a new brush is white and solid.
#pragma once

#include <functional>

#include "ui/Color.h"
#include "ui/ControlStyles.h"

class TPen {
 public:
  TPen() = default;
  TPen(const TPen& o) : color_(o.color_), width_(o.width_), style_(o.style_) {}
  TPen& operator=(const TPen& o) {
    Assign(o);
    return *this;
  }

  TColor Color() const { return color_; }
  void SetColor(TColor c) { Set(color_, c); }
  int Width() const { return width_; }
  void SetWidth(int w) { Set(width_, w < 0 ? 0 : w); }
  TPenStyle Style() const { return style_; }
  void SetStyle(TPenStyle s) { Set(style_, s); }
  void Assign(const TPen& o) {
    if (&o == this) return;
    bool same = color_ == o.color_ && width_ == o.width_ && style_ == o.style_;
    color_ = o.color_;
    width_ = o.width_;
    style_ = o.style_;
    if (!same && OnChange) OnChange();
  }

  std::function<void()> OnChange;

 private:
  template <class T>
  void Set(T& field, T value) {
    if (field == value) return;
    field = value;
    if (OnChange) OnChange();
  }
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
};

class TBrush {
 public:
  TBrush() = default;
  TBrush(const TBrush& o) : color_(o.color_), style_(o.style_) {}
  TBrush& operator=(const TBrush& o) {
    Assign(o);
    return *this;
  }

  TColor Color() const { return color_; }
  // Choosing a colour makes a clear brush solid again, as on the original platform.
  void SetColor(TColor c) {
    bool changed = !(color_ == c) || style_ == bsClear;
    color_ = c;
    if (style_ == bsClear) style_ = bsSolid;
    if (changed && OnChange) OnChange();
  }
  TBrushStyle Style() const { return style_; }
  void SetStyle(TBrushStyle s) {
    if (style_ == s) return;
    style_ = s;
    if (OnChange) OnChange();
  }
  void Assign(const TBrush& o) {
    if (&o == this) return;
    bool same = color_ == o.color_ && style_ == o.style_;
    color_ = o.color_;
    style_ = o.style_;
    if (!same && OnChange) OnChange();
  }

  std::function<void()> OnChange;

 private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};
