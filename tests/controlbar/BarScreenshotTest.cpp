// Pictures of a 1024 x 96 bar as the exercise window builds it, saved under the build folder
// (screenshots/bar_*.png) for a look, with a few pixels checked.
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BarTestUtil.h"
#include "controlbar/Cclockmsz.h"
#include "controlbar/ControlButton.h"
#include "controlbar/UntControlPanel.h"
#include "platform/Cp1250.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Simulate.h"

namespace {

class BarScreenshotTest : public bar_test::BarWindowTest {
 protected:
  void Build(int mode) {
    WindowBar(mode, true);
    form->SetColor(clWhite);
    bar->SetInfoText(2, "0:01:05");
    bar->SetInfoText(3, "0:28:55");
    bar->SetInfoText(4, "3");
    bar->SetInfoText(5, "4");
    bar->SetInfoText(6, "1");
    bar->SetInfoText(7, "3");
    bar->SetClockFraction(0.75f);
    bar->RestoreControls(true);
    form->Show();
  }
  QImage Shot(const std::string& name) {
    QImage image = trv::Grab(bar);
    const char* build = std::getenv("TRV_BUILD_DIR");
    std::filesystem::path folder = std::filesystem::path(build ? build : ".") / "screenshots";
    std::filesystem::create_directories(folder);
    image.save(QString::fromStdString((folder / ("bar_" + name + ".png")).string()));
    return image;
  }
  static QColor Q(TColor c) { return QColor(c.r, c.g, c.b); }
};

TEST_F(BarScreenshotTest, InformationModes) {
  const QColor barColour(133, 170, 211), infoColour(131, 168, 209);
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    Build(mode);
    QImage image = Shot("mode" + std::to_string(mode));
    ASSERT_EQ(image.size(), QSize(1024, 96));
    EXPECT_EQ(image.pixelColor(300, 48), barColour);
    EXPECT_EQ(image.pixelColor(100, 90), barColour);  // below the information panel
    // The information panel, 170 wide from (8, 8); its background shows left of the rows.
    EXPECT_EQ(image.pixelColor(12, 50), mode == 0 ? barColour : infoColour);
    // GOTOWE: black border 3 pixels wide, white face.
    const TRect g = bar->PGotowe()->BoundsRect();
    EXPECT_EQ(image.pixelColor(g.Left, g.Top + 20), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(g.Left + 2, g.Top + 20), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(g.Left + 3, g.Top + 20), QColor(255, 255, 255));
    // The clock: the bitmap of tile 0 at step 45 fills the top band.
    const TRect c = bar->Clock()->BoundsRect();
    EXPECT_EQ(image.pixel(c.Left + 44, c.Top + 5), bar_test::ClockColour(0, 0) | 0xFF000000u);
  }
}

TEST_F(BarScreenshotTest, FeedbackCaption) {
  Build(2);
  struct Case {
    FeedbackKind kind;
    const char* name;
    QColor colour;
  };
  for (Case c : {Case{fkDobrze, "dobrze", QColor(0, 128, 0)}, Case{fkZle, "zle", QColor(255, 0, 0)},
                 Case{fkPrawidlowe, "prawidlowe", QColor(0, 0, 0)}}) {
    bar->ShowFeedback(c.kind);
    QImage image = Shot(std::string("feedback_") + c.name);
    // Nothing but the caption: its colour only inside the label, and inside the bar's bevel no
    // white of a button face.
    const TRect r = bar->FeedbackLabel()->BoundsRect();
    int captionPixels = 0, white = 0;
    for (int y = 0; y < 96; ++y)
      for (int x = 0; x < 1024; ++x) {
        QColor p = image.pixelColor(x, y);
        if (p == c.colour) {
          ++captionPixels;
          EXPECT_TRUE(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom) << x << "," << y;
        }
        white += x >= 2 && x < 1022 && y >= 2 && y < 94 && p == QColor(255, 255, 255);
      }
    EXPECT_GT(captionPixels, 200) << c.name;
    EXPECT_EQ(white, 0) << c.name;
  }
}

}  // namespace
