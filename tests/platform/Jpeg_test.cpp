#include "platform/Jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// A width x height JPEG, blue with a red block over the top-left quarter.
std::string MakeJpeg(int width, int height, trv::JpegSubsampling subsampling = trv::JpegSubsampling::k444) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      const bool block = x < width / 2 && y < height / 2;
      p[0] = block ? 220 : 20;
      p[1] = 30;
      p[2] = block ? 40 : 200;
    }
  return trv::EncodeJpeg(rgb.data(), width, height, 95, subsampling);
}

// A progressive JPEG of one grey whose last scan is repeated until it has scans scans: each scan
// takes a few bytes, yet the decoder walks the whole picture for every one of them.
std::string MakeManyScanJpeg(int width, int height, int scans) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3, 128);
  const std::string out =
      trv::EncodeJpeg(rgb.data(), width, height, 80, trv::JpegSubsampling::k420, {.progressive = true});
  const std::size_t last = out.rfind("\xFF\xDA");
  if (last == std::string::npos) return {};
  const std::string repeated = out.substr(last, out.size() - 2 - last);
  std::string body = out.substr(0, out.size() - 2);
  for (int have = trv::CountJpegScans(out.data(), out.size()); have < scans; ++have) body += repeated;
  return body + "\xFF\xD9";
}

// The picture MakeJpeg encodes, as a QImage of the given format.
QImage BlockImage(int width, int height, QImage::Format format) {
  QImage image(width, height, format);
  image.fill(QColor(20, 30, 200));
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width / 2; ++x) image.setPixelColor(x, y, QColor(220, 30, 40));
  return image;
}

void ExpectColour(const QImage& image, int x, int y, int r, int g, int b) {
  const QRgb p = image.pixel(x, y);
  EXPECT_NEAR(qRed(p), r, 12) << x << "," << y;
  EXPECT_NEAR(qGreen(p), g, 12) << x << "," << y;
  EXPECT_NEAR(qBlue(p), b, 12) << x << "," << y;
  EXPECT_EQ(qAlpha(p), 255);
}

QImage Decode(const std::string& jpeg, int fitSide = 0) {
  return trv::DecodeJpeg(jpeg.data(), jpeg.size(), fitSide);
}

TEST(Jpeg, DecodesSizeAndColours) {
  for (trv::JpegSubsampling sampling : {trv::JpegSubsampling::k444, trv::JpegSubsampling::k420}) {
    const std::string jpeg = MakeJpeg(64, 48, sampling);
    ASSERT_FALSE(jpeg.empty());
    const QImage image = Decode(jpeg);
    ASSERT_EQ(image.size(), QSize(64, 48));
    ExpectColour(image, 8, 8, 220, 30, 40);
    ExpectColour(image, 56, 40, 20, 30, 200);
    ExpectColour(image, 56, 8, 20, 30, 200);
  }
}

TEST(Jpeg, EncodedPicturesDecodeToTheirPixels) {
  using trv::JpegSubsampling;
  // 33 pixels of three bytes: Qt pads every row of this image to 100 bytes.
  const QImage rgb888 = BlockImage(33, 21, QImage::Format_RGB888);
  std::vector<unsigned char> packed;
  for (int y = 0; y < rgb888.height(); ++y)
    packed.insert(packed.end(), rgb888.constScanLine(y), rgb888.constScanLine(y) + 33 * 3);
  struct Case {
    const char* what;
    std::string jpeg;
    bool progressive;
  } cases[] = {
      {"packed RGB", trv::EncodeJpeg(packed.data(), 33, 21, 95, JpegSubsampling::k444), false},
      {"padded RGB888 image", trv::EncodeJpeg(rgb888, 95, JpegSubsampling::k444), false},
      {"RGB32 image, progressive",
       trv::EncodeJpeg(BlockImage(33, 21, QImage::Format_RGB32), 95, JpegSubsampling::k420,
                       {.progressive = true, .accurateDct = true}),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int scans = trv::CountJpegScans(c.jpeg.data(), c.jpeg.size());
    EXPECT_TRUE(c.progressive ? scans > 1 : scans == 1) << scans << " scans";
    const QImage image = Decode(c.jpeg);
    ASSERT_EQ(image.size(), QSize(33, 21));
    ExpectColour(image, 4, 4, 220, 30, 40);
    ExpectColour(image, 28, 4, 20, 30, 200);
    ExpectColour(image, 28, 16, 20, 30, 200);
  }
  EXPECT_THROW(trv::EncodeJpeg(packed.data(), 0, 21, 95, JpegSubsampling::k444), trv::JpegError);
  EXPECT_THROW(trv::EncodeJpeg(nullptr, 33, 21, 95, JpegSubsampling::k444), trv::JpegError);
  EXPECT_THROW(trv::EncodeJpeg(QImage(), 95, JpegSubsampling::k444), trv::JpegError);
  for (int quality : {0, 101})
    EXPECT_THROW(trv::EncodeJpeg(rgb888, quality, JpegSubsampling::k444), trv::JpegError);
}

TEST(Jpeg, GreyPicturesDecodeToGrey) {
  const std::string jpeg = MakeJpeg(32, 32, trv::JpegSubsampling::kGrey);
  const QImage image = Decode(jpeg);
  ASSERT_EQ(image.size(), QSize(32, 32));
  const QRgb p = image.pixel(4, 4);
  EXPECT_EQ(qRed(p), qGreen(p));
  EXPECT_EQ(qGreen(p), qBlue(p));
}

TEST(Jpeg, ScalesDownToTheSmallestSizeThatFitsTheSquareWithoutEnlarging) {
  const std::string wide = MakeJpeg(400, 300);
  const std::string tall = MakeJpeg(300, 400);
  struct Case {
    const std::string* jpeg;
    int side;
    QSize expected;
  } cases[] = {
      {&wide, 0, {400, 300}},    // no scaling asked for
      {&wide, 100, {100, 75}},   // 1/4: the longer side reaches the square exactly
      {&wide, 101, {150, 113}},  // 3/8: 1/4 would have to be enlarged
      {&wide, 50, {50, 38}},     // 1/8
      {&wide, 10, {50, 38}},     // nothing smaller than 1/8
      {&wide, 300, {300, 225}},  // 3/4, though its shorter side stays below the square
      {&wide, 401, {400, 300}},  // a smaller picture is never enlarged
      {&tall, 100, {75, 100}},   // the longer side counts, whichever it is
      {&tall, 101, {113, 150}},
  };
  for (const Case& c : cases) {
    const QImage image = Decode(*c.jpeg, c.side);
    EXPECT_EQ(image.size(), c.expected) << "side " << c.side;
    ExpectColour(image, image.width() / 8, image.height() / 8, 220, 30, 40);
    ExpectColour(image, image.width() * 7 / 8, image.height() * 7 / 8, 20, 30, 200);
  }
}

TEST(Jpeg, APhotographForThe486SquareDecodesAtOneEighth) {
  const std::string photo = MakeJpeg(4000, 3000, trv::JpegSubsampling::k420);
  EXPECT_EQ(Decode(photo, 486).size(), QSize(500, 375));  // 1/4 would give 1000 x 750
  EXPECT_EQ(Decode(photo, 501).size(), QSize(1000, 750));
}

TEST(Jpeg, DamagedPicturesThrowWithTheDecodersMessage) {
  const std::string jpeg = MakeJpeg(64, 48);
  std::mt19937 random(1250);
  std::string garbage(2000, '\0');
  for (char& c : garbage) c = static_cast<char>(random());
  std::string badMarker = jpeg;
  badMarker[1] = '\x00';
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"truncated header", jpeg.substr(0, 100)},
      {"only the start marker", jpeg.substr(0, 2)},
      {"garbage", garbage},
      {"no start marker", badMarker},
      {"text", "not a picture"},
  };
  for (const Case& c : cases) {
    try {
      Decode(c.bytes);
      ADD_FAILURE() << c.what << " decoded";
    } catch (const trv::JpegError& e) {
      EXPECT_STRNE(e.what(), "") << c.what;
    }
  }
  EXPECT_THROW(trv::DecodeJpeg(nullptr, 0), trv::JpegError);
  EXPECT_THROW(trv::DecodeJpeg(jpeg.data(), 0), trv::JpegError);
}

TEST(Jpeg, ATruncatedBodyIsOnlyAWarningAndStillGivesThePicture) {
  const std::string jpeg = MakeJpeg(256, 192);
  const std::size_t scan = jpeg.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  const QImage image = Decode(jpeg.substr(0, scan + (jpeg.size() - scan) / 2));
  ASSERT_EQ(image.size(), QSize(256, 192));
  ExpectColour(image, 4, 4, 220, 30, 40);  // the first rows were in the data
}

TEST(Jpeg, AHugeDeclaredSizeIsRefusedBeforeAllocating) {
  std::string jpeg = MakeJpeg(16, 16);
  // Patch the frame header (SOF0: FF C0, length, precision, height, width) to 60000 x 60000.
  const std::size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  jpeg[sof + 5] = jpeg[sof + 7] = static_cast<char>(0xEA);
  jpeg[sof + 6] = jpeg[sof + 8] = static_cast<char>(0x60);
  EXPECT_THROW(Decode(jpeg), trv::JpegError);
}

// Pictures with more scans than their size allows are refused before decoding, whatever their
// file size; one within the limit decodes (its repeated scans draw a warning, so it counts as
// decoded in part). Refusing is counting bytes, so even the worst of these returns at once.
TEST(Jpeg, ManyScansAreRefusedBeforeDecoding) {
  struct Case {
    int width, height, scans;
    bool decodes;
  } cases[] = {
      {1024, 768, 64, true},  // the most scans any picture may have
      {1024, 768, 65, false},
      {5000, 4000, 54, false},  // 20 million pixels: 54 scans pass the budget of scans x pixels
      {4096, 4096, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + ", " + std::to_string(c.scans) +
                 " scans");
    const std::string jpeg = MakeManyScanJpeg(c.width, c.height, c.scans);
    ASSERT_EQ(trv::CountJpegScans(jpeg.data(), jpeg.size()), c.scans);
    if (!c.decodes) {
      EXPECT_THROW(Decode(jpeg, 325), trv::JpegError);
      continue;
    }
    std::string partial;
    const QImage image = trv::DecodeJpeg(jpeg.data(), jpeg.size(), 0, &partial);
    EXPECT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_FALSE(partial.empty());
  }
}

TEST(Jpeg, APictureThatDecodesOnlyInPartSaysSo) {
  const std::string jpeg = MakeJpeg(256, 192);
  std::string partial = "left over";
  Decode(jpeg);
  trv::DecodeJpeg(jpeg.data(), jpeg.size(), 0, &partial);
  EXPECT_EQ(partial, "");
  const std::size_t scan = jpeg.find("\xFF\xDA");
  const std::string cut = jpeg.substr(0, scan + (jpeg.size() - scan) / 2);
  const QImage image = trv::DecodeJpeg(cut.data(), cut.size(), 0, &partial);
  EXPECT_EQ(image.size(), QSize(256, 192));
  EXPECT_NE(partial.find("Premature end"), std::string::npos) << partial;
}

}  // namespace
