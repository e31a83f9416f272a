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

// Decodes a JPEG file image. With coverSide > 0 the decoder scales down (in the DCT domain, by
// one of its scaling factors) to the smallest size whose width and height both still reach
// coverSide; pictures smaller than that are decoded at full size. Throws JpegError.
QImage DecodeJpeg(const void* data, std::size_t size, int coverSide = 0);

}  // namespace trv
