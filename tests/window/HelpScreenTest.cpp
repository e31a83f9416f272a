// The help screen's body at a small and a large screen: painted whole inside its box, filling
// most of its height, with every word of its paragraphs, and larger on the larger screen.
#include <QImage>
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Simulate.h"
#include "ui/UiTest.h"
#include "window/HelpScreen.h"

namespace {

// The words of a text, whatever spaces and line breaks stand between them.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

class HelpScreenTest : public UiTest {
 protected:
  void TearDown() override {
    form.reset();
    UiTest::TearDown();
  }

  THelpScreen* Show(int w, int h) {
    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, w, h);
    auto* help = new THelpScreen(form.get());
    help->SetParent(form.get());
    help->Fit(w, h);
    form->Show();
    return help;
  }

  std::unique_ptr<TForm> form;
};

TEST_F(HelpScreenTest, TheBodyFillsTheScreenAtEverySizeAndIsCutNowhere) {
  std::string paragraphs;
  for (const std::string& p : THelpScreen::BodyParagraphs()) paragraphs += p + " ";
  int sizes[2] = {0, 0};
  const struct { int w, h; } screens[] = {{800, 600}, {1920, 1080}};
  for (int i = 0; i < 2; ++i) {
    const int w = screens[i].w, h = screens[i].h;
    THelpScreen* help = Show(w, h);
    TLabel* body = help->Body;
    sizes[i] = body->Font().Size();
    EXPECT_EQ(Words(body->Caption()), Words(paragraphs)) << w << " x " << h << ": every word, once";
    // The body's ink within the help as painted; a line that does not fit is clipped at the
    // box's edge, so its ink would touch it.
    const QImage image = trv::Grab(help);
    int right = -1, bottom = -1;
    for (int y = body->Top(); y < body->Top() + body->Height(); ++y)
      for (int x = body->Left(); x < body->Left() + body->Width(); ++x)
        if (qGray(image.pixel(x, y)) < 100) {
          right = std::max(right, x - body->Left());
          bottom = y - body->Top();
        }
    ASSERT_GE(bottom, 0) << w << " x " << h << ": nothing painted";
    EXPECT_LT(right, body->Width() - 2) << w << " x " << h << ": cut at the right";
    EXPECT_LT(bottom, body->Height() - 2) << w << " x " << h << ": cut at the bottom";
    EXPECT_GE(bottom, body->Height() * 8 / 10) << w << " x " << h << ": the lower part stays empty";
  }
  EXPECT_GT(sizes[1], sizes[0]) << "larger on the larger screen";
}

TEST_F(HelpScreenTest, WithCuesOnTheBodyTellsHowToAskForOneAndStillFits) {
  THelpScreen* help = Show(800, 600);
  const int plainSize = help->Body->Font().Size();
  EXPECT_EQ(help->Body->Caption().find("Podpowied"), std::string::npos);
  help->SetCuesShown(true);
  help->Fit(800, 600);
  TLabel* body = help->Body;
  std::string expected;
  for (const std::string& p : THelpScreen::BodyParagraphs()) {
    if (p.empty())
      for (const std::string& c : THelpScreen::CueParagraphs()) expected += c + " ";
    expected += p + " ";
  }
  EXPECT_EQ(Words(body->Caption()), Words(expected)) << "the cue's paragraph before the therapist's part";
  EXPECT_LE(body->Font().Size(), plainSize);
  const QImage image = trv::Grab(help);
  int bottom = -1;
  for (int y = body->Top(); y < body->Top() + body->Height(); ++y)
    for (int x = body->Left(); x < body->Left() + body->Width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) bottom = y - body->Top();
  EXPECT_LT(bottom, body->Height() - 2) << "cut at the bottom";
}

}  // namespace
