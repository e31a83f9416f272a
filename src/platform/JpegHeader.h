// What a JPEG file's header says before its picture: the Exif orientation a camera or phone
// wrote, and how the frame is coded. Read from the markers before the first scan only, every
// length checked against the bytes at hand; nothing is allocated and nothing is decoded.
#pragma once

#include <QImage>
#include <cstddef>

namespace trv {

struct JpegHeader {
  bool jpeg = false;            // the data begins with a start-of-image marker
  int orientation = 1;          // Exif orientation 1 to 8; 1 when there is none or it is out of range
  int frameMarker = 0;          // the start-of-frame marker (0xC0 to 0xCF), 0 when none comes first
  int precision = 0;            // bits per sample
  int components = 0;           // 1 grey, 3 colour, 4 CMYK or YCCK
  int adobeTransform = -1;      // from an Adobe segment: 0 none (RGB, CMYK), 1 YCbCr, 2 YCCK; -1 no segment
  std::size_t headerBytes = 0;  // the bytes before the first scan (Exif and other metadata among
                                // them); the whole size when no scan is found
};

JpegHeader ReadJpegHeader(const void* data, std::size_t size);

// Whether the picture is one the module's decoder shows: 8-bit, Huffman-coded baseline,
// extended or progressive, grey or colour (not CMYK or YCCK).
bool JpegDecodableByModule(const JpegHeader& header);

// Orientations 5 to 8 turn the picture a quarter: its width and height swap.
inline bool JpegOrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The picture as it is meant to be seen: stored pixels turned and mirrored as orientation says
// (an RGB32 or ARGB32 picture keeps its format; any other is converted to RGB32 first unless
// orientation is 1).
QImage OrientPicture(const QImage& stored, int orientation);

}  // namespace trv
