// ArchiveIndex: the bounded walk over the index of a resource archive, shared by RESDATFILE and
// trv-pack. The file format is described in RESDATFILE.h.
//
// The archive is outside input, so the walk trusts nothing in it: it reads only the bytes it was
// given, keeps every entry it could read whole (in file order, names exactly as stored), stops at
// the first entry that does not lie whole within those bytes, and lists what it had to skip or
// cut as IndexProblem records. Nothing here throws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace trv {

// The count and all index entries must lie within this many bytes from the start of the file.
inline constexpr std::int32_t kArchiveIndexLimit = 262144;
// Bytes of one index entry besides its name: reserved, the name's zero byte, offset, size, type.
inline constexpr std::int32_t kIndexEntryOverhead = 17;

// A stored name (Windows-1250) as it may be shown on a terminal or in a message: UTF-8, with
// every control character (C0, DEL and C1) written as \t, \n, \r or \xHH of its stored byte,
// so that no name can begin a new line, split a tab-separated field or send an escape sequence.
// Backslashes stay as they are: they separate folders.
std::string DisplayName(std::string_view name);

// The entry types an index stores (the lowest byte of its type field is what counts).
inline constexpr std::uint8_t kTypeText = 1;
inline constexpr std::uint8_t kTypeJpeg = 2;
inline constexpr std::uint8_t kTypeWave = 3;
inline constexpr std::uint8_t kTypeBitmap = 4;
// Stored: the type is the name's (TypeByExtension); returned by it: no type that is loaded.
inline constexpr std::uint8_t kTypeByExtension = 255;

// Type by the name's extension: the part after the last backslash, from its last dot, compared
// without regard to letter case: .txt kTypeText, .jpg and .jpeg kTypeJpeg, .wav kTypeWave, .bmp
// kTypeBitmap, anything else kTypeByExtension.
std::uint8_t TypeByExtension(std::string_view name);

// One index entry as stored in the file. Its name lies in the bytes of the RawIndex it came from.
struct RawIndexEntry {
  std::int32_t reserved = 0;
  std::uint32_t nameAt = 0;      // position of the name in RawIndex::bytes
  std::uint32_t nameLength = 0;  // without its zero byte
  std::int32_t offset = 0;
  std::int32_t size = 0;
  std::uint8_t type = 0;  // lowest byte of the stored type field
  bool cut = false;       // some of the data lies outside the file (it reads as the bytes that exist)
};

enum class IndexFault {
  kShortFile,      // fewer than 4 bytes: no count at all
  kNegativeCount,  // the count is below zero: the index is empty
  kPastEnd,        // the index runs past the end of the file; the entries before are kept
  kPastLimit,      // the index runs past the first 262,144 bytes; the entries before are kept
  kEmptyName,      // an entry with an empty name
  kNegativeSize,   // a size below zero: the entry reads as empty
  kDataOutside,    // an entry's data lies partly or wholly outside the file
  kDataInIndex,    // an entry's data overlaps the index itself (likely a count too large)
  kDuplicateName,  // two entries whose names are equal once lower-cased (found by RESDATFILE)
};

struct IndexProblem {
  IndexFault fault;
  int entry;            // position in file order of the entry concerned; -1 for the whole index
  std::string message;  // one line of English (UTF-8) that says what was found and what was done
};

// The walked index. It owns the bytes it was read from; the entries' names point into them.
struct RawIndex {
  std::int32_t count = 0;              // as stored; 0 when the file is shorter than 4 bytes
  std::vector<char> bytes;             // the first bytes of the file, as held
  std::vector<RawIndexEntry> entries;  // file order; only the entries held whole
  std::vector<IndexProblem> problems;

  // The entry's name as stored (Windows-1250); valid while this RawIndex lives unchanged.
  std::string_view Name(const RawIndexEntry& e) const { return {bytes.data() + e.nameAt, e.nameLength}; }
};

// Walks the index in a copy of bytes[0, held), the first bytes of a file of fileSize bytes (at
// most kArchiveIndexLimit of them are used). A fileSize below zero means unknown: then no entry is
// marked cut.
RawIndex ParseIndex(const char* bytes, std::size_t held, std::int64_t fileSize);

// Opens path for binary reading without waiting on it. Returns null when it cannot be opened or
// is not a regular file (a folder, a FIFO, a device, a socket: none of them is waited on);
// otherwise the caller owns the handle (std::fclose) and *fileSize holds the file's length.
std::FILE* OpenArchiveFile(const std::string& path, std::int64_t* fileSize);

// Reads the index of an open archive file with one read of its first 262,144 bytes.
RawIndex ReadIndexFrom(std::FILE* file, std::int64_t fileSize);

// Reads the data of the entry at offset with size bytes into out (resized): the bytes that exist
// in the file, none for a size of zero or less or an offset outside the file. Never allocates more
// than the file can give. Returns out.size().
std::size_t ReadEntryData(std::FILE* file, std::int64_t fileSize, std::int32_t offset, std::int32_t size,
                          std::vector<char>& out);
std::size_t ReadEntryData(std::FILE* file, std::int64_t fileSize, std::int32_t offset, std::int32_t size,
                          std::string& out);

}  // namespace trv
