// JPEG encoding and decoding over libjpeg-turbo's TurboJPEG API.
#pragma once

#include <QImage>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace trv {

// A picture that could not be encoded or decoded; what() says why, in TurboJPEG's words where it
// has them.
class JpegError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What one picture may cost. A picture of more pixels is refused before anything is allocated
// for it. A progressive JPEG walks its whole picture once per scan, and a small file can hold
// hundreds of scans, so one of more than kMaxJpegScans scans, or whose scans times pixels pass
// kMaxJpegScanPixels, is refused before decoding starts: a picture of the largest size may have
// 16 scans (the usual progressive picture has 6 to 10), one of 1024 x 768 pixels 64. At the cap
// a picture decodes in about a second.
inline constexpr long long kMaxJpegPixels = 64LL * 1024 * 1024;
inline constexpr int kMaxJpegScans = 64;
inline constexpr long long kMaxJpegScanPixels = 16 * kMaxJpegPixels;

// The number of scans (start-of-scan markers) in a JPEG file image, counted without decoding.
int CountJpegScans(const void* data, std::size_t size);

// Decodes a JPEG file image. With fitSide > 0 the picture is meant to be shown fitted into a
// fitSide square with its proportions kept, and the decoder scales it down (in the DCT domain,
// by one of its scaling factors) to the smallest size whose longer side still reaches fitSide,
// so that fitting it into the square never enlarges it; a picture whose longer side is shorter
// than fitSide is decoded at full size. Throws JpegError.
// The picture comes upright: an Exif orientation tag (a phone's portrait photo) is applied, so
// that the picture is turned or mirrored as the camera meant it.
// A picture that decodes only in part (a truncated or damaged body: the decoder warns but still
// gives the picture, the rest grey) is returned all the same; *partial, when given, then holds
// the decoder's warning and is empty for a picture that decoded whole.
QImage DecodeJpeg(const void* data, std::size_t size, int fitSide = 0, std::string* partial = nullptr);
// The size DecodeJpeg gives the picture (upright), from its header alone. Throws JpegError for everything
// DecodeJpeg refuses before it decodes (an unreadable header, too many pixels or scans); a picture
// it takes may still fail in decoding.
QSize JpegDecodedSize(const void* data, std::size_t size, int fitSide = 0);

// How the colour is stored: at full resolution (4:4:4), at half resolution both ways (4:2:0, as
// cameras do), or not at all (one grey channel).
enum class JpegSubsampling { k444, k420, kGrey };

// What else the encoder is told. By default it writes a baseline file (one scan) with the fast
// DCT; accurateDct gives the slower exact one, progressive a file of several scans.
struct JpegEncodeOptions {
  bool progressive = false;
  bool accurateDct = false;
};

// Encodes a width x height picture of packed RGB bytes (three a pixel, rows without padding) into a
// JPEG file image at quality 1 (smallest) to 100 (best). The same pixels and settings give the
// same bytes on every run with the same libjpeg-turbo. Throws JpegError, also for a picture
// without pixels or a quality out of range; the result is never empty.
std::string EncodeJpeg(const unsigned char* rgb, int width, int height, int quality,
                       JpegSubsampling subsampling, JpegEncodeOptions options = {});
// The same for a QImage, converted first to Format_RGB32 when it has another format (losing its
// alpha, if any).
std::string EncodeJpeg(const QImage& image, int quality, JpegSubsampling subsampling,
                       JpegEncodeOptions options = {});

}  // namespace trv
