// Text measuring: absolute widths, the sum of the glyph advances, and
// drawing that puts every glyph where measuring said.
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <string>

#include "UiTest.h"
#include "platform/Cp1250.h"
#include "ui/Canvas.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/QtText.h"

namespace {

using TextMeasureTest = UiTest;

// The sum of the advances of text's glyphs, each measured alone.
int GlyphAdvanceSum(const TCanvas& canvas, const std::string& text) {
  int sum = 0;
  for (char c : text) sum += canvas.TextWidth(std::string(1, c));
  return sum;
}

TFont Arial(int points, bool bold) {
  TFont f;
  f.SetName("Arial");
  f.SetSize(points);
  if (bold) f.SetStyle(TFontStyles() << fsBold);
  return f;
}

TEST_F(TextMeasureTest, WidthsAreTheSumsOfWholePixelGlyphAdvances) {
  struct Case {
    const std::string& text;
    int points;
    bool bold;
    int width;
  } cases[] = {
      {"PROSZĘ POPRAWIĆ"_cp, 24, false, 313}, {"PROSZĘ POPRAWIĆ"_cp, 24, true, 315},
      {"PROSZĘ POPRAWIĆ"_cp, 28, false, 367}, {"AVATAR Wy"_cp, 24, false, 182},
      {"AVATAR Wy"_cp, 28, true, 222},        {"Gotowe"_cp, 28, true, 137},
      {"Gotowe"_cp, 16, false, 73},           {"Co to jest?"_cp, 12, false, 76},
      {"Co to jest?"_cp, 12, true, 82},       {"DOBRZE"_cp, 8, false, 46},
  };
  TForm form(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(trv::Cp1250ToUtf8(c.text) + " " + std::to_string(c.points) + (c.bold ? " bold" : ""));
    TCanvas canvas;
    canvas.Font() = Arial(c.points, c.bold);
    EXPECT_EQ(GlyphAdvanceSum(canvas, c.text), c.width);
    EXPECT_EQ(canvas.TextWidth(c.text), c.width);
    TLabel label(&form);
    label.SetParent(&form);
    label.Font() = canvas.Font();
    label.SetCaption(c.text);
    EXPECT_EQ(label.Width(), c.width);
  }
}

// Where the text's ink ends right of x0, or -1 without ink.
int InkRight(const QImage& image) {
  for (int x = image.width() - 1; x >= 0; --x)
    for (int y = 0; y < image.height(); ++y)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return x;
  return -1;
}

TEST_F(TextMeasureTest, DrawingPutsEachGlyphWhereMeasuringSaid) {
  TCanvas canvas;
  canvas.Font() = Arial(24, false);
  canvas.Brush().SetStyle(bsClear);
  const std::string text = "AVATAR Wy"_cp;
  auto draw = [&](auto paint) {
    QImage image(260, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    canvas.Attach(&painter);
    paint();
    canvas.Detach();
    return image;
  };
  const QImage whole = draw([&] { canvas.TextOut(4, 4, text); });
  const QImage pieces = draw([&] {
    int x = 4;
    for (char c : text) {
      canvas.TextOut(x, 4, std::string(1, c));
      x += canvas.TextWidth(std::string(1, c));
    }
  });
  EXPECT_EQ(whole, pieces);
  const int ink = InkRight(whole);
  EXPECT_LE(ink, 4 + canvas.TextWidth(text));
  EXPECT_GT(ink, 4 + canvas.TextWidth(text) - 4);
}

TEST_F(TextMeasureTest, FontHeightIsTheCharacterHeightWhenNegativeAndTheCellWhenPositive) {
  // Arial's cell (ascent and descent) is 2288/2048 of its em: a cell of 13 pixels holds a
  // character height of 13 / 1.117, about 12 pixels; a character height of 32 gives a cell of 36.
  struct Case {
    int height, pixelSize, textHeight;
  } cases[] = {{-13, 13, 15}, {13, 12, 14}, {-32, 32, 36}, {36, 32, 36}, {-11, 11, 12}, {12, 11, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.height);
    TCanvas canvas;
    canvas.Font().SetName("Arial");
    canvas.Font().SetHeight(c.height);
    EXPECT_EQ(canvas.Font().ToQFont().pixelSize(), c.pixelSize);
    EXPECT_EQ(canvas.TextHeight("Ag"), c.textHeight);
  }
}

TEST_F(TextMeasureTest, MsSansSerifIsDrawnInTheFaceWithArialsWidths) {
  TFont ms;  // a new font is "MS Sans Serif", 8 points
  EXPECT_EQ(ms.Name(), "MS Sans Serif");
  EXPECT_EQ(QFontInfo(ms.ToQFont()).family(), "Liberation Sans");
  TCanvas a, b;
  a.Font() = ms;
  b.Font() = Arial(8, false);
  for (const std::string& text : {"&Zastosuj"_cp, "&Anuluj"_cp, "Ombrelina - czytanie: Ustawienia"_cp}) {
    const int arial = b.TextWidth(text);
    EXPECT_NEAR(a.TextWidth(text), arial, arial / 50) << trv::Cp1250ToUtf8(text);
  }
}

}  // namespace
