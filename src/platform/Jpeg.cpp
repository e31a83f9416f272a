#include "platform/Jpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <bit>
#include <climits>

#include "platform/JpegHeader.h"

namespace trv {

namespace {

// A TurboJPEG instance, made by tjInitCompress or tjInitDecompress, destroyed with the object.
class TurboHandle {
 public:
  TurboHandle(tjhandle handle, const char* role) : handle_(handle) {
    if (!handle_) throw JpegError(std::string("JPEG ") + role + " unavailable: " + tjGetErrorStr2(nullptr));
  }
  ~TurboHandle() { tjDestroy(handle_); }
  TurboHandle(const TurboHandle&) = delete;
  TurboHandle& operator=(const TurboHandle&) = delete;

  tjhandle get() const { return handle_; }
  [[noreturn]] void Fail() const { throw JpegError(tjGetErrorStr2(handle_)); }

 private:
  tjhandle handle_;
};

// Format_RGB32 holds 0xffRRGGBB words: B, G, R, X in memory on a little-endian machine.
constexpr int kRgb32PixelFormat = std::endian::native == std::endian::little ? TJPF_BGRX : TJPF_XRGB;

int TurboSubsampling(JpegSubsampling subsampling) {
  switch (subsampling) {
    case JpegSubsampling::k444:
      return TJSAMP_444;
    case JpegSubsampling::k420:
      return TJSAMP_420;
    case JpegSubsampling::kGrey:
      return TJSAMP_GRAY;
  }
  throw JpegError("unknown JPEG subsampling");
}

// pitch is the bytes from one row to the next (0: rows without padding).
std::string Encode(const unsigned char* pixels, int width, int pitch, int height, int pixelFormat,
                   int quality, JpegSubsampling subsampling, JpegEncodeOptions options) {
  if (pixels == nullptr || width <= 0 || height <= 0) throw JpegError("JPEG picture has no pixels");
  if (quality < 1 || quality > 100)
    throw JpegError("JPEG quality " + std::to_string(quality) + " is not 1 to 100");
  int flags = 0;
  if (options.progressive) flags |= TJFLAG_PROGRESSIVE;
  if (options.accurateDct) flags |= TJFLAG_ACCURATEDCT;
  TurboHandle tj(tjInitCompress(), "encoder");
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj.get(), pixels, width, pitch, height, pixelFormat, &jpeg, &size,
                             TurboSubsampling(subsampling), quality, flags);
  // The buffer is TurboJPEG's own; it is freed before a failure is thrown.
  std::string out = rc == 0 ? std::string(reinterpret_cast<const char*>(jpeg), size) : std::string();
  tjFree(jpeg);
  if (rc != 0) tj.Fail();
  return out;
}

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

namespace {

// Reads the header and refuses what DecodeJpeg refuses before decoding; the size it decodes to
// as stored, before *orientation (the Exif tag, 1 when none) turns it.
QSize Plan(const TurboHandle& tj, const void* data, std::size_t size, int fitSide, int* orientation) {
  if (data == nullptr || size == 0) throw JpegError("JPEG data is empty");
  if (size > ULONG_MAX) throw JpegError("JPEG data is too large");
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
  *orientation = ReadJpegHeader(data, size).orientation;
  return QSize(outWidth, outHeight);
}

}  // namespace

QSize JpegDecodedSize(const void* data, std::size_t size, int fitSide) {
  TurboHandle tj(tjInitDecompress(), "decoder");
  int orientation = 1;
  const QSize stored = Plan(tj, data, size, fitSide, &orientation);
  return JpegOrientationSwapsSides(orientation) ? stored.transposed() : stored;
}

QImage DecodeJpeg(const void* data, std::size_t size, int fitSide, std::string* partial) {
  if (partial != nullptr) partial->clear();
  TurboHandle tj(tjInitDecompress(), "decoder");
  int orientation = 1;
  const QSize planned = Plan(tj, data, size, fitSide, &orientation);
  const auto* bytes = static_cast<const unsigned char*>(data);
  const auto length = static_cast<unsigned long>(size);
  const int outWidth = planned.width(), outHeight = planned.height();
  QImage image(outWidth, outHeight, QImage::Format_RGB32);
  if (image.isNull()) throw JpegError("not enough memory for the JPEG picture");
  // TurboJPEG fills the X byte of every pixel with 0xff.
  if (tjDecompress2(tj.get(), bytes, length, image.bits(), outWidth, static_cast<int>(image.bytesPerLine()),
                    outHeight, kRgb32PixelFormat, TJFLAG_LIMITSCANS) != 0) {
    if (tjGetErrorCode(tj.get()) != TJERR_WARNING) tj.Fail();
    if (partial != nullptr) *partial = tjGetErrorStr2(tj.get());
  }
  return OrientPicture(image, orientation);
}

std::string EncodeJpeg(const unsigned char* rgb, int width, int height, int quality,
                       JpegSubsampling subsampling, JpegEncodeOptions options) {
  return Encode(rgb, width, 0, height, TJPF_RGB, quality, subsampling, options);
}

std::string EncodeJpeg(const QImage& image, int quality, JpegSubsampling subsampling,
                       JpegEncodeOptions options) {
  const QImage rgb32 =
      image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
  return Encode(rgb32.constBits(), rgb32.width(), static_cast<int>(rgb32.bytesPerLine()), rgb32.height(),
                kRgb32PixelFormat, quality, subsampling, options);
}

}  // namespace trv
