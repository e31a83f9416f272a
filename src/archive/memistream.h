// memistream: an input text stream over one archive entry or one disk file. It owns its bytes
// and its stream; the archive is only read during construction and need not outlive it.
// From the archive (fromFile false) the stream reads the entry's bytes (those that exist, for an
// entry cut by the end of the file). From a disk file (fromFile true, name is a path) the buffer
// holds the file's bytes and one zero byte after them, and the stream reads the file's bytes only.
// A name that is not found (or a file that does not open) gives a stream of one zero byte, so a
// reader of lines sees one empty line and then the end, never a failure. size() is the number of
// bytes the stream reads; buffer() stays valid for the stream's whole life.
// An entry or file over kMaxTextBytes is not read at all: the stream is the one-zero-byte one,
// and refused() tells the caller that the text was there but too large (damaged).
#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

class RESDATFILE;

class memistream {
 public:
  // The largest text read: 4 MiB, over ten times the material of a full archive (a line is at
  // most 998 bytes, and 13,000 entries' worth of items fit in far less).
  static constexpr std::int32_t kMaxTextBytes = 4 * 1024 * 1024;

  memistream(const std::string& name, RESDATFILE& archive, bool fromFile);
  ~memistream();
  memistream(const memistream&) = delete;
  memistream& operator=(const memistream&) = delete;

  std::istream& stream() { return *stream_; }
  int size() const { return size_; }
  const char* buffer() const { return buffer_.data(); }
  bool refused() const { return refused_; }

 private:
  std::vector<char> buffer_;
  int size_ = 0;
  bool refused_ = false;
  std::unique_ptr<std::streambuf> streambuf_;
  std::unique_ptr<std::istream> stream_;
};
