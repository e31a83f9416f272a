/*
 * Checks how a TGotowe button and a TLInfo label take their place, size and caption font from
 * their parent. The fixture puts a panel on a form; a test sizes the panel or the form first, then
 * builds the control or calls Fit or FitBand, and compares bounds in whole pixels. The form owns
 * the panel, so releasing the form ends both.
 */
#include <memory>

#include "controlbar/Tgotowe.h"
#include "controlbar/Tlinfo.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Shape.h"
#include "ui/UiTest.h"

namespace {

class ReadyButtonTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 2048, 2048);
    center = new TPanel(form.get());
    center->SetParent(form.get());
  }
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }
  // The width "GOTOWE" takes in the caption's font at size points.
  static int CaptionWidth(const TGotowe& button, int points) {
    // The button's caption has AutoSize off and is as wide as the button, so its own width says
    // nothing about the text. The probe relies on a new label sizing itself to its caption.
    TLabel probe(nullptr);
    probe.Font() = button.CaptionLabel()->Font();
    probe.Font().SetSize(points);
    probe.SetCaption(button.CaptionLabel()->Caption());
    return probe.Width();
  }

  std::unique_ptr<TForm> form;
  TPanel* center = nullptr;
};

TEST_F(ReadyButtonTest, FitsItsParentAt1024x768) {
  center->SetBounds(0, 0, 1024, 768);
  auto* button = new TGotowe(center);
  EXPECT_EQ(button->Parent(), center);
  // 1024 * 0.14285715 is 146.28, cut to 146. Half a button width stays free at the right (1024 -
  // 805 - 146 = 73) and two button heights below (768 - 648 - 40 = 80).
  EXPECT_EQ(button->BoundsRect(), Bounds(805, 648, 146, 40));
  EXPECT_EQ(button->BevelOuter(), bvNone);
  EXPECT_TRUE(button->ParentColor());

  // The caption starts at 40 / 2 + 2 = 22 points and shrinks until it is at most 138 wide.
  const int size = button->CaptionFontSize();
  EXPECT_LE(size, 22);
  EXPECT_LE(CaptionWidth(*button, size), 138);
  // One point more must overflow, which shows that shrinking stopped at the largest size that
  // fits.
  if (size < 22) {
    EXPECT_GT(CaptionWidth(*button, size + 1), 138);
  }

  TShape* shape = button->FillShape();
  TLabel* caption = button->CaptionLabel();
  EXPECT_EQ(shape->BoundsRect(), Bounds(0, 0, 146, 40));
  EXPECT_EQ(caption->BoundsRect(), Bounds(0, 0, 146, 40));
  EXPECT_EQ(shape->Brush().Color(), TColor(240, 243, 149));
  EXPECT_EQ(shape->Pen().Width(), 2);
  EXPECT_EQ(caption->Caption(), "GOTOWE");
  EXPECT_TRUE(caption->Transparent());
  EXPECT_FALSE(caption->AutoSize());
  EXPECT_EQ(caption->Alignment(), taCenter);
  EXPECT_EQ(caption->Layout(), tlCenter);
  EXPECT_GT(button->IndexOfControl(caption), button->IndexOfControl(shape));  // caption in front
  EXPECT_EQ(caption->Owner(), center);
  EXPECT_EQ(shape->Owner(), center);

  // Fit follows the parent.
  center->SetBounds(0, 0, 1280, 1024);
  button->Fit();
  EXPECT_EQ(button->BoundsRect(), Bounds(1007, 865, 182, 53));
  EXPECT_EQ(caption->BoundsRect(), Bounds(0, 0, 182, 53));
}

TEST_F(ReadyButtonTest, OnAParentTooNarrowTheFontDropsBy51AtMostAndNeverBelow1) {
  struct Case {
    int width, height, expectedSize;
  } cases[] = {
      {20, 2048, 4},    // height 107: starts at 55 and stops 51 lowerings later
      {20, 768, 1},     // starts at 22: stops at 1
      {4000, 768, 22},  // wide enough: the starting size, 40 / 2 + 2
  };
  for (const Case& c : cases) {
    center->SetBounds(0, 0, c.width, c.height);
    // A parent 20 wide gives a button 2 wide, too narrow at any size, so the limits decide: 107 /
    // 2 + 2 = 55, and 55 - 51 = 4.
    TGotowe button(center);
    EXPECT_EQ(button.Width(), static_cast<int>(c.width * 0.14285715f));
    EXPECT_EQ(button.CaptionFontSize(), c.expectedSize) << c.width << " x " << c.height;
  }
}

TEST_F(ReadyButtonTest, WithoutAWindowedOwnerItHasNoParentAndFitDoesNothing) {
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* button = new TGotowe(owner.get());
  EXPECT_EQ(button->Parent(), nullptr);
  const TRect before = button->BoundsRect();
  button->Fit();
  EXPECT_EQ(button->BoundsRect(), before);
}

TEST_F(ReadyButtonTest, InfoLabelTakesTheMiddleSixthOfItsParent) {
  form->SetBounds(0, 0, 1024, 768);
  auto* info = new TLInfo(form.get());
  EXPECT_EQ(info->Parent(), form.get());
  EXPECT_FALSE(info->AutoSize());
  EXPECT_TRUE(info->Transparent());
  EXPECT_EQ(info->Alignment(), taCenter);
  EXPECT_EQ(info->Layout(), tlCenter);
  info->SetCaption("PAUZA");
  info->FitBand();
  // 128 is 768 / 6 and 320 is (768 - 128) / 2. At height 601 below, both divisions round down: 601
  // / 6 = 100 and (601 - 100) / 2 = 250.
  EXPECT_EQ(info->BoundsRect(), Bounds(0, 320, 1024, 128));
  form->SetBounds(0, 0, 800, 601);
  info->FitBand();
  EXPECT_EQ(info->BoundsRect(), Bounds(0, 250, 800, 100));
}

}  // namespace
