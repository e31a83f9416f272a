#include <memory>

#include "UiTest.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Simulate.h"
#include "ui/SpeedButton.h"

namespace {

// A speed button that paints itself, the way the control bar's buttons do.
class TFaceButton : public TSpeedButton {
 public:
  using TSpeedButton::TSpeedButton;
  const char* ClassName() const override { return "TFaceButton"; }
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TCanvas& c = Canvas();
    c.Brush().SetColor(clYellow);
    c.FillRect(Rect(3, 3, Width() - 3, Height() - 3));
    c.Brush().SetStyle(bsClear);
    c.Pen().SetColor(clBlue);
    c.Pen().SetWidth(3);
    c.Rectangle(1, 1, Width() - 1, Height() - 1);
  }
};

// A label that adds a frame to the plain label's painting.
class TFramedLabel : public TLabel {
 public:
  using TLabel::TLabel;

 protected:
  void Paint() override {
    TLabel::Paint();
    Canvas().Brush().SetStyle(bsClear);
    Canvas().Pen().SetColor(clRed);
    Canvas().Rectangle(0, 0, Width(), Height());
  }
};

class PaintTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 200, 120);
    form->SetColor(clWhite);
  }
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }
  std::unique_ptr<TForm> form;
};

TEST_F(PaintTest, DerivedControlsPaintOnTheirCanvas) {
  auto* button = new TFaceButton(form.get());
  button->SetParent(form.get());
  button->SetBounds(10, 10, 60, 30);
  auto* label = new TFramedLabel(form.get());
  label->SetParent(form.get());
  label->SetAutoSize(false);
  label->SetColor(clLime);
  label->SetBounds(100, 10, 50, 30);
  form->Show();
  QImage img = trv::Grab(form.get());
  EXPECT_GT(button->paints, 0);
  EXPECT_EQ(img.pixelColor(10, 25), QColor(0, 0, 255));  // border, 3 pixels from the edge
  EXPECT_EQ(img.pixelColor(12, 25), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(13, 25), QColor(255, 255, 0));  // face
  EXPECT_EQ(img.pixelColor(69, 25), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(100, 20), QColor(255, 0, 0));  // the added frame
  EXPECT_EQ(img.pixelColor(149, 20), QColor(255, 0, 0));
  EXPECT_EQ(img.pixelColor(120, 20), QColor(0, 255, 0));  // the plain label's background
}

TEST_F(PaintTest, PanelDrawsItsBevelsInsideItsColour) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(10, 10, 100, 50);
  panel->SetColor(TColor(133, 170, 211));
  panel->SetBevelInner(bvLowered);
  form->Show();
  QImage img = trv::Grab(form.get());
  auto at = [&](int x, int y) { return img.pixelColor(10 + x, 10 + y); };
  EXPECT_EQ(at(0, 0), QColor(255, 255, 255));    // outer raised: light top-left
  EXPECT_EQ(at(99, 49), QColor(160, 160, 160));  // dark bottom-right
  EXPECT_EQ(at(1, 20), QColor(160, 160, 160));   // inner lowered: dark top-left
  EXPECT_EQ(at(98, 20), QColor(255, 255, 255));
  EXPECT_EQ(at(50, 5), QColor(133, 170, 211));
}

TEST_F(PaintTest, TransparentLabelShowsWhatLiesBelow) {
  auto* panel = new TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBevelOuter(bvNone);
  panel->SetColor(clRed);
  panel->SetBounds(0, 0, 200, 120);
  auto* label = new TLabel(form.get());
  label->SetParent(panel);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 80, 40);
  label->SetTransparent(true);
  form->Show();
  EXPECT_EQ(trv::Grab(form.get()).pixelColor(80, 45), QColor(255, 0, 0));
  label->SetTransparent(false);  // now it takes its parent's colour... and paints it
  panel->SetColor(clBlue);
  EXPECT_EQ(label->Color(), clBlue);
  EXPECT_EQ(trv::Grab(form.get()).pixelColor(80, 45), QColor(0, 0, 255));
}

// A disabled edit draws its text greyed, whatever its font colour; an enabled one in that colour.
TEST_F(PaintTest, DisabledEditGreysItsText) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 150, 40);
  edit->Font().SetSize(20);
  edit->Font().SetColor(clBlack);
  edit->SetText("MMMM");
  form->Show();
  auto blackPixels = [&] {
    QImage img = trv::Grab(edit);
    int n = 0;
    for (int y = 4; y < img.height() - 4; ++y)
      for (int x = 4; x < img.width() - 4; ++x)
        if (qGray(img.pixel(x, y)) < 40) ++n;
    return n;
  };
  EXPECT_GT(blackPixels(), 50);
  edit->SetEnabled(false);
  EXPECT_EQ(blackPixels(), 0);
  edit->SetEnabled(true);
  EXPECT_GT(blackPixels(), 50);
}

}  // namespace
