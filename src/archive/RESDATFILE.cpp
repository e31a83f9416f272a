/*
 * Opens a resource archive, finds entries by name and turns them into pictures, sounds or raw
 * bytes. The constructor calls ReadIndex, which lower-cases the names and fills entries_ and keys_
 * in one shared sorted order; Find's binary search depends on it. An index taken by the other
 * methods is thus a position in that order, not in the file. Entry data is read from the open
 * handle on demand; LoadBitmap and PlayEntry keep their results in cache_, while JPEG pictures are
 * decoded anew each time. The loading and playing methods check an entry's declared size before
 * reading it.
 */
#include "archive/RESDATFILE.h"

#include <sys/stat.h>

#include <QBuffer>
#include <QImageReader>
#include <algorithm>

#include "archive/memistream.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/JpegHeader.h"
#include "platform/Sound.h"

// When the file does not open, status keeps its initial value and entries_ stays empty, so Find
// returns -1. A damaged index still counts as opened; problems_ tells what was wrong with it.
RESDATFILE::RESDATFILE(const std::string& path) : path_(path) {
  file_ = trv::OpenArchiveFile(path_, &fileSize_);
  if (file_ == nullptr) return;
  status = 0;
  ReadIndex();
}

RESDATFILE::~RESDATFILE() {
  if (file_ != nullptr) std::fclose(file_);
}

// Compares the identity of the open file with that of whatever path_ leads to now. A file renamed
// over the path or a deleted one gives false; one rewritten in place keeps its inode and gives
// true.
bool RESDATFILE::StillAtPath() const {
  struct stat opened {
  }, named{};
  return file_ != nullptr && ::fstat(fileno(file_), &opened) == 0 && ::stat(path_.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

namespace {

// The sort moves these small records instead of names; position leads back to raw.entries.
struct Sortable {
  std::uint64_t key;
  std::uint32_t position;
};

// Stable least-significant-byte radix sort by key, skipping the bytes in which all keys agree.
void SortByKey(std::vector<Sortable>& items) {
  // One pass can count all eight bytes because reordering the items does not change how often a
  // value occurs. items must not be empty, since items[0] is read below; ReadIndex returns early
  // in that case.
  std::size_t counts[8][256] = {};
  for (const Sortable& s : items)
    for (int b = 0; b < 8; ++b) ++counts[b][(s.key >> (8 * b)) & 0xFF];
  std::vector<Sortable> other(items.size());
  for (int b = 0; b < 8; ++b) {
    const std::size_t* count = counts[b];
    // When the first key's byte accounts for all items, this pass would only copy them in the same
    // order.
    if (count[(items[0].key >> (8 * b)) & 0xFF] == items.size()) continue;
    std::size_t next[256];
    std::size_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      // First free slot for value v: with three keys holding 0x61 and two holding 0x62, they start
      // at slots 0 and 3.
      next[v] = sum;
      sum += count[v];
    }
    // Going front to back keeps items with equal bytes in their order, which preserves the work of
    // earlier passes and, for equal keys, the file order.
    for (const Sortable& s : items) other[next[(s.key >> (8 * b)) & 0xFF]++] = s;
    items.swap(other);
  }
}

}  // namespace

void RESDATFILE::ReadIndex() {
  trv::RawIndex raw = trv::ReadIndexFrom(file_, fileSize_);
  problems_ = std::move(raw.problems);
  const std::size_t n = raw.entries.size();
  if (n == 0) return;

  char* bytes = raw.bytes.data();
  // Lower-cases in place, byte for byte, so nameAt and nameLength stay valid and raw.Name gives
  // lower-case names from here on. This must come before the shared prefix and the keys are worked
  // out. The messages already in problems_ keep the names as stored.
  for (const trv::RawIndexEntry& e : raw.entries)
    for (char *c = bytes + e.nameAt, *end = c + e.nameLength; c != end; ++c)
      *c = static_cast<char>(trv::Cp1250Lower(static_cast<unsigned char>(*c)));

  const std::string_view first = raw.Name(raw.entries[0]);
  // Length of the prefix common to all names, shrinking as the loop goes: "fot\kot.jpg" and
  // "fot\koza.jpg" share "fot\ko", so 6. Skipping it lets the eight key bytes cover the part where
  // names differ.
  std::size_t shared = first.size();
  for (const trv::RawIndexEntry& e : raw.entries) {
    const std::string_view name = raw.Name(e);
    const std::size_t limit = std::min(shared, name.size());
    shared = static_cast<std::size_t>(
        std::mismatch(first.begin(), first.begin() + limit, name.begin()).first - first.begin());
  }
  keyOffset_ = shared;

  std::vector<Sortable> order(n);
  for (std::size_t i = 0; i < n; ++i)
    order[i] = Sortable{NameKey(raw.Name(raw.entries[i]), keyOffset_), static_cast<std::uint32_t>(i)};
  SortByKey(order);
  // Names with equal keys are ordered by the rest of the name; equal names keep their file order.
  for (std::size_t runStart = 0; runStart < n;) {
    std::size_t runEnd = runStart + 1;
    while (runEnd < n && order[runEnd].key == order[runStart].key) ++runEnd;
    if (runEnd - runStart > 1)
      std::stable_sort(order.begin() + runStart, order.begin() + runEnd,
                       [&](const Sortable& a, const Sortable& b) {
                         // string_view compares bytes as unsigned, the same order as the
                         // big-endian keys, so the whole list ends up sorted by name.
                         return raw.Name(raw.entries[a.position]) < raw.Name(raw.entries[b.position]);
                       });
    runStart = runEnd;
  }

  entries_.reserve(n);
  keys_.reserve(n);
  for (const Sortable& o : order) {
    const trv::RawIndexEntry& r = raw.entries[o.position];
    const std::string_view name = raw.Name(r);
    // Equal names are neighbours after the sort, so a look at the last entry added is enough. The
    // repeated entry is kept too and can still be reached by index; the problem records its
    // position in the file, not in entries_.
    if (!entries_.empty() && entries_.back().name == name) {
      problems_.push_back(
          trv::IndexProblem{trv::IndexFault::kDuplicateName, static_cast<int>(o.position),
                            "wpis " + std::to_string(o.position) + " „" + trv::DisplayName(name) +
                                "” powtarza nazwę wcześniejszego wpisu (bez względu na wielkość liter); "
                                "wyszukiwanie znajduje wcześniejszy"});
    }
    // The name is copied because raw, which owns the bytes, ends with this function. A stored type
    // of 255 is settled here from the extension and stays 255 when the extension is not a known
    // one.
    entries_.push_back(FILEENTRY{std::string(name), r.size, r.offset,
                                 r.type == 255 ? trv::TypeByExtension(name) : r.type, r.cut});
    keys_.push_back(o.key);
  }
}

// Eight bytes of the name from offset on, big-endian and padded with zeros: keys compare as the
// names do, because every name shares its first offset bytes and holds no zero byte.
std::uint64_t RESDATFILE::NameKey(std::string_view name, std::size_t offset) {
  // With offset 4, "fot\ab" gives 0x6162000000000000. The zero padding puts a shorter name before
  // a longer one that begins with it.
  std::uint64_t key = 0;
  for (std::size_t i = offset; i < offset + 8; ++i)
    key = key << 8 | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
  return key;
}

// Returns the index in entries_, or -1; letter case does not matter. Among equal names it finds
// the one that comes first in the file.
int RESDATFILE::Find(const std::string& name) const {
  if (entries_.empty()) return -1;
  // Lower-case into a buffer on the stack unless the name is long.
  char local[256];
  std::string heap;
  std::string_view wanted;
  if (name.size() <= sizeof local) {
    for (std::size_t i = 0; i < name.size(); ++i)
      local[i] = static_cast<char>(trv::Cp1250Lower(static_cast<unsigned char>(name[i])));
    wanted = std::string_view(local, name.size());
  } else {
    heap = trv::Cp1250Lower(name);
    wanted = heap;
  }
  // The key leaves out the shared prefix, so the prefix has to be compared here: with "fot\"
  // shared, "xyz\a" would get the same key as "fot\a".
  if (wanted.size() < keyOffset_ ||
      wanted.substr(0, keyOffset_) != std::string_view(entries_[0].name).substr(0, keyOffset_))
    return -1;

  // The first entry whose key is not below the wanted key (branch-free halving).
  const std::uint64_t key = NameKey(wanted, keyOffset_);
  const std::uint64_t* base = keys_.data();
  std::size_t length = keys_.size();
  // The answer stays within the length keys from base, or just behind them. For keys 10, 20, 30,
  // 40 and wanted 30, half is 2 and base[1] = 20 is below, so base moves to 30; then half is 1,
  // base[0] is not below, and lo becomes 2.
  while (length > 1) {
    const std::size_t half = length / 2;
    base = base[half - 1] < key ? base + half : base;
    length -= half;
  }
  // The one key left has not been ruled out yet, hence the last comparison. lo equals keys_.size()
  // when every key is below the wanted one.
  std::size_t lo = static_cast<std::size_t>(base - keys_.data()) + (*base < key ? 1 : 0);
  if (lo == keys_.size() || keys_[lo] != key) return -1;
  // Entries sharing the key are ordered by name, equal names in file order.
  std::size_t hi = lo + 1;
  // Several names can agree in all eight key bytes; the search then goes on by whole name within
  // the run [lo, hi).
  if (hi < keys_.size() && keys_[hi] == key) {
    hi = static_cast<std::size_t>(std::upper_bound(keys_.begin() + lo, keys_.end(), key) - keys_.begin());
    lo = static_cast<std::size_t>(std::lower_bound(entries_.begin() + lo, entries_.begin() + hi, wanted,
                                                   [](const FILEENTRY& e, std::string_view w) {
                                                     return std::string_view(e.name) < w;
                                                   }) -
                                  entries_.begin());
    // Every name in the run is below the wanted one, so entries_[lo] would belong to another key
    // or lie past the end.
    if (lo == hi) return -1;
  }
  // Equal keys prove only eight bytes after the prefix, so the whole name decides.
  return entries_[lo].name == wanted ? static_cast<int>(lo) : -1;
}

std::size_t RESDATFILE::ReadEntry(int index, std::vector<char>& out) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
    // Clearing keeps a reused buffer from showing the previous entry's bytes.
    out.clear();
    return 0;
  }
  const FILEENTRY& e = entries_[index];
  return trv::ReadEntryData(file_, fileSize_, e.offset, e.size, out);
}

// An index out of range and an entry without data both give an empty string.
std::string RESDATFILE::ReadEntry(int index) {
  std::string out;
  if (index >= 0 && static_cast<std::size_t>(index) < entries_.size()) {
    const FILEENTRY& e = entries_[index];
    trv::ReadEntryData(file_, fileSize_, e.offset, e.size, out);
  }
  return out;
}

namespace {

// The entry's declared size when it lies within limit, else -1.
std::int64_t SizeWithin(const std::vector<FILEENTRY>& entries, int index, std::int64_t limit) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return -1;
  const std::int32_t size = entries[index].size;
  // A negative size counts as 0, in line with how such entries are read. Callers test < 0 for "too
  // large or no such entry"; LoadBitmap tests <= 0 and so refuses empty entries as well.
  return size <= limit ? std::max<std::int32_t>(size, 0) : -1;
}

std::string MiB(std::int64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

// Decodes a BMP image unless its header claims more than kMaxBitmapPixels.
bool DecodeBitmap(const std::string& data, QImage& out, std::string* why) {
  // fromRawData does not copy, so data must outlive the buffer and the reader; here all of them
  // end with the call.
  QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "BMP");
  // The size comes from the header, so an oversized image is refused before its pixels are
  // decoded. The product below is made in long long because 65536 x 65536 does not fit in an int.
  const QSize size = reader.size();
  if (!size.isValid() ||
      static_cast<long long>(size.width()) * size.height() > RESDATFILE::kMaxBitmapPixels) {
    if (why != nullptr)
      *why = size.isValid() ? "bitmapa ma " + std::to_string(size.width()) + " x " +
                                  std::to_string(size.height()) + " pikseli, więcej niż dozwolone 4096 x 4096"
                            : "to nie jest obrazek BMP";
    return false;
  }
  // Decoding into a local leaves out untouched on failure.
  QImage decoded;
  if (!reader.read(&decoded)) {
    if (why != nullptr) *why = "obrazek BMP się nie dekoduje: " + reader.errorString().toStdString();
    return false;
  }
  out = std::move(decoded);
  return true;
}

}  // namespace

namespace {

// Why a JPEG does not decode, in Polish, from its header and the decoder's words (which follow).
std::string JpegFailure(const trv::JpegHeader& header, const std::string& what) {
  // The header is consulted first and the decoder's wording only after it. The last two cases
  // depend on the words "too large" and "scans" in that text; if the decoder's wording changes,
  // they fall back to the general message.
  std::string why = "obrazek JPEG się nie dekoduje: jest uszkodzony";
  if (!header.jpeg)
    why = "to nie jest obrazek JPEG";
  else if (header.components == 4)
    why = "obrazek JPEG w barwach drukarskich CMYK, których moduł nie pokazuje";
  else if (header.precision > 8)
    why =
        "obrazek JPEG o " + std::to_string(header.precision) + " bitach na barwę, których moduł nie pokazuje";
  else if (what.find("too large") != std::string::npos)
    why = "obrazek ma więcej pikseli, niż moduł pokazuje";
  else if (what.find("scans") != std::string::npos)
    why = "obrazek ma więcej przebiegów kodowania, niż moduł dekoduje";
  return why + " (" + what + ")";
}

}  // namespace

// Returns 1 whenever it returns; failure arrives as trv::JpegError, with picture already reset to
// null.
int RESDATFILE::LoadJpg(int index, QImage& picture, int fitSide, std::string* partial) {
  picture = QImage();
  if (partial != nullptr) partial->clear();
  const std::string data = ReadJpg(index);
  picture = trv::DecodeJpeg(data.data(), data.size(), fitSide, partial);
  return 1;
}

std::string RESDATFILE::ReadJpg(int index) {
  // SizeWithin also gives -1 for an index out of range, so the range is tested first; otherwise
  // the message would read entries_[index] outside the vector. Such an index goes on to ReadEntry
  // and yields no bytes.
  if (index >= 0 && static_cast<std::size_t>(index) < entries_.size() &&
      SizeWithin(entries_, index, kMaxPictureBytes) < 0)
    throw trv::JpegError("the picture of " + std::to_string(entries_[index].size) +
                         " bytes is larger than the " + MiB(kMaxPictureBytes) + " allowed");
  return ReadEntry(index);
}

bool RESDATFILE::LoadBitmap(int index, QImage& picture) {
  picture = QImage();
  if (SizeWithin(entries_, index, kMaxBitmapBytes) <= 0) return false;
  // An item cached by PlayEntry holds bytes but a null bitmap, so finding an item is not enough.
  if (const trv::EntryCache::Item* kept = cache_.Find(index); kept && !kept->bitmap.isNull()) {
    picture = kept->bitmap;
    return true;
  }
  if (!DecodeBitmap(ReadEntry(index), picture, nullptr)) return false;
  cache_.Put(index, {picture, {}});
  return true;
}

// Returns an empty string when it finds nothing wrong, otherwise a message in Polish. It bypasses
// cache_, so the data is read from the file on each call. Text entries are judged by size alone.
std::string RESDATFILE::Inspect(int index, QImage* picture, int fitSide) {
  if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return "nie ma takiego wpisu";
  const FILEENTRY& e = entries_[index];
  auto tooLarge = [&](std::int64_t limit) {
    return std::to_string(e.size) + " bajtów, więcej niż dozwolone " + MiB(limit);
  };
  switch (e.type) {
    case 1:
      return e.size > memistream::kMaxTextBytes ? tooLarge(memistream::kMaxTextBytes) : std::string();
    case 2: {
      if (SizeWithin(entries_, index, kMaxPictureBytes) < 0) return tooLarge(kMaxPictureBytes);
      const std::string data = ReadEntry(index);
      QImage decoded;
      std::string partial;
      try {
        decoded = trv::DecodeJpeg(data.data(), data.size(), fitSide, &partial);
      } catch (const trv::JpegError& error) {
        // The header is read only after decoding has failed, to explain the failure.
        return JpegFailure(trv::ReadJpegHeader(data.data(), data.size()), error.what());
      }
      // A partly decoded picture is handed over too, together with a message that is not empty.
      if (picture != nullptr) *picture = std::move(decoded);
      return partial.empty()
                 ? std::string()
                 : "obrazek dekoduje się tylko częściowo: plik jest ucięty albo uszkodzony (" + partial + ")";
    }
    case 3: {
      if (SizeWithin(entries_, index, trv::sound::kMaxWaveBytes) < 0)
        return tooLarge(trv::sound::kMaxWaveBytes);
      const std::string data = ReadEntry(index);
      std::string why;
      std::string partial;
      return trv::sound::CheckWave(data.data(), data.size(), &why, &partial) ? partial : why;
    }
    case 4: {
      if (SizeWithin(entries_, index, kMaxBitmapBytes) < 0) return tooLarge(kMaxBitmapBytes);
      QImage picture;
      std::string why;
      return DecodeBitmap(ReadEntry(index), picture, &why) ? std::string() : why;
    }
    default:
      return {};
  }
}

// From the archive: -1 when the name is not found, 0 when the entry does not load as a bitmap, 1
// on success. From a file: 1, or -1 for any failure. An unknown archive name leaves picture as it
// was.
int RESDATFILE::LoadPicture(const std::string& name, QImage& picture, bool fromFile) {
  if (!fromFile) {
    const int index = Find(name);
    if (index < 0) return -1;
    return LoadBitmap(index, picture) ? 1 : 0;
  }
  picture = QImage();
  std::string data;
  if (!trv::FileExists(name) || !trv::ReadFile(name, data, kMaxPictureBytes) || data.empty()) return -1;
  const std::uint8_t type = trv::TypeByExtension(name);
  if (type == 2) {
    try {
      picture = trv::DecodeJpeg(data.data(), data.size());
    } catch (const trv::JpegError&) {
      return -1;
    }
    return 1;
  }
  if (type == 4) return DecodeBitmap(data, picture, nullptr) ? 1 : -1;
  // Any other extension is left to Qt, which recognises the format from the content.
  QImage decoded;
  if (!decoded.loadFromData(reinterpret_cast<const uchar*>(data.data()), static_cast<int>(data.size())))
    return -1;
  picture = std::move(decoded);
  return 1;
}

int RESDATFILE::PlayEntry(int index, unsigned flags) {
  // Stops first, before soundBuffer_ is refilled or Put drops cached items, as either may hold the
  // bytes of the sound started last. An earlier sound therefore ends even when the new one is
  // refused.
  trv::sound::Stop();
  if (SizeWithin(entries_, index, trv::sound::kMaxWaveBytes) < 0) return 0;
  if (const trv::EntryCache::Item* kept = cache_.Find(index); kept && !kept->bytes.empty())
    return trv::sound::PlayMemory(kept->bytes.data(), kept->bytes.size(), flags | trv::sound::kMemory);
  ReadEntry(index, soundBuffer_);
  const int result =
      trv::sound::PlayMemory(soundBuffer_.data(), soundBuffer_.size(), flags | trv::sound::kMemory);
  // Only a sound that started is cached; after a result of 0 the next call reads the entry again.
  // The cache gets a copy, so soundBuffer_, which was handed to PlayMemory, stays unchanged.
  if (result != 0) cache_.Put(index, {QImage(), soundBuffer_});
  return result;
}

namespace {

// One list for the whole process, shared by all RESDATFILE objects and created on first use.
std::vector<std::string>& Requests() {
  static std::vector<std::string> requests;
  return requests;
}

}  // namespace

const std::vector<std::string>& RESDATFILE::PlayRequests() { return Requests(); }

void RESDATFILE::ClearPlayRequests() { Requests().clear(); }

int RESDATFILE::Play(const std::string& name, unsigned flags, bool fromFile) {
  std::vector<std::string>& requests = Requests();
  // The oldest request makes room, so the list stays within kPlayRequestsKept. The name is
  // recorded before anything is tried, so requests that fail are listed as well.
  if (requests.size() >= kPlayRequestsKept) requests.erase(requests.begin());
  requests.push_back(name);
  if (fromFile) {
    trv::sound::Stop();
    const int result = trv::sound::PlayFile(name, flags);
    // A file that does not play gives -1, the same as an unknown entry name; an entry that is
    // found but does not play gives PlayEntry's 0.
    return result != 0 ? result : -1;
  }
  const int index = Find(name);
  if (index < 0) return -1;
  return PlayEntry(index, flags);
}
