#include <QDir>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "common/TestFiles.h"
#include "common/TestPictures.h"
#include "platform/Cp1250.h"
#include "support/Log.h"
#include "ui/Form.h"
#include "ui/Image.h"
#include "ui/Panel.h"
#include "ui/Shape.h"
#include "ui/Simulate.h"
#include "ui/UiTest.h"
#include "window/Tmyimage.h"

namespace {

using test_support::SolidBmp;
using test_support::SolidJpeg;

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

bool Near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 &&
         std::abs(a.blue() - b.blue()) < 8;
}

const QColor kBlue(20, 40, 200);
const QColor kCentre(125, 210, 164);
const QColor kFrame(0, 128, 0);

class PictureTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    setenv("APPDATA", dir.path().c_str(), 1);
    std::filesystem::create_directories(dir / "Kestu/Teloruvan");
    CreateLogDir("trv_Zirwantelos");
    const std::string good = SolidJpeg(400, 300, kBlue);
    std::string damaged = good;
    damaged.replace(damaged.size() / 3, 400, std::string(400, '\x00'));
    damaged[damaged.size() / 3 + 3] = '\xFF';
    damaged[damaged.size() / 3 + 4] = '\xD9';
    std::vector<trv::ArchiveItem> items = {
        {"fot\\kot.jpg", good},
        {"fot\\zepsuty.jpg", good.substr(0, 2) + std::string(300, 'x')},
        {"fot\\żółty.jpg"_cp, good},  // a real picture under a colour name
        {"fot\\maly.jpg", SolidJpeg(96, 96, kBlue)},
        {"fot\\pasek.jpg", SolidJpeg(100, 50, kBlue)},
        {"fot\\slupek.jpg", SolidJpeg(60, 120, kBlue)},
        {"fot\\prawie.jpg", SolidJpeg(324, 200, kBlue)},
        {"fot\\psuje.jpg", test_support::JpegFailingInDecoding(400, 300, kBlue)},
        {"fot\\portret.jpg",
         test_support::WithExifOrientation(
             trv::EncodeJpeg(test_support::QuarteredImage(400, 200), 95, trv::JpegSubsampling::k444), 6)},
    };
    ASSERT_TRUE(trv::WriteArchiveFile(dir / "test.dat", items));
    archive = std::make_unique<RESDATFILE>(dir / "test.dat");
    ASSERT_EQ(archive->status, 0);

    form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 1024, 768);
    center = new TPanel(form.get());
    center->SetParent(form.get());
    center->SetBevelOuter(bvNone);
    center->SetColor(TColor(125, 210, 164));
    center->SetBounds(0, 0, 1024, 768);
    picture = new TMyImage(center);
    form->Show();
  }
  void TearDown() override {
    form.reset();
    archive.reset();
    unsetenv("APPDATA");
    UiTest::TearDown();
  }
  QImage Shot() {
    return trv::Grab(center).copy(picture->Left(), picture->Top(), picture->Width(), picture->Height());
  }
  std::string Log() {
    return test_support::ReadWholeFile(dir.path() + "/Kestu/Teloruvan/Log/trv_Zirwantelos/2024-03-04.log");
  }

  test_support::TempDir dir;
  std::unique_ptr<RESDATFILE> archive;
  std::unique_ptr<TForm> form;
  TPanel* center = nullptr;
  TMyImage* picture = nullptr;
};

TEST_F(PictureTest, SitsInProportionToItsParent) {
  EXPECT_EQ(picture->Parent(), center);
  EXPECT_EQ(picture->BoundsRect(), Bounds(341, 96, 341, 341));
  EXPECT_EQ(picture->penWidth(), 8);
  EXPECT_EQ(picture->Frame()->Pen().Color(), TColor(0, 128, 0));
  EXPECT_EQ(picture->Frame()->BoundsRect(), Bounds(0, 0, 341, 341));
  EXPECT_EQ(picture->Image()->BoundsRect(), Bounds(8, 8, 325, 325));
  EXPECT_TRUE(picture->Image()->Proportional());
  EXPECT_TRUE(picture->Image()->Center());
  EXPECT_FALSE(picture->Image()->Stretch());
  EXPECT_GT(picture->IndexOfControl(picture->Image()), picture->IndexOfControl(picture->Frame()));

  // The window's per-task placement: a 4-pixel frame and a square set by hand.
  picture->setPenWidth(4);
  picture->setWidth(345);
  picture->setTop(153);
  picture->setLeft(160);
  EXPECT_EQ(picture->BoundsRect(), Bounds(160, 153, 345, 345));
  EXPECT_EQ(picture->Image()->BoundsRect(), Bounds(4, 4, 337, 337));

  center->SetBounds(0, 0, 1280, 1024);
  picture->setWidthProportion(0.5f);
  picture->resize();
  EXPECT_EQ(picture->BoundsRect(), Bounds(320, 128, 640, 640));
  EXPECT_EQ(picture->penWidth(), 10);
  EXPECT_EQ(picture->Image()->BoundsRect(), Bounds(10, 10, 620, 620));
}

TEST_F(PictureTest, ColourNamesFillTheSquare) {
  struct Case {
    std::string name;
    int result;
    TColor fill;
  } cases[] = {
      {"zielony", 1, {88, 191, 13}},
      {"czarny", 1, {0, 0, 0}},
      {"czerwony", 1, {230, 0, 0}},
      {"biały"_cp, 1, {255, 255, 255}},
      {"żółty"_cp, 1, {255, 255, 0}},
      {"szary", 1, {192, 192, 192}},
      {"popielaty", 1, {210, 210, 210}},
      {"brązowy"_cp, 1, {149, 82, 0}},
      {"pomarańczowy"_cp, 1, {255, 152, 26}},
      {"fot\\czerwony.jpg", 1, {230, 0, 0}},
      {"a\\b\\szary.jpg", 1, {192, 192, 192}},
      {"/dane/fot/szary.jpg", 1, {192, 192, 192}},  // a file path
      {"Czerwony", 0, {125, 210, 164}},             // case counts
      {"fot\\Żółty.jpg"_cp, 0, {125, 210, 164}},
      {"czerwony.png", 0, {125, 210, 164}},
      {"fot\\kot.jpg", 0, {125, 210, 164}},
  };
  for (const Case& c : cases) {
    picture->Free();
    EXPECT_EQ(picture->changeColor(c.name), c.result) << c.name;
    EXPECT_EQ(picture->Frame()->Brush().Color(), c.fill) << c.name;
  }
  // "żółty" in a folder: a yellow square, no picture, even though the archive holds one.
  picture->Free();
  EXPECT_EQ(picture->LoadJpgFromResDat("fot\\żółty.jpg"_cp, *archive), 0);
  EXPECT_FALSE(picture->Image()->Visible());
  const QImage shot = Shot();
  EXPECT_EQ(shot.pixelColor(170, 170), QColor(255, 255, 0));
  EXPECT_EQ(shot.pixelColor(3, 170), kFrame);
}

TEST_F(PictureTest, LoadsAnArchivePictureScaledToItsSquare) {
  EXPECT_EQ(picture->LoadJpgFromResDat("FOT\\KOT.JPG", *archive), 1);
  EXPECT_TRUE(picture->Image()->Visible());
  // 400 x 300 into a 325 square: 7/8, the smallest scale whose longer side still reaches 325.
  EXPECT_EQ(picture->Image()->Picture().Width(), 350);
  EXPECT_EQ(picture->Image()->Picture().Height(), 263);
  const QImage shot = Shot();
  EXPECT_TRUE(Near(shot.pixelColor(170, 170), kBlue));
  EXPECT_EQ(shot.pixelColor(170, 12), kCentre);  // above the picture's 325 x 244 band
  EXPECT_EQ(shot.pixelColor(3, 170), kFrame);

  picture->Free();
  EXPECT_FALSE(picture->Image()->Visible());
  EXPECT_EQ(Shot().pixelColor(170, 170), kCentre);
}

// A picture smaller than the square is shown at the largest size that fits, its proportions
// kept, centred; one within a pixel of that size as it is; a larger one (above) shrunk. When the
// square changes size the picture follows it.
TEST_F(PictureTest, APictureSmallerThanItsSquareIsEnlargedToFitCentred) {
  struct Case {
    const char* name;
    int width, height;  // as shown in the 325 x 325 square
  } cases[] = {{"fot\\maly.jpg", 325, 325},
               {"fot\\pasek.jpg", 325, 162},
               {"fot\\slupek.jpg", 162, 325},
               {"fot\\prawie.jpg", 324, 200}};
  for (const Case& c : cases) {
    ASSERT_EQ(picture->LoadJpgFromResDat(c.name, *archive), 1) << c.name;
    EXPECT_EQ(picture->Image()->Picture().Width(), c.width) << c.name;
    EXPECT_EQ(picture->Image()->Picture().Height(), c.height) << c.name;
    EXPECT_EQ(picture->Image()->DestRect(),
              Bounds((325 - c.width) / 2, (325 - c.height) / 2, c.width, c.height))
        << c.name;
    // Within the frame of 8: the picture's first and last rows and columns, and what lies beyond.
    const QImage shot = Shot();
    const int left = 8 + (325 - c.width) / 2, top = 8 + (325 - c.height) / 2;
    EXPECT_TRUE(Near(shot.pixelColor(left + 1, top + 1), kBlue)) << c.name;
    EXPECT_TRUE(Near(shot.pixelColor(left + c.width - 2, top + c.height - 2), kBlue)) << c.name;
    if (c.height < 324) {
      EXPECT_EQ(shot.pixelColor(170, top - 2), kCentre) << c.name;
    }
    if (c.width < 324) {
      EXPECT_EQ(shot.pixelColor(left - 2, 170), kCentre) << c.name;
    }
  }
  ASSERT_EQ(picture->LoadJpgFromResDat("fot\\pasek.jpg", *archive), 1);
  picture->setWidth(500);
  EXPECT_EQ(picture->Image()->Picture().Width(), 484);
  EXPECT_EQ(picture->Image()->Picture().Height(), 242);
  picture->setWidth(90);  // smaller than the picture as decoded: shown as decoded, shrunk when drawn
  EXPECT_EQ(picture->Image()->Picture().Width(), 100);
  EXPECT_EQ(picture->Image()->DestRect(), Bounds(0, 18, 74, 37));
}

// A phone's portrait photo from an archive made elsewhere: stored lying on its side with an Exif
// tag that turns it a quarter to the right, shown standing (the stored picture's left edge at
// the top).
TEST_F(PictureTest, APortraitPhotoTaggedAsTurnedShowsUpright) {
  ASSERT_EQ(picture->LoadJpgFromResDat("fot\\portret.jpg", *archive), 1);
  EXPECT_EQ(picture->Image()->Picture().Width(), 175);
  EXPECT_EQ(picture->Image()->Picture().Height(), 350);
  EXPECT_EQ(picture->Image()->DestRect(), Bounds(81, 0, 162, 325));
  const QImage shot = Shot();
  const int left = 8 + 81, top = 8, right = left + 161, bottom = top + 324;
  const QColor red(224, 0, 0), green(0, 192, 0), blue(0, 0, 224), white(255, 255, 255);
  EXPECT_TRUE(Near(shot.pixelColor(left + 4, top + 4), blue));
  EXPECT_TRUE(Near(shot.pixelColor(right - 4, top + 4), red));
  EXPECT_TRUE(Near(shot.pixelColor(left + 4, bottom - 4), white));
  EXPECT_TRUE(Near(shot.pixelColor(right - 4, bottom - 4), green));
  EXPECT_EQ(shot.pixelColor(left - 3, 170), kCentre) << "a standing picture, the square's sides free";
}

// Saves a 96-pixel picture enlarged in the square of a 1024 x 768 window, for looking at.
TEST_F(PictureTest, ScreenshotOfASmallPictureEnlarged) {
  ASSERT_EQ(picture->LoadJpgFromResDat("fot\\maly.jpg", *archive), 1);
  const QImage shot = trv::Grab(center);
  const char* build = std::getenv("TRV_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  QDir().mkpath(QString(build) + "/screenshots");
  EXPECT_TRUE(shot.save(QString(build) + "/screenshots/picture-96.png"));
  EXPECT_TRUE(Near(shot.pixelColor(341 + 9, 96 + 9), kBlue));
  EXPECT_TRUE(Near(shot.pixelColor(341 + 332, 96 + 332), kBlue));
}

TEST_F(PictureTest, AMissingOrDamagedPictureLeavesAnEmptyFramedSquare) {
  picture->LoadJpgFromResDat("fot\\kot.jpg", *archive);
  struct Case {
    const char* name;
    bool logged;
  } cases[] = {{"fot\\nie ma.jpg", false}, {"fot\\zepsuty.jpg", true}};
  for (const Case& c : cases) {
    EXPECT_EQ(picture->LoadJpgFromResDat(c.name, *archive), 0) << c.name;
    EXPECT_FALSE(picture->Image()->Visible()) << c.name;
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(170, 170), kCentre) << c.name;
    EXPECT_EQ(shot.pixelColor(3, 170), kFrame) << c.name;
    EXPECT_EQ(Log().find("fot\\zepsuty.jpg") != std::string::npos, c.logged) << c.name;
  }
}

// Begun on the worker, a picture shows as the same picture loaded at once: shrunk, enlarged (that
// one is decoded during the call) or nearly the square's size. A missing one or one whose header
// does not read fails at once as a load does; one that fails only in decoding shows as the empty
// square and is logged once, by the time it is painted (at once when the worker was quicker than
// the call, so the test does not say which).
TEST_F(PictureTest, APictureDecodedOnTheWorkerShowsAsOneLoadedAtOnce) {
  for (const char* name : {"fot\\kot.jpg", "fot\\maly.jpg", "fot\\prawie.jpg", "fot\\slupek.jpg"}) {
    ASSERT_EQ(picture->LoadJpgFromResDat(name, *archive), 1) << name;
    const QImage loaded = Shot();
    const QImage loadedPicture = picture->Image()->Picture().Image();
    picture->Free();
    ASSERT_EQ(picture->StartJpgFromResDat(name, *archive), 1) << name;
    EXPECT_TRUE(picture->Image()->Visible()) << name;
    EXPECT_EQ(Shot(), loaded) << name;
    EXPECT_EQ(picture->Image()->Picture().Image(), loadedPicture) << name;
  }
  picture->Free();
  const QImage empty = Shot();
  struct Case {
    const char* name;
    int result;
    int logged;
  } cases[] = {{"fot\\nie ma.jpg", 0, 0}, {"fot\\zepsuty.jpg", 0, 1}, {"fot\\psuje.jpg", 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(picture->StartJpgFromResDat(c.name, *archive), c.result) << c.name;
    EXPECT_EQ(picture->Image()->Visible(), c.result == 1) << c.name;
    if (c.result == 0) {
      EXPECT_EQ(Count(Log(), c.name), c.logged) << c.name << " at once";
    }
    EXPECT_EQ(Shot(), empty) << c.name;
    EXPECT_EQ(Shot(), empty) << c.name << " again";
    EXPECT_EQ(Count(Log(), c.name), c.logged) << c.name;
  }
  EXPECT_NE(Log().find("fot\\psuje.jpg (Invalid progressive parameters"), std::string::npos);
}

TEST_F(PictureTest, LoadsFromAFile) {
  test_support::WriteFile(dir / "kot.jpg", SolidJpeg(200, 200, kBlue));
  test_support::WriteFile(dir / "mysz.bmp", SolidBmp(100, 50, QColor(200, 30, 30)));
  test_support::WriteFile(dir / "zepsuty.jpg", "\xFF\xD8 not really");
  struct Case {
    std::string path;
    bool loaded;
  } cases[] = {
      {dir / "kot.jpg", true},     {dir / "mysz.bmp", true},      {dir / "zepsuty.jpg", false},
      {dir / "nie-ma.jpg", false}, {dir / "czerwony.jpg", false},  // a colour name: the colour shows instead
  };
  for (const Case& c : cases) {
    picture->Free();
    EXPECT_EQ(picture->LoadFromFile(c.path), c.loaded) << c.path;
    EXPECT_EQ(picture->Image()->Visible(), c.loaded) << c.path;
  }
  EXPECT_EQ(picture->Frame()->Brush().Color(), TColor(230, 0, 0));
  EXPECT_NE(Log().find("zepsuty.jpg"), std::string::npos);
  picture->Free();
  ASSERT_TRUE(picture->LoadFromFile(dir / "mysz.bmp"));
  EXPECT_TRUE(Near(Shot().pixelColor(170, 170), QColor(200, 30, 30)));
}

// Saves the task area with the picture in its frame, for looking at.
TEST_F(PictureTest, ScreenshotOfAPictureInItsFrame) {
  ASSERT_EQ(picture->LoadJpgFromResDat("fot\\kot.jpg", *archive), 1);
  const QImage shot = trv::Grab(center);
  const char* build = std::getenv("TRV_BUILD_DIR");
  ASSERT_NE(build, nullptr);
  QDir().mkpath(QString(build) + "/screenshots");
  EXPECT_TRUE(shot.save(QString(build) + "/screenshots/picture.png"));
  EXPECT_EQ(shot.pixelColor(341 + 3, 96 + 170), kFrame);
  EXPECT_TRUE(Near(shot.pixelColor(341 + 170, 96 + 170), kBlue));
}

}  // namespace
