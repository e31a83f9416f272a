// TColor: a colour as an RGB triple, and the named colours the module uses: the sixteen basic
// ones, a few extra ones, and the platform's colours (button face, tooltip background, window
// text, ...) with the values of the current Windows default scheme.
#pragma once

#include <cstdint>

struct TColor {
  std::uint8_t r = 0, g = 0, b = 0;

  constexpr TColor() = default;
  constexpr TColor(int red, int green, int blue)
      : r(static_cast<std::uint8_t>(red)),
        g(static_cast<std::uint8_t>(green)),
        b(static_cast<std::uint8_t>(blue)) {}
  constexpr bool operator==(const TColor&) const = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clMaroon{128, 0, 0};
inline constexpr TColor clGreen{0, 128, 0};
inline constexpr TColor clOlive{128, 128, 0};
inline constexpr TColor clNavy{0, 0, 128};
inline constexpr TColor clPurple{128, 0, 128};
inline constexpr TColor clTeal{0, 128, 128};
inline constexpr TColor clGray{128, 128, 128};
inline constexpr TColor clSilver{192, 192, 192};
inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clLime{0, 255, 0};
inline constexpr TColor clYellow{255, 255, 0};
inline constexpr TColor clBlue{0, 0, 255};
inline constexpr TColor clFuchsia{255, 0, 255};
inline constexpr TColor clAqua{0, 255, 255};
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clSkyBlue{166, 202, 240};
inline constexpr TColor clMoneyGreen{192, 220, 192};
inline constexpr TColor clCream{255, 251, 240};

// Platform colours.
inline constexpr TColor clBtnFace{240, 240, 240};
inline constexpr TColor clBtnShadow{160, 160, 160};
inline constexpr TColor clBtnHighlight{255, 255, 255};
inline constexpr TColor cl3DDkShadow{105, 105, 105};
inline constexpr TColor cl3DLight{227, 227, 227};
inline constexpr TColor clWindow{255, 255, 255};
inline constexpr TColor clWindowText{0, 0, 0};
inline constexpr TColor clInfoBk{255, 255, 225};
inline constexpr TColor clInfoText{0, 0, 0};
inline constexpr TColor clGrayText{109, 109, 109};
inline constexpr TColor clHighlight{0, 120, 215};
inline constexpr TColor clHighlightText{255, 255, 255};
