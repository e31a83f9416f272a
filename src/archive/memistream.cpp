/*
 * Fills one buffer from a disk file or an archive entry, then sets a stream over it. The stream
 * buffer holds raw pointers into buffer_, so buffer_ must not be resized once the stream is built.
 */
#include "archive/memistream.h"

#include "archive/RESDATFILE.h"

namespace {

class ByteStreambuf : public std::streambuf {
 public:
  // underflow is not overridden, so the base class reports the end of input once these bytes are
  // used up.
  ByteStreambuf(char* begin, std::size_t size) { setg(begin, begin, begin + size); }
};

}  // namespace

memistream::memistream(const std::string& name, RESDATFILE& archive, bool fromFile) {
  bool have = false;
  if (fromFile) {
    std::int64_t length = 0;
    if (std::FILE* file = trv::OpenArchiveFile(name, &length)) {
      refused_ = length > kMaxTextBytes;
      if (length >= 0 && !refused_) {
        buffer_.resize(static_cast<std::size_t>(length) + 1);
        const std::size_t got =
            length == 0 ? 0 : std::fread(buffer_.data(), 1, static_cast<std::size_t>(length), file);
        // A short read trims the buffer: 60 of 100 bytes read leave 61, the last one zero, and a
        // size_ of 60.
        buffer_.resize(got + 1);
        buffer_[got] = '\0';
        size_ = static_cast<int>(got);
        have = true;
      }
      std::fclose(file);
    }
  } else {
    const int index = archive.Find(name);
    refused_ = index >= 0 && archive.Entries()[index].size > kMaxTextBytes;
    if (index >= 0 && !refused_) {
      size_ = static_cast<int>(archive.ReadEntry(index, buffer_));
      have = true;
    }
  }
  if (!have) {
    buffer_.assign(1, '\0');
    size_ = 1;
  }
  // Built last, when buffer_ has its final size. Members are destroyed in reverse order, so the
  // stream goes before its stream buffer, and that before the bytes.
  streambuf_ = std::make_unique<ByteStreambuf>(buffer_.data(), static_cast<std::size_t>(size_));
  stream_ = std::make_unique<std::istream>(streambuf_.get());
}

memistream::~memistream() = default;
