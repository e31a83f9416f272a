// Small pictures in one colour, as the tests put them into archives and folders.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <string>

#include "platform/Jpeg.h"

namespace test_support {

// A width x height JPEG filled with colour, 4:4:4 at quality 95, so that it decodes to within a
// few steps of that colour everywhere. Throws trv::JpegError.
inline std::string SolidJpeg(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return trv::EncodeJpeg(image, 95, trv::JpegSubsampling::k444);
}

// A progressive width x height JPEG filled with colour whose header reads well but whose second
// scan's spectral selection runs backwards (63 to 1): the decoder gives up only in decoding.
inline std::string JpegFailingInDecoding(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  std::string jpeg = trv::EncodeJpeg(image, 95, trv::JpegSubsampling::k444, {true, false});
  const std::size_t first = jpeg.find("\xFF\xDA");
  const std::size_t second = jpeg.find("\xFF\xDA", first + 2);
  // FF DA, length (2 bytes), component count, two bytes per component, then Ss and Se.
  const std::size_t ss = second + 5 + 2 * static_cast<unsigned char>(jpeg[second + 4]);
  jpeg[ss] = 63;
  jpeg[ss + 1] = 1;
  return jpeg;
}

// A width x height BMP (32-bit) filled with colour.
inline std::string SolidBmp(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "BMP");
  return bytes.toStdString();
}

}  // namespace test_support
