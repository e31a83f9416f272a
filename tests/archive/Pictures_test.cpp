/*
 * Checks how RESDATFILE turns archive entries and loose files into QImage pictures, with good,
 * damaged and absent input. Before each test the fixture writes a small archive into a temporary
 * folder and opens it. The tests pass an index from Find to a loader, or give LoadPicture a name
 * or a path. Failure is reported differently by each: LoadJpg throws, LoadBitmap returns false,
 * and LoadPicture returns 0 or -1.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "archive/ArchiveTestUtil.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "platform/Jpeg.h"

namespace {

using archive_test::TempDir;

// JPEG is lossy, so each channel may be off by up to 8 either way: a red of 193 passes for 200,
// 191 does not.
bool Near(QRgb pixel, int r, int g, int b) {
  return std::abs(qRed(pixel) - r) <= 8 && std::abs(qGreen(pixel) - g) <= 8 &&
         std::abs(qBlue(pixel) - b) <= 8;
}

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    jpeg_ = archive_test::SolidJpeg(32, 16, QColor(200, 30, 40));
    bmp_ = archive_test::MakeBmp(8, 4, qRgb(255, 0, 0), qRgb(0, 0, 255));
    ASSERT_TRUE(trv::WriteArchiveFile(dir_ / "a.dat", {{"fot\\kot.jpg", jpeg_},
                                                       {"fot\\zly.jpg", jpeg_.substr(0, 40)},
                                                       {"fot\\smieci.jpg", "not a picture at all"},
                                                       {"std\\clock_0_00.bmp", bmp_},
                                                       {"std\\zly.bmp", "BM" + std::string(40, '\x7f')},
                                                       {"std\\pusty.bmp", ""}}));
    archive_ = std::make_unique<RESDATFILE>(dir_ / "a.dat");
  }
  // Declared before archive_, so it is destroyed after it: the reader is gone before its folder
  // object.
  TempDir dir_;
  std::string jpeg_;
  std::string bmp_;
  std::unique_ptr<RESDATFILE> archive_;
};

TEST_F(PicturesTest, LoadJpgDecodesARealJpeg) {
  QImage picture;
  EXPECT_EQ(archive_->LoadJpg(archive_->Find("FOT\\KOT.JPG"), picture), 1);
  ASSERT_EQ(picture.size(), QSize(32, 16));
  EXPECT_TRUE(Near(picture.pixel(5, 5), 200, 30, 40));
}

TEST_F(PicturesTest, LoadJpgOfADamagedPictureThrowsAndLeavesNoPicture) {
  for (const char* name : {"fot\\zly.jpg", "fot\\smieci.jpg", "fot\\brak.jpg"}) {
    // Starts as a real 4x4 image, because a default QImage is already null and would not show that
    // the loader cleared it.
    QImage picture(4, 4, QImage::Format_RGB32);
    EXPECT_THROW(archive_->LoadJpg(archive_->Find(name), picture), trv::JpegError) << name;
    EXPECT_TRUE(picture.isNull()) << name;
  }
}

TEST_F(PicturesTest, LoadBitmapDecodesABmpAndReportsDamage) {
  QImage picture;
  ASSERT_TRUE(archive_->LoadBitmap(archive_->Find("std\\clock_0_00.bmp"), picture));
  ASSERT_EQ(picture.size(), QSize(8, 4));
  // The mask drops the alpha byte, leaving only red, green and blue to compare.
  EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(picture.pixel(7, 3) & 0xFFFFFF, 0x0000FFu);

  for (const char* name : {"std\\zly.bmp", "std\\pusty.bmp", "fot\\kot.jpg"}) {
    QImage kept(4, 4, QImage::Format_RGB32);
    EXPECT_FALSE(archive_->LoadBitmap(archive_->Find(name), kept)) << name;
    EXPECT_TRUE(kept.isNull()) << name;
  }
}

TEST_F(PicturesTest, LoadPictureFromTheArchiveAndFromFiles) {
  QImage picture;
  EXPECT_EQ(archive_->LoadPicture("STD\\CLOCK_0_00.BMP", picture, false), 1);
  EXPECT_EQ(picture.size(), QSize(8, 4));
  // 0 means the entry was found but did not decode; -1 means the name was not found.
  EXPECT_EQ(archive_->LoadPicture("std\\zly.bmp", picture, false), 0);
  EXPECT_EQ(archive_->LoadPicture("std\\brak.bmp", picture, false), -1);

  archive_test::WriteFile(dir_ / "luzem.bmp", bmp_);
  archive_test::WriteFile(dir_ / "luzem.jpg", jpeg_);
  archive_test::WriteFile(dir_ / "zly.jpg", "garbage");
  EXPECT_EQ(archive_->LoadPicture(dir_ / "luzem.bmp", picture, true), 1);
  EXPECT_EQ(picture.size(), QSize(8, 4));
  EXPECT_EQ(archive_->LoadPicture(dir_ / "luzem.jpg", picture, true), 1);
  EXPECT_EQ(picture.size(), QSize(32, 16));
  // From disk a damaged file gives -1 too, the same as an absent one.
  EXPECT_EQ(archive_->LoadPicture(dir_ / "zly.jpg", picture, true), -1);
  EXPECT_EQ(archive_->LoadPicture(dir_ / "brak.bmp", picture, true), -1);
  EXPECT_EQ(archive_->LoadPicture(dir_.path(), picture, true), -1);
}

}  // namespace
