// What the robot patient sees, read from real controls: the task view a reader keeps its controls
// for, and the picture judge that decodes each word's picture once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "common/TestFiles.h"
#include "common/TestPictures.h"
#include "host/PictureJudge.h"
#include "host/TaskView.h"
#include "platform/Cp1250.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Shape.h"

namespace {

class TaskViewReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    window = std::make_unique<TForm>(nullptr);
    window->SetBorderStyle(bsNone);
    window->SetBounds(0, 0, 400, 300);
    center = Make<TPanel>(window.get(), "PCenter");
    tiles.clear();
    frames.clear();
    for (int i = 1; i <= 4; ++i) {
      tiles.push_back(Make<TLabel>(center, "wordTile" + std::to_string(i)));
      tiles.back()->SetCaption("slowo" + std::to_string(i));
      frames.push_back(Make<TShape>(center, "tileFrame" + std::to_string(i)));
    }
    frames[0]->Pen().SetColor(TColor(241, 248, 7));
    Make<TLabel>(center, "answerSlot")->SetCaption("....");
    window->Show();
  }
  static void Place(TControl* control, TWinControl* parent, const std::string& name) {
    control->SetName(name);
    control->SetParent(parent);
  }
  template <typename C>
  C* Make(TWinControl* parent, const std::string& name) {
    C* control = new C(window.get());
    Place(control, parent, name);
    return control;
  }
  void ExpectSame(trv::TaskViewReader& reader) {
    const trv::TaskView kept = reader.Read(window.get());
    const trv::TaskView fresh = trv::ReadTaskView(window.get());
    EXPECT_EQ(kept.taskArea, fresh.taskArea);
    EXPECT_EQ(kept.ready, fresh.ready);
    EXPECT_EQ(kept.summary, fresh.summary);
    EXPECT_EQ(kept.tileShown, fresh.tileShown);
    EXPECT_EQ(kept.tiles, fresh.tiles);
    EXPECT_EQ(kept.tileFrame, fresh.tileFrame);
    EXPECT_EQ(kept.slotFrame, fresh.slotFrame);
    EXPECT_EQ(kept.slot, fresh.slot);
    EXPECT_EQ(kept.message, fresh.message);
  }

  std::unique_ptr<TForm> window;
  TPanel* center = nullptr;
  std::vector<TLabel*> tiles;
  std::vector<TShape*> frames;
};

// The reader follows every change the window makes, also to controls it destroys and makes anew
// or makes only later, as a fresh search of the window does.
TEST_F(TaskViewReaderTest, KeptControlsReadAsAFreshSearch) {
  trv::TaskViewReader reader;
  ExpectSame(reader);
  EXPECT_EQ(reader.Read(window.get()).Highlighted(), 1);
  EXPECT_EQ(reader.Read(window.get()).tiles[2], "slowo3");

  frames[0]->Pen().SetColor(clBlack);
  frames[2]->Pen().SetColor(TColor(241, 248, 7));
  tiles[3]->Hide();
  ExpectSame(reader);
  EXPECT_EQ(reader.Read(window.get()).Highlighted(), 3);

  delete tiles[1];  // the window makes the tile anew
  tiles[1] = Make<TLabel>(center, "wordTile2");
  tiles[1]->SetCaption("nowe");
  ExpectSame(reader);
  EXPECT_EQ(reader.Read(window.get()).tiles[1], "nowe");

  EXPECT_FALSE(reader.Read(window.get()).ready);
  Make<TPanel>(window.get(), "PGotowe");  // made only now
  ExpectSame(reader);
  EXPECT_TRUE(reader.Read(window.get()).ready);

  window.reset();  // a window that went: a new one at the same place is searched afresh
  SetUp();
  tiles[0]->SetCaption("inny");
  EXPECT_EQ(reader.Read(window.get()).tiles[0], "inny");
}

// Each word's picture is decoded once, however many tasks show it among the words, and not at
// all once a picture already seen is plainly the shown one; with none plainly the same, the
// nearest wins.
TEST(PictureJudge, DecodesEachWordsPictureOncePerSession) {
  test_support::TempDir dir("trv-judge");
  const QColor red(220, 20, 20), blue(20, 40, 200), green(20, 200, 40);
  ASSERT_TRUE(
      trv::WriteArchiveFile(dir / "a.dat", {{"fot\\kot.jpg", test_support::SolidJpeg(64, 64, red), 2},
                                            {"fot\\pies.jpg", test_support::SolidJpeg(64, 64, blue), 2},
                                            {"fot\\mysz.jpg", test_support::SolidJpeg(64, 64, green), 2},
                                            {"fot\\zly.jpg", "not a picture", 2}}));
  trv::PictureJudge judge(dir / "a.dat");
  QImage shown(300, 300, QImage::Format_RGB32);
  shown.fill(blue);
  const std::vector<std::string> words = {"kot", "zly", "brak", "pies", "mysz"};
  EXPECT_EQ(judge.Pick(shown, words, "...."), 3);
  EXPECT_EQ(judge.Decodes(), 3);  // kot, zly, pies: "brak" has none, mysz need not be looked at
  shown.fill(red);
  EXPECT_EQ(judge.Pick(shown, words, "...."), 0);
  EXPECT_EQ(judge.Pick(shown, {"mysz", "kot"}, "...."), 1);  // kot, seen before, first
  EXPECT_EQ(judge.Decodes(), 3);
  shown.fill(QColor(40, 170, 60));  // near green, plainly none of them: every picture is compared
  EXPECT_EQ(judge.Pick(shown, {"kot", "pies", "mysz"}, "...."), 2);
  EXPECT_EQ(judge.Decodes(), 4);
}

}  // namespace
