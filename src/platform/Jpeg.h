// JPEG decoding over libjpeg-turbo's TurboJPEG API.
#pragma once

#include <QImage>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace trv {

// A picture that could not be decoded; what() carries the decoder's message.
class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes a JPEG file image. With fitSide > 0 the picture is meant to be shown fitted into a
// fitSide square with its proportions kept, and the decoder scales it down (in the DCT domain,
// by one of its scaling factors) to the smallest size whose longer side still reaches fitSide,
// so that fitting it into the square never enlarges it; a picture whose longer side is shorter
// than fitSide is decoded at full size. Throws JpegError.
QImage DecodeJpeg(const void* data, std::size_t size, int fitSide = 0);

}  // namespace trv
