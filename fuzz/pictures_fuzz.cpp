// Fuzzer of picture loading through the archive: the input is the bytes of one picture, stored
// in an archive as a JPEG and as a bitmap entry and loaded the way the picture control and the
// clock load them, at full size and scaled. A result must respect the caps on pixels; a failure
// must be a JpegError or false, never a crash, a leak or an unbounded allocation.
#include <sys/mman.h>
#include <unistd.h>

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "platform/Jpeg.h"

namespace {

int MemoryFile() {
  static const int fd = memfd_create("trv-pictures-fuzz", 0);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string picture(reinterpret_cast<const char*>(data), size);
  std::string archiveBytes;
  if (!trv::BuildArchive({{"fot\\obraz.jpg", picture}, {"std\\clock_0_00.bmp", picture}}, archiveBytes))
    std::abort();
  const int fd = MemoryFile();
  if (ftruncate(fd, 0) != 0 ||
      pwrite(fd, archiveBytes.data(), archiveBytes.size(), 0) != static_cast<ssize_t>(archiveBytes.size()))
    std::abort();
  RESDATFILE archive("/proc/self/fd/" + std::to_string(fd));
  if (archive.status != 0) std::abort();

  const int jpeg = archive.Find("FOT\\OBRAZ.JPG");
  for (int cover : {0, 325}) {
    QImage image;
    std::string partial;
    try {
      archive.LoadJpg(jpeg, image, cover, &partial);
      if (image.isNull() || static_cast<long long>(image.width()) * image.height() > trv::kMaxJpegPixels)
        std::abort();
    } catch (const trv::JpegError&) {
      if (!image.isNull()) std::abort();
    }
  }
  QImage bitmap;
  const bool loaded = archive.LoadBitmap(archive.Find("std\\clock_0_00.bmp"), bitmap);
  if (loaded != !bitmap.isNull()) std::abort();
  if (loaded && static_cast<long long>(bitmap.width()) * bitmap.height() > RESDATFILE::kMaxBitmapPixels)
    std::abort();
  for (int i = 0; i < static_cast<int>(archive.Entries().size()); ++i) archive.Inspect(i);
  return 0;
}
