#include <array>
#include <string>

#include "BarTestUtil.h"
#include "controlbar/CaptionFit.h"
#include "controlbar/ControlButton.h"
#include "controlbar/UntControlPanel.h"
#include "platform/Cp1250.h"
#include "ui/Canvas.h"
#include "ui/Label.h"

namespace {

// The searches the bar made before it bisected, one point at a time, kept here as the reference.

// The feedback caption: an auto-sized label grown from 1 point while it is narrower and lower
// than the box, then one point back.
int FeedbackSizeCountingUp(ControlPanel* bar, bool bold, int maxWidth, int maxHeight) {
  TLabel label(nullptr);
  label.SetParent(bar);
  label.Font().SetName("Arial");
  label.Font().SetSize(1);
  if (bold) label.Font().SetStyle(TFontStyles() << fsBold);
  label.SetAutoSize(true);
  label.SetCaption("PROSZĘ POPRAWIĆ"_cp);
  while (label.Width() < maxWidth && label.Height() < maxHeight)
    label.Font().SetSize(label.Font().Size() + 1);
  return std::max(label.Font().Size() - 1, 1);
}

// The buttons' captions (with a full stop): grown together, a point each per round, until a
// round in which one of them no longer fits.
std::array<int, 3> ButtonSizesCountingUp(const std::array<std::string, 3>& captions, bool bold, int maxWidth,
                                         int maxHeight) {
  std::array<TFont, 3> fonts;
  for (TFont& f : fonts) {
    f.SetName("Arial");
    f.SetSize(1);
    if (bold) f.SetStyle(TFontStyles() << fsBold);
  }
  TCanvas measure;
  bool stop = false;
  while (!stop)
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      measure.Font() = fonts[i];
      const TSize size = measure.TextExtent(captions[i] + ".");
      if (size.cx < maxWidth && size.cy < maxHeight)
        fonts[i].SetSize(fonts[i].Size() + 1);
      else
        stop = true;
    }
  return {fonts[0].Size(), fonts[1].Size(), fonts[2].Size()};
}

struct BarSize {
  int width, height;
};

void PrintTo(const BarSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }

class CaptionFitTest : public bar_test::BarWindowTest, public testing::WithParamInterface<BarSize> {};

// The bar of every screen from the smallest to 8K, with bold captions and without: the bisection
// gives the sizes the counting gave.
TEST_P(CaptionFitTest, BisectionGivesTheSizesOfCountingUp) {
  const BarSize s = GetParam();
  for (bool bold : {false, true}) {
    MakeBar(s.width, s.height);
    bar->Build(10, false, true, 40, bold, bold);
    const int hMax = static_cast<int>(s.height - 7 * bar->Margin() * s.height);
    const int wMax = static_cast<int>(s.width - 7 * bar->Margin() * s.width);
    const int expected = FeedbackSizeCountingUp(bar, bold, wMax, hMax);
    for (FeedbackKind kind : {fkDobrze, fkZle, fkPoprawic, fkMinalCzas, fkPoprawic}) {
      bar->ShowFeedback(kind);
      EXPECT_EQ(bar->FeedbackLabel()->Font().Size(), expected)
          << s.width << "x" << s.height << " bold " << bold;
    }
    const std::array<int, 3> buttons =
        ButtonSizesCountingUp({"TAK", "NIE", "GOTOWE"}, bold, s.width / 8, static_cast<int>(0.42 * s.height));
    EXPECT_EQ(bar->PTak()->Font().Size(), buttons[0]) << s.width << "x" << s.height << " bold " << bold;
    EXPECT_EQ(bar->PNie()->Font().Size(), buttons[1]);
    EXPECT_EQ(bar->PGotowe()->Font().Size(), buttons[2]);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, CaptionFitTest,
                         testing::Values(BarSize{320, 30}, BarSize{321, 31}, BarSize{640, 60},
                                         BarSize{800, 75}, BarSize{1024, 96}, BarSize{1280, 120},
                                         BarSize{1366, 96}, BarSize{1920, 135}, BarSize{2560, 180},
                                         BarSize{3840, 270}, BarSize{7680, 540}, BarSize{1000, 20}));

// Captions of every length in boxes of every shape, with the captions' own fonts.
TEST(CaptionFit, FirstOverflowingSizeIsTheFirstThatDoesNotFit) {
  TFont font;
  font.SetName("Arial");
  for (const std::string& text :
       {std::string("ŹLE"_cp), std::string("PRAWIDŁOWE WYKONANIE"_cp), std::string("X")})
    for (int w : {1, 5, 37, 200, 1111})
      for (int h : {1, 9, 40, 300}) {
        int counted = 1;
        while (counted < 5000 && trv::CaptionFits(font, text, counted, w, h)) ++counted;
        EXPECT_EQ(trv::FirstOverflowingSize(font, text, w, h), counted) << text << " " << w << "x" << h;
      }
}

}  // namespace
