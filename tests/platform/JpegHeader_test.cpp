#include "platform/JpegHeader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <string>

#include "common/TestPictures.h"
#include "platform/Jpeg.h"

namespace {

using test_support::QuarteredImage;
using test_support::WithExifOrientation;

// The four corner colours of a picture, each rounded to full or no red, green and blue.
std::string Corners(const QImage& image) {
  std::string out;
  for (const QPoint p : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                         QPoint(image.width() - 1, image.height() - 1)}) {
    const QRgb c = image.pixel(p);
    out += std::string(qRed(c) > 128 ? "R" : "-") + (qGreen(c) > 128 ? "G" : "-") +
           (qBlue(c) > 128 ? "B" : "-") + " ";
  }
  return out;
}

QImage ReadWithQt(const std::string& jpeg) {
  QByteArray bytes(jpeg.data(), static_cast<qsizetype>(jpeg.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  return reader.read();
}

// Every orientation turns the decoded picture as Qt's own reader (an independent reading of the
// Exif rules) turns it, in both byte orders, at full size and scaled; the header alone already
// gives the turned size.
TEST(JpegHeaderTest, EveryOrientationDecodesUprightAsQtShowsIt) {
  const std::string plain = trv::EncodeJpeg(QuarteredImage(64, 32), 95, trv::JpegSubsampling::k444);
  for (int orientation = 1; orientation <= 8; ++orientation)
    for (const bool little : {false, true}) {
      SCOPED_TRACE("orientation " + std::to_string(orientation) + (little ? " II" : " MM"));
      const std::string jpeg = WithExifOrientation(plain, orientation, little);
      EXPECT_EQ(trv::ReadJpegHeader(jpeg.data(), jpeg.size()).orientation, orientation);
      const QImage expected = ReadWithQt(jpeg);
      ASSERT_FALSE(expected.isNull());
      const QImage decoded = trv::DecodeJpeg(jpeg.data(), jpeg.size());
      EXPECT_EQ(decoded.size(), expected.size());
      EXPECT_EQ(Corners(decoded), Corners(expected));
      EXPECT_EQ(trv::JpegDecodedSize(jpeg.data(), jpeg.size()), decoded.size());
      const QImage scaled = trv::DecodeJpeg(jpeg.data(), jpeg.size(), 16);
      EXPECT_EQ(scaled.size(), trv::JpegDecodedSize(jpeg.data(), jpeg.size(), 16));
      EXPECT_EQ(Corners(scaled), Corners(expected));
    }
  // A phone's portrait photo: stored lying on its side, shown standing.
  const std::string portrait = WithExifOrientation(plain, 6);
  EXPECT_EQ(trv::DecodeJpeg(portrait.data(), portrait.size()).size(), QSize(32, 64));
  EXPECT_EQ(Corners(trv::DecodeJpeg(portrait.data(), portrait.size())), "--B R-- RGB -G- ");
}

TEST(JpegHeaderTest, DamagedOrStrangeExifGivesNoTurn) {
  const std::string plain = trv::EncodeJpeg(QuarteredImage(16, 8), 90, trv::JpegSubsampling::k444);
  const std::string six = WithExifOrientation(plain, 6);
  const std::size_t value = six.find(std::string("\x01\x12\x00\x03", 4)) + 8;  // the tag's value, MM order
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string outOfRange = six, wrongType = six, badOrder = six, shortBlock = six, longSegment = six;
  outOfRange[value + 1] = 9;
  wrongType[value - 5] = 4;  // a LONG instead of a SHORT
  badOrder[12] = 'X';        // "XM" is no byte order (SOI, APP1 and its length, "Exif\0\0", then "MM")
  shortBlock[5] = 14;        // the segment ends inside the TIFF header
  longSegment[4] = 0x7f;     // a length beyond the end of the data
  const Case cases[] = {{"value 9", outOfRange},
                        {"type LONG", wrongType},
                        {"byte order", badOrder},
                        {"short block", shortBlock},
                        {"long segment", longSegment},
                        {"no tag", plain},
                        {"Exif after the scan",
                         plain.substr(0, plain.size() - 2) + WithExifOrientation("\xFF\xD8", 6).substr(2)}};
  for (const Case& c : cases) {
    EXPECT_EQ(trv::ReadJpegHeader(c.bytes.data(), c.bytes.size()).orientation, 1) << c.what;
    for (std::size_t cut = 0; cut < c.bytes.size() && cut < 80; ++cut)
      EXPECT_GE(trv::ReadJpegHeader(c.bytes.data(), cut).orientation, 1);
  }
  EXPECT_FALSE(trv::ReadJpegHeader("PNG", 3).jpeg);
  EXPECT_EQ(trv::ReadJpegHeader(nullptr, 0).orientation, 1);
}

// The coding of the frame: what the module's decoder shows and what create has to re-encode.
TEST(JpegHeaderTest, TellsThePicturesTheModuleCannotShow) {
  const QImage image = QuarteredImage(16, 16);
  const std::string baseline = trv::EncodeJpeg(image, 90, trv::JpegSubsampling::k420);
  const std::string progressive =
      trv::EncodeJpeg(image, 90, trv::JpegSubsampling::k420, {.progressive = true});
  const std::string grey = trv::EncodeJpeg(image, 90, trv::JpegSubsampling::kGrey);
  const std::string cmyk = test_support::CmykJpeg(16, 16, 0, 255, 255, 0);
  std::string arithmetic = baseline, twelveBit = baseline;
  const std::size_t sof = baseline.find("\xFF\xC0");
  arithmetic[sof + 1] = static_cast<char>(0xC9);
  twelveBit[sof + 4] = 12;
  struct Case {
    const char* what;
    const std::string& bytes;
    bool decodable;
    int components;
  };
  const Case cases[] = {{"baseline", baseline, true, 3},
                        {"progressive", progressive, true, 3},
                        {"grey", grey, true, 1},
                        {"CMYK", cmyk, false, 4},
                        {"arithmetic", arithmetic, false, 3},
                        {"12-bit", twelveBit, false, 3}};
  for (const Case& c : cases) {
    const trv::JpegHeader h = trv::ReadJpegHeader(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(trv::JpegDecodableByModule(h), c.decodable) << c.what;
    EXPECT_EQ(h.components, c.components) << c.what;
  }
  EXPECT_EQ(trv::ReadJpegHeader(cmyk.data(), cmyk.size()).adobeTransform, 2);  // YCCK
}

}  // namespace
