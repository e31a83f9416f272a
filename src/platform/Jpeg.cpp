#include "platform/Jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <climits>

namespace trv {

namespace {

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

int CountJpegScans(const void* data, std::size_t size) {
  const auto* b = static_cast<const unsigned char*>(data);
  int scans = 0;
  // Inside entropy-coded data a 0xFF byte is followed by 0x00 (stuffing) or a restart marker, so
  // every 0xFF 0xDA is a start of scan; 0xFF fill bytes before a marker are skipped by the loop.
  for (std::size_t i = 0; i + 1 < size; ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xDA) ++scans;
  return scans;
}

QImage DecodeJpeg(const void* data, std::size_t size, int fitSide, std::string* partial) {
  if (partial != nullptr) partial->clear();
  if (data == nullptr || size == 0) throw JpegError("JPEG data is empty");
  if (size > ULONG_MAX) throw JpegError("JPEG data is too large");
  Decompressor tj;
  const auto* bytes = static_cast<const unsigned char*>(data);
  const auto length = static_cast<unsigned long>(size);
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), bytes, length, &width, &height, &subsampling, &colorspace) != 0)
    tj.Fail();
  if (width <= 0 || height <= 0) throw JpegError("JPEG picture has no size");
  if (static_cast<long long>(width) * height > kMaxJpegPixels) throw JpegError("JPEG picture is too large");

  if (const int scans = CountJpegScans(bytes, size);
      scans > kMaxJpegScans || scans * static_cast<long long>(width) * height > kMaxJpegScanPixels)
    throw JpegError("JPEG picture has " + std::to_string(scans) + " scans, more than a picture of " +
                    std::to_string(width) + " x " + std::to_string(height) + " pixels may have");

  int outWidth = 0, outHeight = 0;
  ChooseScale(width, height, fitSide, outWidth, outHeight);
  QImage image(outWidth, outHeight, QImage::Format_RGB32);
  if (image.isNull()) throw JpegError("not enough memory for the JPEG picture");
  // Format_RGB32 holds 0xffRRGGBB words; TurboJPEG fills the X byte with 0xff.
  constexpr int kPixelFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;
  if (tjDecompress2(tj.get(), bytes, length, image.bits(), outWidth, static_cast<int>(image.bytesPerLine()),
                    outHeight, kPixelFormat, TJFLAG_LIMITSCANS) != 0) {
    if (tjGetErrorCode(tj.get()) != TJERR_WARNING) tj.Fail();
    if (partial != nullptr) *partial = tjGetErrorStr2(tj.get());
  }
  return image;
}

}  // namespace trv
