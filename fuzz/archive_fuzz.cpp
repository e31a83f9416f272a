// Fuzzer of the archive reader: the input is a whole archive file. It is handed to RESDATFILE
// through an in-memory file, then every kept entry is looked up, read and streamed.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "archive/ArchiveIndex.h"
#include "archive/RESDATFILE.h"
#include "archive/memistream.h"

namespace {

int MemoryFile() {
  static const int fd = memfd_create("trv-archive-fuzz", 0);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = MemoryFile();
  if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) std::abort();

  const trv::RawIndex raw =
      trv::ParseIndex(reinterpret_cast<const char*>(data), size, static_cast<std::int64_t>(size));
  RESDATFILE archive("/proc/self/fd/" + std::to_string(fd));
  if (archive.status != 0) std::abort();
  if (archive.Entries().size() != raw.entries.size()) std::abort();

  const auto& entries = archive.Entries();
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const FILEENTRY& e = entries[k];
    // Find gives the first of equal names, which sort together.
    const int i = archive.Find(e.name);
    if (i < 0 || static_cast<std::size_t>(i) > k || entries[i].name != e.name) std::abort();
    const std::string bytes = archive.ReadEntry(static_cast<int>(k));
    if (bytes.size() > size || (!e.cut && e.size > 0 && bytes.size() != static_cast<std::size_t>(e.size)))
      std::abort();
    // The lines of a stream never hold more than the bytes it reads.
    memistream text(e.name, archive, false);
    std::size_t lineBytes = 0;
    for (std::string line; std::getline(text.stream(), line);) lineBytes += line.size();
    if (lineBytes > static_cast<std::size_t>(text.size())) std::abort();
  }
  archive.Find("trv_ZirwantelosPoziomy.txt");
  return 0;
}
