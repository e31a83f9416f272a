// Writing resource archives (the format is described in RESDATFILE.h): used by trv-pack and by
// tests that build fixture archives in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/ArchiveIndex.h"  // the entry types, TypeByExtension

namespace trv {

struct ArchiveItem {
  std::string name;  // Windows-1250, backslash-separated ("fot\kot.jpg")
  std::string data;
  std::uint8_t type = kTypeByExtension;  // kTypeText, kTypeJpeg, ... (ArchiveIndex.h)
  std::int32_t reserved = 0;
};

// The bytes of an archive holding items: the count, the index in the given order, then the data
// of each item in the same order, right after the index. Names and types are stored as given
// (nothing is lower-cased or deduced). Returns false, leaves out empty and says why in *error
// (one line of English) when the index would not fit in the first 262,144 bytes, a name holds a
// zero byte, or the data would reach past the 2 GiB that 32-bit offsets can address.
bool BuildArchive(const std::vector<ArchiveItem>& items, std::string& out, std::string* error = nullptr);

// BuildArchive into a new file next to path, renamed over path when complete. Only a regular
// file is replaced, and a read-only one only with replaceReadOnly; the new archive keeps the
// mode (and, where allowed, the owner) of the one it replaces. A link, a folder, a FIFO or a
// device at path is never replaced. On any failure returns false with *error set (one line of
// English, with the system's reason), and neither a temporary file nor a partly written archive
// is left behind (an archive already at path stays as it was). The file is written without a
// name until it is complete, so that an interrupted write leaves nothing either.
bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveItem>& items,
                      std::string* error = nullptr, bool replaceReadOnly = false);

// Writes an archive file one entry at a time, so that only the data being written is held,
// whatever the archive's size. The names (and types) of all entries are given first, which
// lays out the index; then each entry's data is written in that order (Write any number of times,
// then EndEntry); Finish writes the index and gives the file a temporary name next to path,
// where it can be read (TempPath) before Commit renames it over path. The file stays without a
// name until Finish, and the writer removes it on Discard or destruction unless committed, so an
// interrupted run leaves nothing. What may be replaced at path, and the mode the archive takes,
// are as for WriteArchiveFile. Every failure returns false with *error set (one line of English).
class ArchiveFileWriter {
 public:
  ArchiveFileWriter() = default;
  ~ArchiveFileWriter();
  ArchiveFileWriter(const ArchiveFileWriter&) = delete;
  ArchiveFileWriter& operator=(const ArchiveFileWriter&) = delete;

  bool Open(const std::string& path, const std::vector<ArchiveItem>& entries, bool replaceReadOnly,
            std::string* error);
  bool Write(const char* data, std::size_t size, std::string* error);
  bool EndEntry(std::string* error);
  bool Finish(std::string* error);
  const std::string& TempPath() const { return temp_; }
  bool Commit(std::string* error);
  void Discard();

 private:
  std::string path_;
  std::string temp_;
  int fd_ = -1;
  bool unnamed_ = false;
  unsigned mode_ = 0;
  bool exists_ = false;
  unsigned uid_ = 0, gid_ = 0;
  std::vector<ArchiveItem> entries_;  // names and types; data unused
  std::vector<std::int64_t> sizes_;
  std::size_t current_ = 0;
  std::int64_t written_ = 0;  // bytes of the file written so far
  std::int64_t indexSize_ = 0;
};

}  // namespace trv
