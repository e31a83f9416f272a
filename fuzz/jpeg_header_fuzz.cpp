// Fuzzer of the JPEG header reader (the Exif orientation and the frame's coding): the input is
// the start of a JPEG file. The reader must stay within the bytes, give an orientation of 1 to 8,
// and the picture turned by it must have the size the orientation says.
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/JpegHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const trv::JpegHeader header = trv::ReadJpegHeader(data, size);
  if (header.orientation < 1 || header.orientation > 8) std::abort();
  if (!header.jpeg && (header.orientation != 1 || header.frameMarker != 0)) std::abort();
  if (trv::JpegDecodableByModule(header) && (header.components != 1 && header.components != 3)) std::abort();
  QImage picture(3, 2, QImage::Format_RGB32);
  picture.fill(0xff102030);
  picture.setPixel(0, 0, 0xffffffff);
  const QImage upright = trv::OrientPicture(picture, header.orientation);
  const bool swapped = trv::JpegOrientationSwapsSides(header.orientation);
  if (upright.width() != (swapped ? 2 : 3) || upright.height() != (swapped ? 3 : 2)) std::abort();
  return 0;
}
