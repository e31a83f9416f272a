// Small pictures in one colour, as the tests put them into archives and folders.
#pragma once

#include <turbojpeg.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <string>
#include <vector>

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

// A picture whose four quarters differ (red top-left, green top-right, blue bottom-left, white
// bottom-right), width x height, so that every turn and mirror of it looks different.
inline QImage QuarteredImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      image.setPixel(x, y, !bottom ? (right ? 0xff00c000 : 0xffe00000) : (right ? 0xffffffff : 0xff0000e0));
    }
  return image;
}

// jpeg (a file image beginning with its start-of-image marker) with an Exif segment right after
// that marker whose first directory holds the orientation tag; little gives an Intel-order block.
inline std::string WithExifOrientation(const std::string& jpeg, int orientation, bool little = false) {
  auto put16 = [little](std::string& s, unsigned v) {
    if (little) {
      s += static_cast<char>(v & 0xff);
      s += static_cast<char>(v >> 8);
    } else {
      s += static_cast<char>(v >> 8);
      s += static_cast<char>(v & 0xff);
    }
  };
  auto put32 = [&](std::string& s, unsigned v) {
    if (little) {
      put16(s, v & 0xffff);
      put16(s, v >> 16);
    } else {
      put16(s, v >> 16);
      put16(s, v & 0xffff);
    }
  };
  std::string tiff = little ? std::string("II*\0", 4) : std::string("MM\0*", 4);
  put32(tiff, 8);
  put16(tiff, 1);
  put16(tiff, 0x0112);
  put16(tiff, 3);
  put32(tiff, 1);
  put16(tiff, static_cast<unsigned>(orientation));
  put16(tiff, 0);
  put32(tiff, 0);
  const std::string body = std::string("Exif\0\0", 6) + tiff;
  std::string segment = "\xFF\xE1";
  segment += static_cast<char>((body.size() + 2) >> 8);
  segment += static_cast<char>((body.size() + 2) & 0xff);
  return jpeg.substr(0, 2) + segment + body + jpeg.substr(2);
}

// A width x height JPEG of four components (TurboJPEG writes it as YCCK) filled with one ink
// colour, the bytes stored inverted as Adobe's programs store them (255: no ink).
inline std::string CmykJpeg(int width, int height, unsigned char c, unsigned char m, unsigned char y,
                            unsigned char k) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < width * height; ++i)
    pixels.insert(pixels.end(), {static_cast<unsigned char>(255 - c), static_cast<unsigned char>(255 - m),
                                 static_cast<unsigned char>(255 - y), static_cast<unsigned char>(255 - k)});
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj, pixels.data(), width, 0, height, TJPF_CMYK, &out, &size, TJSAMP_444, 95, 0);
  std::string jpeg = rc == 0 ? std::string(reinterpret_cast<const char*>(out), size) : std::string();
  tjFree(out);
  tjDestroy(tj);
  return jpeg;
}

}  // namespace test_support
