// TFont: the font of a control or a canvas: face name, size, style and colour, as plain values.
//
// Size is in points, Height in pixels: a negative Height is the character height without the
// internal leading (what a size in points gives: Height = -MulDiv(Size, PixelsPerInch, 72)), a
// positive one the full cell height. Points and pixels convert with Screen->PixelsPerInch() at
// the moment of the conversion (96 unless the screen says otherwise). A new font is
// "MS Sans Serif", 8 points, window-text colour, regular.
//
// Face names go to the system's font matching: "Arial" resolves through fontconfig to
// Liberation Sans, which has Arial's metrics. A few faces that no Linux system has are drawn in
// the installed face whose widths come closest (DrawnFaceName); Name() keeps the name given.
//
// Text is measured and drawn the way the module's layouts were made: no kerning, every glyph
// advancing by its whole-pixel hinted width (full hinting, no subpixel positions), so the width
// of a text is the sum of its glyphs' advances and drawing puts each glyph where measuring said.
//
// OnChange is called after every change; the control that holds the font uses it to repaint.
// Copying a font copies its values, not its OnChange; assigning one font to another (Assign or
// operator=) copies the values and calls the target's OnChange once.
#pragma once

#include <functional>
#include <string>

#include "ui/Color.h"

class QFont;

enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFontStyles {
 public:
  constexpr TFontStyles() = default;
  constexpr bool Contains(TFontStyle s) const { return (bits_ & s) != 0; }
  constexpr TFontStyles& operator<<(TFontStyle s) {
    bits_ |= s;
    return *this;
  }
  constexpr TFontStyles& operator>>(TFontStyle s) {
    bits_ &= ~static_cast<unsigned>(s);
    return *this;
  }
  constexpr bool operator==(const TFontStyles&) const = default;

 private:
  unsigned bits_ = 0;
};

namespace trv {
// The face the layer draws for the face name: "MS Sans Serif" (a bitmap face of another system)
// becomes "Liberation Sans", whose widths match its metrics; any other name is itself.
std::string DrawnFaceName(const std::string& name);
}  // namespace trv

// a * b / c rounded half away from zero, as the platform's MulDiv; -1 when c is 0.
int MulDiv(int a, int b, int c);

class TFont {
 public:
  TFont();
  TFont(const TFont& other);
  TFont& operator=(const TFont& other);

  const std::string& Name() const { return name_; }
  void SetName(const std::string& name);
  int Size() const;
  void SetSize(int points);
  int Height() const { return height_; }
  void SetHeight(int pixels);
  TFontStyles Style() const { return style_; }
  void SetStyle(TFontStyles style);
  TColor Color() const { return color_; }
  void SetColor(TColor color);

  void Assign(const TFont& other);
  bool SameValues(const TFont& other) const;

  // The Qt font of these values (pixel sized, so independent of Qt's idea of the screen).
  QFont ToQFont() const;

  std::function<void()> OnChange;

 private:
  void Changed();

  std::string name_ = "MS Sans Serif";
  int height_ = -11;
  TFontStyles style_;
  TColor color_ = clWindowText;
};
