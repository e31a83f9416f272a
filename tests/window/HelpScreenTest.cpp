// The help screen's body at a small and a large screen: painted whole inside its box, filling
// most of its height, with every word of its paragraphs, and larger on the larger screen.
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/KeyNames.h"
#include "platform/Cp1250.h"
#include "support/KeyTable.h"
#include "ui/Canvas.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Simulate.h"
#include "ui/UiTest.h"
#include "window/HelpPicture.h"
#include "window/HelpScreen.h"
#include "window/Mainform.h"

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
  expected += THelpScreen::TherapistCueLine();
  EXPECT_EQ(Words(body->Caption()), Words(expected))
      << "the cue's paragraph before the therapist's part, the therapist's key for one at its end";
  EXPECT_LE(body->Font().Size(), plainSize);
  const QImage image = trv::Grab(help);
  int bottom = -1;
  for (int y = body->Top(); y < body->Top() + body->Height(); ++y)
    for (int x = body->Left(); x < body->Left() + body->Width(); ++x)
      if (qGray(image.pixel(x, y)) < 100) bottom = y - body->Top();
  EXPECT_LT(bottom, body->Height() - 2) << "cut at the bottom";
}

// Each of the three steps has its drawing beside its first line, left of the text, and each
// drawing ends before the next step begins: none covers the text, another drawing, the title or
// the footer, from the smallest screen to a large one. Each drawing paints what it shows: the
// first and the second the highlight's yellow, the third the white of the button; all have the
// dark edge. Each size is saved for looking at.
TEST_F(HelpScreenTest, EachStepHasItsDrawingBesideItAtEverySize) {
  const QColor yellow(241, 248, 7), white(255, 255, 255);
  const struct { int w, h; } screens[] = {{640, 480}, {800, 600}, {1024, 768}, {1920, 1080}};
  for (const auto& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + " x " + std::to_string(s.h));
    THelpScreen* help = Show(s.w, s.h);
    const QImage shot = trv::Grab(help);
    const char* dir = std::getenv("TRV_BUILD_DIR");
    ASSERT_NE(dir, nullptr);
    QDir().mkpath(QString(dir) + "/screenshots");
    shot.save(QString(dir) + QString("/screenshots/help-%1x%2.png").arg(s.w).arg(s.h));
    TLabel* body = help->Body;
    std::vector<std::string> lines;
    std::istringstream in(body->Caption());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    TCanvas measure;
    measure.Font() = body->Font();
    const int lineHeight = measure.TextHeight(" ");
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("step " + std::to_string(i + 1));
      THelpPicture* picture = help->Pictures[static_cast<std::size_t>(i)];
      ASSERT_TRUE(picture->Visible());
      EXPECT_GE(picture->Height(), s.h / 14) << "large enough to see";
      EXPECT_LE(picture->Left() + picture->Width(), body->Left()) << "left of the text";
      EXPECT_GE(picture->Left(), 0);
      EXPECT_GE(picture->Top(), help->Title->Top() + help->Title->Height());
      EXPECT_LE(picture->Top() + picture->Height(), help->Footer->Top());
      const int first = (picture->Top() - body->Top()) / lineHeight;
      EXPECT_EQ(picture->Top(), body->Top() + first * lineHeight) << "level with a line";
      ASSERT_LT(first, static_cast<int>(lines.size()));
      EXPECT_EQ(lines[static_cast<std::size_t>(first)].rfind(std::to_string(i + 1) + ". ", 0), 0u)
          << lines[static_cast<std::size_t>(first)];
      // The next step's line (or the next paragraph) lies below the drawing.
      const int below = (picture->Top() + picture->Height() - body->Top() + lineHeight - 1) / lineHeight;
      for (int l = first + 1; l < below && l < static_cast<int>(lines.size()); ++l) {
        const std::string& line = lines[static_cast<std::size_t>(l)];
        EXPECT_TRUE(line.empty() || line.rfind("    ", 0) == 0)
            << "another paragraph beside the drawing: " << line;
      }
      int yellows = 0, whites = 0, darks = 0;
      for (int y = picture->Top(); y < picture->Top() + picture->Height(); ++y)
        for (int x = picture->Left(); x < picture->Left() + picture->Width(); ++x) {
          const QColor c = shot.pixelColor(x, y);
          yellows += c == yellow;
          whites += c == white;
          darks += qGray(c.rgb()) < 40;
        }
      const int area = picture->Width() * picture->Height();
      if (i < 2) {
        EXPECT_GT(yellows, area / 50) << "the highlight";
      } else {
        EXPECT_EQ(yellows, 0);
        EXPECT_GT(whites, area / 10) << "the button";
      }
      EXPECT_GT(darks, area / 50);
    }
  }
}

// Far below 640 x 480 the text does not fit even at its smallest size: the drawings then stay out
// rather than stand over the footer.
TEST_F(HelpScreenTest, OnATinyScreenNoDrawingCoversTheFooter) {
  for (const auto& s : {std::pair{320, 240}, std::pair{240, 180}, std::pair{160, 120}}) {
    THelpScreen* help = Show(s.first, s.second);
    for (THelpPicture* picture : help->Pictures)
      EXPECT_TRUE(!picture->Visible() || picture->Top() + picture->Height() <= help->Footer->Top())
          << s.first << " x " << s.second;
  }
}

}  // namespace

// With cues on, the screen names every key of the key table: the patient's above "Dla terapeuty:",
// the therapist's below it or in the footer.
TEST_F(HelpScreenTest, TheScreenNamesEveryKeyOfTheKeyTableForItsUser) {
  THelpScreen* help = Show(800, 600);
  help->SetCuesShown(true);
  help->Fit(800, 600);
  const std::string body = help->Body->Caption();
  const std::size_t split = body.find("Dla terapeuty:"_cp);
  ASSERT_NE(split, std::string::npos);
  for (const trv::KeyBinding& b : trv::KeyTable()) {
    if (*b.name == '\0') continue;
    const std::string name = trv::Utf8ToCp1250(b.name);
    if (b.user == trv::KeyUser::kPatient)
      EXPECT_TRUE(test_keys::NamesKey(body.substr(0, split), name)) << b.name << " for the patient";
    else
      EXPECT_TRUE(test_keys::NamesKey(body.substr(split) + " " + help->Footer->Caption(), name))
          << b.name << " for the therapist";
  }
}

// Each key of the table reaches its task key through the window's mapping, with the modifiers it
// allows, and not with those it refuses; a key outside the table is no task key.
TEST(WindowKeys, EveryKeyOfTheTableMapsToItsTaskKey) {
  const TShiftState none, shift = TShiftState() << ssShift, ctrl = TShiftState() << ssCtrl,
                          ctrlShift = TShiftState() << ssCtrl << ssShift, alt = TShiftState() << ssAlt;
  for (const trv::KeyBinding& b : trv::KeyTable()) {
    SCOPED_TRACE(b.code);
    switch (b.modifiers) {
      case trv::KeyModifiers::kAny:
        for (TShiftState s : {none, shift, ctrl, alt}) EXPECT_EQ(KeyOf(b.code, s), b.key);
        break;
      case trv::KeyModifiers::kOnlyCtrl:
        EXPECT_EQ(KeyOf(b.code, ctrl), b.key);
        for (TShiftState s : {none, ctrlShift, alt}) EXPECT_NE(KeyOf(b.code, s), b.key);
        break;
      case trv::KeyModifiers::kNoCtrlOrAlt:
        for (TShiftState s : {none, shift}) EXPECT_EQ(KeyOf(b.code, s), b.key);
        for (TShiftState s : {ctrl, alt}) EXPECT_NE(KeyOf(b.code, s), b.key);
        break;
    }
  }
  const unsigned short others[] = {'A', 'P', 'T', 'F', 113};  // 113: F2
  for (unsigned short code : others) EXPECT_EQ(KeyOf(code, none), TaskKey::kOther) << code;
  EXPECT_EQ(KeyOf('H', ctrl), TaskKey::kCueTherapist);
}
