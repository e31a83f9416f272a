// No word of the sample material is cut at the screen sizes a therapist meets: every tile's word
// and every word in the slot's gap, painted at the size the fitting gives, lies inside its box's
// frames, at 800 x 600, 1024 x 768, 1366 x 768 and 1920 x 1080. The boxes have the window's
// bounds (CDisplayPositions, a twelfth of the height high) and the window's fonts and frames.
#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "archive/RESDATFILE.h"
#include "archive/memistream.h"
#include "scenario/MaterialLoader.h"
#include "support/DotsPattern.h"
#include "task/TaskModel.h"
#include "ui/Form.h"
#include "ui/Simulate.h"
#include "ui/UiTest.h"
#include "window/Cdisplaypositions.h"
#include "window/UntCleverLabel.h"
#include "window/WordFit.h"

namespace {

// Every item of the sample archive's levels and sets files, read as the module reads them.
std::vector<CCwZirwantelos> SampleItems() {
  std::vector<CCwZirwantelos> items;
  RESDATFILE archive(std::string(TRV_BUILD_DIR) + "/trv_Zirwantelos.dat");
  for (int index : {0, 1}) {
    const std::string name = index == 0 ? "trv_ZirwantelosPoziomy.txt" : "trv_ZirwantelosZestawy.txt";
    if (archive.Find(name) < 0) continue;
    memistream entry(name, archive, false);
    trv::MaterialList groups;
    trv::ReadMaterial(entry.stream(), trv::MaterialKeyword(index), groups);
    for (const trv::CPoziomZirwantelos& g : groups)
      for (int i = 0; i < g.Count(); ++i) items.push_back(g.Item(i));
  }
  return items;
}

// Where the ink of a painted box lies: the bounding box of its dark pixels (the words are black
// on a pale ground; the frames are green and lighter).
struct Ink {
  int left = -1, right = -1, top = -1, bottom = -1;
};

Ink InkOf(const QImage& image) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) >= 100) continue;
      if (ink.left < 0 || x < ink.left) ink.left = x;
      if (x > ink.right) ink.right = x;
      if (ink.top < 0) ink.top = y;
      ink.bottom = y;
    }
  return ink;
}

class WordFitTest : public UiTest {
 protected:
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }

  // The window's boxes at the screen size: the four tiles and the slot, with their fonts and
  // frames as the window makes them.
  void Lay(int w, int h) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, w, h);
    const int u = h / 12;
    const int divider = static_cast<int>(0.65 * w);
    const CDisplayPositions positions(w);
    margin = positions.margin;
    auto box = [&](CDisplayPositions::Span span, int top) {
      auto* b = new TCleverLabel(form.get());
      b->SetParent(form.get());
      b->Font().SetName("Arial");
      b->Font().SetSize(28);
      b->SetOuterWidth(0);
      b->SetInnerWidth(2);
      b->SetBounds(span.left, top, span.width, u);
      return b;
    };
    for (int i = 0; i < 4; ++i)
      tiles[i] = box(positions.Tile(divider), static_cast<int>(h / 8 + (i + 1) * 1.45 * u + 7));
    slot = box(positions.Slot(divider), static_cast<int>(0.7 * h));
    form->Show();
  }

  // Fits the item's words as the window does when it presents the item.
  void Present(const CCwZirwantelos& item) {
    for (int i = 0; i < 4; ++i) tiles[i]->SetCaption(item.Word(i));
    dots = trv::DotsPattern(item.m_sName);
    const std::string full = item.m_sBefore + "  " + item.m_sName + "  " + item.m_sAfter;
    slot->Link(nullptr);
    slot->SetFullText(full);
    slot->SetPattern(TaskModel::SlotPattern(full, item.m_sName, dots));
    slot->SetCaption(slot->Pattern());
    std::vector<std::string> words;
    for (int i = 0; i < 4; ++i) words.push_back(item.Word(i));
    words.push_back(item.m_sName);
    trv::FitTaskWords(tiles, *slot, words, dots, margin);
  }

  // The slot as it shows with tile k's word moved into its gap.
  void MoveIn(int k) {
    std::string pattern = slot->Pattern();
    for (std::size_t at = pattern.find(dots); at != std::string::npos; at = pattern.find(dots, at + 3))
      pattern.replace(at, dots.size(), "...");
    slot->SetPattern(pattern);
    slot->SetCaption(pattern);
    slot->Link(tiles[k]);
  }

  // The ink of the box stays clear of its frames and its edges.
  static void ExpectInside(TCleverLabel* box, const std::string& what) {
    const QImage image = trv::Grab(box);
    const Ink ink = InkOf(image);
    const int frame = box->FrameThickness();
    ASSERT_GE(ink.left, 0) << what << ": nothing painted";
    EXPECT_GE(ink.left, frame) << what;
    EXPECT_LT(ink.right, box->Width() - frame) << what;
    EXPECT_GE(ink.top, frame) << what;
    EXPECT_LT(ink.bottom, box->Height() - frame) << what;
  }

  std::unique_ptr<TForm> form;
  std::array<TCleverLabel*, 4> tiles{};
  TCleverLabel* slot = nullptr;
  std::string dots;
  int margin = 0;
};

TEST_F(WordFitTest, NoSampleWordIsCutAtTheFourScreenSizes) {
  const std::vector<CCwZirwantelos> items = SampleItems();
  if (items.empty()) GTEST_SKIP() << "no sample archive in this build";
  struct Size {
    int w, h;
    int shortWords;  // the size of the tiles' words for an item of short words
  } sizes[] = {{800, 600, 28}, {1024, 768, 28}, {1366, 768, 28}, {1920, 1080, 39}};
  for (const Size& s : sizes) {
    Lay(s.w, s.h);
    const std::string at = std::to_string(s.w) + "x" + std::to_string(s.h) + " ";
    for (const CCwZirwantelos& item : items) {
      Present(item);
      for (TCleverLabel* tile : tiles) ExpectInside(tile, at + "tile " + tile->Caption());
      ExpectInside(slot, at + "slot " + slot->Caption());
      for (int k = 0; k < 4; ++k) {
        MoveIn(k);
        ExpectInside(slot, at + "slot " + slot->Caption());
        slot->Link(nullptr);
        Present(item);
      }
    }
    // "kot koc pies kos": short words keep the size the layout gives the box's height.
    Present(items.front());
    EXPECT_EQ(tiles[0]->Font().Size(), s.shortWords) << at;
  }
}

}  // namespace
