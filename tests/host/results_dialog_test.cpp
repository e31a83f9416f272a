// The results box as a person sees it: the plain box of every other message up to 1024 x 768,
// larger type above; its text whole at every size. Each size is saved for looking at.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <string>

#include "host/ResultsBox.h"
#include "host/ResultsDialog.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "ui/QtMessageBox.h"

namespace {

TMessageRequest Request() {
  TRN_RESULTS r{};
  r.Total = 12;
  r.Correct = 9;
  r.Incorrect = 3;
  r.LevelStart = 1;
  r.LevelStop = 2;
  r.WorkTime = trv::EncodeTime(0, 9, 41, 0);
  r.MinReaction = 2.5f;
  r.MeanReaction = 6.25f;
  r.MaxReaction = 14;
  r.Score = 41.5f;
  return {trv::Utf8ToCp1250(trv::ResultsBoxText(r)), "trv-host", mtCustom, mbOK};
}

TEST(ResultsDialog, TheTypeGrowsOnlyAboveTheSmallScreen) {
  const QFont plain = trv::MakeMessageBox(Request())->font();
  ASSERT_GT(plain.pointSizeF(), 0);
  const struct {
    int w, h;
    double scale;
  } cases[] = {{640, 480, 1}, {1024, 768, 1}, {1280, 720, 1}, {1920, 1080, 1.40625}, {1080, 1920, 1.0546875}};
  int previousHeight = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_DOUBLE_EQ(trv::ResultsBoxScale(c.w, c.h), c.scale);
    auto box = trv::MakeResultsDialog(Request(), c.w, c.h);
    EXPECT_DOUBLE_EQ(box->font().pointSizeF(), plain.pointSizeF() * c.scale);
    if (c.scale == 1) {
      EXPECT_EQ(box->font(), plain);
    }             // untouched: the box of every other message
    box->show();  // laid out as exec lays it out
    const QImage shot = box->grab().toImage();
    box->hide();
    ASSERT_FALSE(shot.isNull());
    if (c.w == 1920) {
      EXPECT_GT(shot.height(), previousHeight * 13 / 10) << "no larger than at 1024 x 768";
    }
    if (c.w == 1024) previousHeight = shot.height();
    const QString dir = QString(TRV_BUILD_DIR) + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(shot.save(dir + QString("/results-box-%1x%2.png").arg(c.w).arg(c.h)));
  }
}

}  // namespace
