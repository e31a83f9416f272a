#include "platform/Jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <climits>

namespace trv {

namespace {

// Pictures beyond this many pixels are refused rather than allocated.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

class Decompressor {
 public:
  Decompressor() : handle_(tjInitDecompress()) {
    if (!handle_) throw JpegError(std::string("JPEG decoder unavailable: ") + tjGetErrorStr2(nullptr));
  }
  ~Decompressor() { tjDestroy(handle_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  tjhandle get() const { return handle_; }
  [[noreturn]] void Fail() const { throw JpegError(tjGetErrorStr2(handle_)); }

 private:
  tjhandle handle_;
};

// The smallest scaled size whose longer side reaches fitSide; the full size when none does.
void ChooseScale(int width, int height, int fitSide, int& outWidth, int& outHeight) {
  outWidth = width;
  outHeight = height;
  if (fitSide <= 0) return;
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  for (int i = 0; factors && i < count; ++i) {
    const int w = TJSCALED(width, factors[i]);
    const int h = TJSCALED(height, factors[i]);
    if (std::max(w, h) >= fitSide && w <= outWidth && h <= outHeight) {
      outWidth = w;
      outHeight = h;
    }
  }
}

}  // namespace

QImage DecodeJpeg(const void* data, std::size_t size, int fitSide) {
  if (data == nullptr || size == 0) throw JpegError("JPEG data is empty");
  if (size > ULONG_MAX) throw JpegError("JPEG data is too large");
  Decompressor tj;
  const auto* bytes = static_cast<const unsigned char*>(data);
  const auto length = static_cast<unsigned long>(size);
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), bytes, length, &width, &height, &subsampling, &colorspace) != 0)
    tj.Fail();
  if (width <= 0 || height <= 0) throw JpegError("JPEG picture has no size");
  if (static_cast<long long>(width) * height > kMaxPixels) throw JpegError("JPEG picture is too large");

  int outWidth = 0, outHeight = 0;
  ChooseScale(width, height, fitSide, outWidth, outHeight);
  QImage image(outWidth, outHeight, QImage::Format_RGB32);
  if (image.isNull()) throw JpegError("not enough memory for the JPEG picture");
  // Format_RGB32 holds 0xffRRGGBB words; TurboJPEG fills the X byte with 0xff.
  constexpr int kPixelFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
  if (tjDecompress2(tj.get(), bytes, length, image.bits(), outWidth, static_cast<int>(image.bytesPerLine()),
                    outHeight, kPixelFormat, 0) != 0 &&
      tjGetErrorCode(tj.get()) != TJERR_WARNING)
    tj.Fail();
  return image;
}

}  // namespace trv
