// RESDATFILE: one open resource archive (trv_Zirwantelos.dat), read-only.
//
// File format (all integers 32-bit little-endian signed):
//   0        count                     RESDATFILEHDR; zero or negative gives an empty index
//   4        count index entries, back to back, each:
//              p        4    reserved (skipped)
//              p+4      L+1  name, Windows-1250, zero-terminated ("std\clock_0_00.bmp")
//              p+5+L    4    offset of the data from the start of the file
//              p+9+L    4    size of the data
//              p+13+L   4    type; lowest byte kept: 1 text, 2 JPEG, 3 WAVE, 4 BMP,
//                            255 = decide by the name's extension
//   anywhere the data bytes of each entry, stored as they are
// The count and all index entries lie within the first 262,144 bytes of the file.
//
// The reader opens the file once and keeps it open for its whole life; the index is read once
// at construction, lower-cased with the Windows-1250 case mapping and sorted by unsigned bytes.
// Entry data is read from the file each time it is asked for, except that bitmaps decoded and
// sounds played are kept (up to kCacheBytes, the least recently used dropped first), so that a
// clock face or a feedback sound used again reads nothing: a damaged entry is never kept.
//
// The file is outside input: the reader never reads beyond the bytes it holds, keeps the index
// entries it could read whole, and lets an entry whose data runs past the end of the file read
// as the bytes that exist. Problems() lists what it had to skip or cut. With duplicate names
// (equal once lower-cased) Find gives the one that comes first in the file.
//
// Every use of an entry has a largest size, checked against the declared size before anything
// is read or allocated; a larger entry is refused as damaged (see the constants below).
//
// Sounds: the sound service plays its own copy of the samples, so nothing of the reader is read
// after PlayEntry returns. Starting a sound stops the one playing first. Use from one thread
// (the user-interface thread).
#pragma once

#include <QImage>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "archive/EntryCache.h"

struct RESDATFILEHDR {
  std::int32_t count;
};

struct FILEENTRY {
  std::string name;  // lower-cased
  std::int32_t size;
  std::int32_t offset;
  std::uint8_t type;
  bool cut = false;  // the data lies partly or wholly outside the file
};

class RESDATFILE {
 public:
  static constexpr std::int32_t kIndexLimit = trv::kArchiveIndexLimit;
  // The largest entry each use reads. A JPEG picture: 16 MiB (far above any photograph shown in
  // a square of a screen; the decoder's own caps on pixels and scans apply as well). A bitmap:
  // 16 MiB and 16 million pixels (4096 x 4096; the clock's tiles are a few thousand). A sound:
  // trv::sound::kMaxWaveBytes. A material text: memistream's kMaxTextBytes.
  static constexpr std::int32_t kMaxPictureBytes = 16 * 1024 * 1024;
  static constexpr std::int32_t kMaxBitmapBytes = 16 * 1024 * 1024;
  static constexpr long long kMaxBitmapPixels = 4096LL * 4096;
  // What the reader keeps of bitmaps and sounds: the clock's 80 tiles and the feedback sounds of
  // the sample archive take about 2 MiB.
  static constexpr std::size_t kCacheBytes = 8 * 1024 * 1024;

  // Opens the archive at path (a file-system path). Never fails outward: a file that cannot be
  // opened, or a folder, leaves status == -1 and an empty index.
  explicit RESDATFILE(const std::string& path);
  // Closes the file. A sound started from the reader plays on (the sound service has its own copy).
  ~RESDATFILE();
  RESDATFILE(const RESDATFILE&) = delete;
  RESDATFILE& operator=(const RESDATFILE&) = delete;

  // Index of the entry whose name equals name lower-cased, or -1.
  int Find(const std::string& name) const;

  // Decodes entry index as JPEG into picture (see trv::DecodeJpeg for fitSide and partial).
  // Returns 1; a decoding failure (an index outside the list and an entry over kMaxPictureBytes
  // included) propagates as trv::JpegError and leaves picture null. A picture that decodes only
  // in part is shown as far as it goes, with *partial telling so.
  int LoadJpg(int index, QImage& picture, int fitSide = 0, std::string* partial = nullptr);
  // The bytes of JPEG entry index, to be decoded elsewhere: an entry over kMaxPictureBytes throws
  // trv::JpegError as in LoadJpg, an index outside the list gives none.
  std::string ReadJpg(int index);
  // Decodes entry index as BMP into picture, or gives the picture decoded before; false (picture
  // null) when decoding failed or the entry is over kMaxBitmapBytes or kMaxBitmapPixels.
  bool LoadBitmap(int index, QImage& picture);
  // From a file (fromFile, name is a file-system path; .jpg and .jpeg decode as JPEG, .bmp as
  // BMP, anything else as Qt recognises it): 1 when the file exists and loaded, else -1. From
  // the archive: -1 when the name is not found, else 1 or 0 as LoadBitmap.
  int LoadPicture(const std::string& name, QImage& picture, bool fromFile);
  // Stops the current sound, reads the entry (unless it was played before and is still kept) and
  // plays it with flags plus the in-memory flag. The platform's result: nonzero on success, 0 on failure (an
  // entry over trv::sound::kMaxWaveBytes is not read and fails).
  int PlayEntry(int index, unsigned flags);
  // From a file (name is a file-system path; the current sound is stopped first): the
  // platform's result when nonzero, else -1. From the archive: -1 when the name is not found
  // (nothing is stopped), else PlayEntry's result.
  int Play(const std::string& name, unsigned flags, bool fromFile);
  // The names Play was asked for, by every reader of this program, in order (found or not), so
  // that what the patient hears can be checked without listening; the last kPlayRequestsKept.
  static const std::vector<std::string>& PlayRequests();
  static void ClearPlayRequests();
  static constexpr std::size_t kPlayRequestsKept = 256;

  // The entry's bytes (empty for a size of zero or less, or an index outside the list); an entry
  // that runs past the end of the file gives the bytes that exist.
  std::string ReadEntry(int index);
  // The same into out (resized); returns the number of bytes read.
  std::size_t ReadEntry(int index, std::vector<char>& out);

  // What keeps entry index from loading whole as its type (1 text, 2 JPEG, 3 WAVE, 4 BMP), in
  // one line of Polish with the decoder's own words in brackets where it has them; empty when it
  // loads whole or has no type that is loaded. A JPEG entry that decodes (if only in part) leaves
  // its picture in *picture when that is given, decoded for fitSide as LoadJpg decodes it, so
  // that a caller who shows it too decodes it once.
  std::string Inspect(int index, QImage* picture = nullptr, int fitSide = 0);

  // The index, sorted by name.
  const std::vector<FILEENTRY>& Entries() const { return entries_; }
  const std::string& Path() const { return path_; }
  // Whether Path() still names the file that was opened (the same file system and inode): false
  // once it was deleted, renamed or replaced, and for an archive that could not be opened. The
  // open file reads on all the same.
  bool StillAtPath() const;
  // What reading the index had to skip or cut, in the order found; empty for a sound archive
  // and for one that could not be opened (status tells that).
  const std::vector<trv::IndexProblem>& Problems() const { return problems_; }
  // What is kept of bitmaps and sounds.
  trv::EntryCache& Cache() { return cache_; }

  std::int32_t status = -1;  // 0 when the file was opened, -1 when opening failed

 private:
  void ReadIndex();
  static std::uint64_t NameKey(std::string_view name, std::size_t offset);

  std::string path_;
  std::vector<FILEENTRY> entries_;
  // Search keys of entries_ (same order): eight bytes of each name after the keyOffset_ bytes
  // that all names share.
  std::vector<std::uint64_t> keys_;
  std::size_t keyOffset_ = 0;
  std::FILE* file_ = nullptr;
  std::int64_t fileSize_ = 0;
  std::vector<char> soundBuffer_;  // reused for every sound, so that playing allocates no more
  std::vector<trv::IndexProblem> problems_;
  trv::EntryCache cache_{kCacheBytes};
};
