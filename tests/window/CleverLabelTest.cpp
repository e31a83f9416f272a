#include <QDir>
#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>

#include "ui/Canvas.h"
#include "ui/Form.h"
#include "ui/Simulate.h"
#include "ui/UiTest.h"
#include "window/UntCleverLabel.h"

namespace {

class CleverLabelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 700, 300);
    form->SetColor(TColor(125, 210, 164));
    slot = Box(20, 20, 549, 64);
    tile = Box(20, 120, 323, 64);
    form->Show();
  }
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }
  TCleverLabel* Box(int left, int top, int width, int height) {
    auto* box = new TCleverLabel(form.get());
    box->SetParent(form.get());
    box->SetBounds(left, top, width, height);
    box->Font().SetName("Arial");
    box->Font().SetSize(24);
    return box;
  }
  // Paints the form and returns the box's pixels.
  QImage Paint(TCleverLabel* box) {
    QImage all = trv::Grab(form.get());
    return all.copy(box->Left(), box->Top(), box->Width(), box->Height());
  }
  static int TextWidth(const TFont& font, const std::string& text, bool bold) {
    TCanvas c;
    c.Font() = font;
    if (bold) c.Font().SetStyle(TFontStyles() << fsBold);
    return c.TextWidth(text);
  }
  // The leftmost and rightmost columns holding a dark pixel, or {-1, -1}.
  static std::pair<int, int> Ink(const QImage& image) {
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
      for (int y = 0; y < image.height(); ++y)
        if (qGray(image.pixel(x, y)) < 100) {
          if (first < 0) first = x;
          last = x;
          break;
        }
    return {first, last};
  }

  std::unique_ptr<TForm> form;
  TCleverLabel* slot = nullptr;
  TCleverLabel* tile = nullptr;
};

TEST_F(CleverLabelTest, ANewBoxIsOpaqueCentredAndFixedInSize) {
  EXPECT_EQ(slot->Color(), TColor(254, 253, 241));
  EXPECT_FALSE(slot->Transparent());
  EXPECT_FALSE(slot->AutoSize());
  EXPECT_EQ(slot->Alignment(), taCenter);
  EXPECT_EQ(slot->Layout(), tlCenter);
  EXPECT_EQ(slot->StateColor(0), TColor(125, 210, 164));
  EXPECT_EQ(slot->StateColor(3), TColor(252, 233, 3));
  EXPECT_EQ(slot->InnerColor(), TColor(74, 148, 39));
  slot->SetCaption("kot");
  EXPECT_EQ(slot->Width(), 549);
}

TEST_F(CleverLabelTest, TheWordInTheGapIsBoldAndTheSentenceCentred) {
  const std::string pattern = "  ...  ";
  slot->SetPattern(pattern);
  slot->SetFullText("  cat  ");
  struct Case {
    const char* tileWord;
    std::string caption;
  } cases[] = {
      {"cat", "  cat  "},  // the caption is the full text
      {"dog", "  dog  "},  // another word while a tile is linked
      {"kangaroo", "  kangaroo  "},
  };
  for (const Case& c : cases) {
    tile->SetCaption(c.tileWord);
    slot->Link(tile);
    EXPECT_EQ(slot->Caption(), c.caption);
    EXPECT_EQ(slot->Linked(), tile);
    const QImage pixels = Paint(slot);
    const int bold = TextWidth(slot->Font(), c.tileWord, true);
    const int plain = TextWidth(slot->Font(), "    ", false);
    const int prefix = TextWidth(slot->Font(), "  ", false);
    EXPECT_EQ(slot->BoldLeft(), (549 - (plain + bold)) / 2 + prefix) << c.tileWord;
    EXPECT_EQ(slot->BoldRight(), slot->BoldLeft() + bold) << c.tileWord;
    EXPECT_NE(bold, TextWidth(slot->Font(), c.tileWord, false));
    // All the ink lies within the bold word (the rest is spaces).
    const auto [first, last] = Ink(pixels);
    EXPECT_GE(first, slot->BoldLeft()) << c.tileWord;
    EXPECT_LT(last, slot->BoldRight()) << c.tileWord;
    EXPECT_GT(last - first, bold / 2) << c.tileWord;
  }
}

TEST_F(CleverLabelTest, PrefixAndSuffixStayPlainAroundTheBoldWord) {
  slot->SetPattern("Ala ma ... i psa");
  slot->SetFullText("Ala ma kota i psa");
  slot->ShowText(2);
  Paint(slot);
  const TFont& f = slot->Font();
  const int total = TextWidth(f, "Ala ma  i psa", false) + TextWidth(f, "kota", true);
  EXPECT_EQ(slot->BoldLeft(), (549 - total) / 2 + TextWidth(f, "Ala ma ", false));
  EXPECT_EQ(slot->BoldRight(), slot->BoldLeft() + TextWidth(f, "kota", true));
}

TEST_F(CleverLabelTest, PatternCaptionsAndEmptyTextsPaintNoSentence) {
  // The caption equals the pattern: the plain label only.
  slot->SetPattern("  ....  ");
  slot->SetFullText("  cat  ");
  slot->ShowText(1);
  EXPECT_EQ(slot->Caption(), "  ....  ");
  Paint(slot);
  EXPECT_EQ(slot->BoldLeft(), 0);
  EXPECT_EQ(slot->BoldRight(), 0);

  // Link with no control turns "  ...  " into four spaces.
  slot->SetPattern("  ...  ");
  slot->Link(nullptr);
  EXPECT_EQ(slot->Caption(), "    ");
  EXPECT_EQ(slot->Linked(), nullptr);

  // An empty pattern: the caption follows the linked control when painted.
  TCleverLabel* box = Box(20, 200, 323, 64);
  tile->SetCaption("mysz");
  box->Link(tile);
  EXPECT_EQ(box->Caption(), "");
  tile->SetCaption("ryba");
  Paint(box);
  EXPECT_EQ(box->Caption(), "ryba");
  EXPECT_EQ(box->BoldRight(), 0);
}

TEST_F(CleverLabelTest, OddPatternsAndCaptionsPaintWithoutHarm) {
  struct Case {
    const char *pattern, *fullText, *caption;
  } cases[] = {
      {"...", "kot", "kot"},        // the gap at the very start
      {"...", "kot", ""},           // a caption shorter than the pattern
      {"ala ...", "ala kot", "a"},  // far shorter
      {"... i ...", "kot i pies", "kot i pies"},
  };
  tile->SetCaption("x");
  for (const Case& c : cases) {
    slot->SetPattern(c.pattern);
    slot->SetFullText(c.fullText);
    slot->Link(tile);
    slot->SetCaption(c.caption);
    Paint(slot);
    EXPECT_GE(slot->BoldLeft(), 0) << c.pattern << " / " << c.caption;
    EXPECT_LE(slot->BoldRight(), slot->Width()) << c.pattern << " / " << c.caption;
  }
  // A pattern without a gap has no word to embolden.
  TCleverLabel* box = Box(20, 200, 323, 64);
  box->SetPattern("bez luki");
  box->SetFullText("bez kota");
  box->ShowText(2);
  Paint(box);
  EXPECT_EQ(box->BoldRight(), 0);
}

TEST_F(CleverLabelTest, ALinkedTileThatGoesIsForgotten) {
  slot->SetPattern("  ...  ");
  slot->Link(tile);
  delete tile;
  tile = nullptr;
  EXPECT_EQ(slot->Linked(), nullptr);
  Paint(slot);
}

TEST_F(CleverLabelTest, FramesArePenWidthPlusOneWide) {
  const QColor background(254, 253, 241), inner(74, 148, 39), red(255, 0, 0);
  struct Case {
    int outer, inner, state;
    // Colours of the pixels 0 to 6 from the left edge, half way down.
    QColor expected[7];
  } cases[] = {
      {0, 0, 0, {background, background, background, background, background, background, background}},
      {0, 2, 0, {background, inner, inner, inner, background, background, background}},
      {2, 0, 1, {red, red, red, background, background, background, background}},
      {2, 2, 1, {red, red, red, inner, inner, inner, background}},
  };
  tile->SetCaption("");
  for (const Case& c : cases) {
    tile->SetOuterWidth(c.outer);
    tile->SetInnerWidth(c.inner);
    tile->SetFrameState(c.state);
    const QImage pixels = Paint(tile);
    for (int x = 0; x < 7; ++x) {
      EXPECT_EQ(pixels.pixelColor(x, 32), c.expected[x]) << c.outer << "/" << c.inner << " at " << x;
      // The frame is the same on the right edge.
      EXPECT_EQ(pixels.pixelColor(pixels.width() - 1 - x, 32), c.expected[x]) << c.outer << "/" << c.inner;
    }
  }
}

// Saves the tile and the slot with a bold word for looking at, and checks a few pixels.
TEST_F(CleverLabelTest, ScreenshotOfATileAndTheSlotWithABoldWord) {
  tile->SetCaption("kot");
  tile->SetOuterWidth(0);
  slot->SetPattern("  ...  ");
  slot->SetFullText("  kot  ");
  TCleverLabel* other = Box(360, 120, 323, 64);
  other->SetCaption("pies");
  slot->Link(tile);
  tile->Hide();
  slot->SetInnerWidth(2);
  const QImage shot = trv::Grab(form.get());
  const char* dir = std::getenv("TRV_BUILD_DIR");
  ASSERT_NE(dir, nullptr);
  QDir().mkpath(QString(dir) + "/screenshots");
  EXPECT_TRUE(shot.save(QString(dir) + "/screenshots/answer_boxes.png"));
  EXPECT_EQ(shot.pixelColor(5, 5), QColor(125, 210, 164));          // the task area
  EXPECT_EQ(shot.pixelColor(22, 50), QColor(74, 148, 39));          // the slot's inner frame
  EXPECT_EQ(shot.pixelColor(370, 130), QColor(254, 253, 241));      // the tile's background
  EXPECT_EQ(shot.pixelColor(20 + 100, 50), QColor(254, 253, 241));  // the slot's background
}

}  // namespace
