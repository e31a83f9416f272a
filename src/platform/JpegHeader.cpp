/*
 * Walks the marker segments of a JPEG up to the first scan, without decoding, and notes the frame
 * type, sample precision, component count, Adobe transform and Exif orientation. Damaged data is
 * no error: the walk stops and returns what it has gathered so far. The resulting header feeds the
 * test of whether the module can decode the picture, and its orientation value is what
 * OrientPicture takes to turn the decoded pixels upright.
 */
#include "platform/JpegHeader.h"

#include <cstdint>
#include <cstring>

namespace trv {

namespace {

unsigned Be16(const unsigned char* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

// The orientation tag of the first image directory of an Exif block (the bytes after
// "Exif\0\0": a TIFF header and its directories); 1 when there is none.
int ExifOrientation(const unsigned char* tiff, std::size_t size) {
  if (size < 8) return 1;
  bool little = false;
  if (tiff[0] == 'I' && tiff[1] == 'I')
    little = true;
  else if (!(tiff[0] == 'M' && tiff[1] == 'M'))
    return 1;
  auto u16 = [&](std::size_t at) -> unsigned {
    return little ? static_cast<unsigned>(tiff[at]) | static_cast<unsigned>(tiff[at + 1]) << 8
                  : Be16(tiff + at);
  };
  auto u32 = [&](std::size_t at) -> std::uint32_t {
    return little ? u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16
                  : static_cast<std::uint32_t>(u16(at)) << 16 | u16(at + 2);
  };
  if (u16(2) != 42) return 1;
  const std::uint32_t ifd = u32(4);
  // The directory cannot start inside the 8-byte TIFF header and must leave room for its 2-byte
  // entry count. size is at least 8 here, so size - 2 does not wrap.
  if (ifd < 8 || ifd > size - 2) return 1;
  const unsigned count = u16(ifd);
  // Each entry: tag, type, count (4 bytes), value or offset (4 bytes).
  for (unsigned k = 0; k < count; ++k) {
    const std::size_t entry = ifd + 2 + static_cast<std::size_t>(k) * 12;
    if (entry + 12 > size) return 1;
    if (u16(entry) != 0x0112) continue;
    // A SHORT (type 3) of one value sits in the first two bytes of the value field.
    if (u16(entry + 2) != 3 || u32(entry + 4) != 1) return 1;
    const unsigned value = u16(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

bool IsFrameMarker(unsigned marker) {
  // C4, C8 and CC lie inside the range of frame markers but do not start a frame: C4 and CC carry
  // coding tables and C8 is reserved.
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

JpegHeader ReadJpegHeader(const void* data, std::size_t size) {
  JpegHeader header;
  const auto* b = static_cast<const unsigned char*>(data);
  if (b == nullptr || size < 4 || b[0] != 0xFF || b[1] != 0xD8) return header;
  header.jpeg = true;
  // Stands for the whole input until a start of scan is met, then becomes the offset of that
  // marker's 0xFF byte.
  header.headerBytes = size;
  bool exifSeen = false;
  std::size_t at = 2;
  while (at + 1 < size) {
    if (b[at] != 0xFF) return header;                 // not a marker where one belongs: the rest is not read
    while (at + 1 < size && b[at + 1] == 0xFF) ++at;  // fill bytes
    if (at + 1 >= size) return header;
    const unsigned marker = b[at + 1];
    at += 2;
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (marker == 0xDA) header.headerBytes = at - 2;
    if (marker == 0xD9 || marker == 0xDA) return header;  // end of image, start of scan
    if (at + 2 > size) return header;
    const std::size_t length = Be16(b + at);
    // The length counts its own two bytes, so less than 2 is invalid. at + 2 <= size holds here,
    // so the subtraction cannot wrap, and past this test the whole body lies inside the data.
    if (length < 2 || length > size - at) return header;
    const unsigned char* body = b + at + 2;
    const std::size_t bodySize = length - 2;
    if (marker == 0xE1 && !exifSeen && bodySize >= 6 && std::memcmp(body, "Exif\0\0", 6) == 0) {
      exifSeen = true;
      header.orientation = ExifOrientation(body + 6, bodySize - 6);
    } else if (marker == 0xEE && bodySize >= 12 && std::memcmp(body, "Adobe", 5) == 0) {
      header.adobeTransform = body[11];
    } else if (IsFrameMarker(marker) && header.frameMarker == 0 && bodySize >= 6) {
      // Only the first frame header is recorded. Its body holds the precision in byte 0, height
      // and width in bytes 1 to 4 and the component count in byte 5.
      header.frameMarker = static_cast<int>(marker);
      header.precision = body[0];
      header.components = body[5];
    }
    at += length;
  }
  return header;
}

bool JpegDecodableByModule(const JpegHeader& h) {
  // Baseline, extended sequential and progressive frames, all Huffman-coded; the arithmetic-coded
  // and lossless kinds are left out.
  const bool huffman = h.frameMarker == 0xC0 || h.frameMarker == 0xC1 || h.frameMarker == 0xC2;
  return h.jpeg && huffman && h.precision == 8 && (h.components == 1 || h.components == 3);
}

QImage OrientPicture(const QImage& stored, int orientation) {
  if (orientation < 2 || orientation > 8 || stored.isNull()) return stored;
  // The loop below reads and writes whole QRgb words, so other formats are converted to 32 bits a
  // pixel first.
  const QImage src = stored.format() == QImage::Format_RGB32 || stored.format() == QImage::Format_ARGB32
                         ? stored
                         : stored.convertToFormat(QImage::Format_RGB32);
  const int w = src.width(), h = src.height();
  // Must be true exactly for the cases below that take sx from y (5 to 8); otherwise the source
  // coordinates would leave the picture.
  const bool swap = JpegOrientationSwapsSides(orientation);
  QImage out(swap ? h : w, swap ? w : h, src.format());
  if (out.isNull()) return out;
  const int ow = out.width(), oh = out.height();
  // Goes over the output and fetches the source pixel for each place, so none is left unset. For
  // orientation 6 a 4 x 3 picture becomes 3 x 4, and output (0, 0) reads source (0, 2): the bottom
  // left corner moves to the top left, a quarter turn clockwise.
  for (int y = 0; y < oh; ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < ow; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y;
          sy = x;
          break;
      }
      row[x] = reinterpret_cast<const QRgb*>(src.constScanLine(sy))[sx];
    }
  }
  return out;
}

}  // namespace trv
