/*
 * Turns the first bytes of an archive file into a RawIndex, and reads entry data by offset and
 * size, clipped to the file's length. ParseIndex and ReadIndexFrom differ in where the bytes come
 * from; both fill index.bytes first and then run Walk, which collects entries until one does not
 * fit and then has CheckEntry test those it kept. Faults become records in index.problems, so a
 * damaged archive still yields the entries before the damage. OpenArchiveFile supplies the handle
 * and length that the reading functions take, and these move the handle's position.
 */
#include "archive/ArchiveIndex.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/Cp1250.h"
#include "platform/Files.h"

namespace trv {

namespace {

// Assembles a little-endian value from unsigned bytes, so neither the host's byte order nor the
// alignment of p matters. The caller must have checked that four bytes are there. Bytes 10 01 00
// 00 (hex) give 272.
std::int32_t ReadInt32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                                   static_cast<std::uint32_t>(b[2]) << 16 |
                                   static_cast<std::uint32_t>(b[3]) << 24);
}

std::string Quoted(std::string_view name) { return "„" + DisplayName(name) + "”"; }

std::string EntryLabel(int position, std::string_view name) {
  return "wpis " + std::to_string(position) + " " + Quoted(name);
}

void Report(RawIndex& index, IndexFault fault, int entry, std::string message) {
  index.problems.push_back(IndexProblem{fault, entry, std::move(message)});
}

// position is both the first entry not read and the number of entries kept. The limit is blamed
// only when the held bytes reach it and the file goes on or its length is unknown; a file of
// exactly 262144 bytes gives kPastEnd.
void ReportStop(RawIndex& index, std::int32_t position, std::size_t held, std::int64_t fileSize) {
  const bool pastLimit = held >= static_cast<std::size_t>(kArchiveIndexLimit) &&
                         (fileSize < 0 || fileSize > static_cast<std::int64_t>(held));
  std::string message = "indeks zapowiada " + std::to_string(index.count) +
                        " wpisów, ale w całości mieści się ich tylko " + std::to_string(position) + " w ";
  message += pastLimit ? "jego pierwszych 262 144 bajtach" : "pliku (" + std::to_string(held) + " bajtów)";
  message += "; wpis " + std::to_string(position) + " i dalsze zostają pominięte";
  Report(index, pastLimit ? IndexFault::kPastLimit : IndexFault::kPastEnd, position, std::move(message));
}

// Marks and reports but never removes an entry, so positions stay those of the file. indexEnd is
// the end of the last entry kept, not of the index the count promises.
void CheckEntry(RawIndex& index, int position, std::int64_t fileSize, std::size_t indexEnd) {
  RawIndexEntry& e = index.entries[position];
  const std::string_view name = index.Name(e);
  if (name.empty())
    Report(index, IndexFault::kEmptyName, position, EntryLabel(position, name) + " ma pustą nazwę");
  if (e.size < 0) {
    Report(index, IndexFault::kNegativeSize, position,
           EntryLabel(position, name) + " ma ujemny rozmiar (" + std::to_string(e.size) +
               "); czyta się jako pusty");
    return;
  }
  if (e.size == 0) return;
  // The sum is made in 64 bits because offset and size can each be near the 32-bit maximum.
  const std::int64_t begin = e.offset;
  const std::int64_t end = begin + e.size;
  if (fileSize >= 0 && (begin < 0 || end > fileSize)) {
    e.cut = true;
    // Follows the same rule as ExistingLength, so the message agrees with what a read returns: in
    // a file of 1000 bytes, offset 900 with size 200 leaves 100, and offset 1000 leaves 0.
    const std::int64_t exist = begin < 0 || begin >= fileSize ? 0 : fileSize - begin;
    Report(index, IndexFault::kDataOutside, position,
           EntryLabel(position, name) + ": jego " + std::to_string(e.size) + " bajtów od położenia " +
               std::to_string(e.offset) + " leży " + (exist == 0 ? "w całości" : "częściowo") +
               " poza plikiem o rozmiarze " + std::to_string(fileSize) + " bajtów; czyta się jako " +
               std::to_string(exist) + " bajtów, które istnieją");
  }
  if (begin < static_cast<std::int64_t>(indexEnd) && end > 0 && begin >= 0) {
    Report(index, IndexFault::kDataInIndex, position,
           EntryLabel(position, name) + ": jego dane od położenia " + std::to_string(e.offset) +
               " nachodzą na indeks, który kończy się na bajcie " + std::to_string(indexEnd));
  }
}

}  // namespace

std::string DisplayName(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(name.size());
  // Start of the run not yet converted. For "a", tab, "b", flush(1) converts "a" and moves plain
  // to 2, past the tab; the escape is appended, and the last line of the function converts "b".
  std::size_t plain = 0;
  auto flush = [&](std::size_t upTo) {
    out += trv::Cp1250ToUtf8(name.substr(plain, upTo - plain));
    plain = upTo + 1;
  };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto b = static_cast<unsigned char>(name[i]);
    // The bytes that Windows-1250 leaves undefined stand for the C1 control of the same value.
    const bool control =
        b < 0x20 || b == 0x7F || b == 0x81 || b == 0x83 || b == 0x88 || b == 0x90 || b == 0x98;
    if (!control) continue;
    flush(i);
    if (b == '\t')
      out += "\\t";
    else if (b == '\n')
      out += "\\n";
    else if (b == '\r')
      out += "\\r";
    else
      out += std::string("\\x") + kHex[b >> 4] + kHex[b & 0xF];
  }
  out += trv::Cp1250ToUtf8(name.substr(std::min(plain, name.size())));
  return out;
}

std::uint8_t TypeByExtension(std::string_view name) {
  const std::size_t slash = name.rfind('\\');
  const std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const std::size_t dot = name.rfind('.');
  // A dot before the last backslash belongs to a folder: in "a.b\kot" the dot is at 1 and start is
  // 4, so the name has no extension.
  if (dot == std::string_view::npos || dot < start) return kTypeByExtension;
  const std::string_view ext = name.substr(dot);
  auto is = [&](std::string_view lower) {
    if (ext.size() != lower.size()) return false;
    for (std::size_t i = 0; i < ext.size(); ++i)
      if (trv::Cp1250Lower(static_cast<unsigned char>(ext[i])) != static_cast<unsigned char>(lower[i]))
        return false;
    return true;
  };
  if (is(".txt")) return kTypeText;
  if (is(".jpg") || is(".jpeg")) return kTypeJpeg;
  if (is(".wav")) return kTypeWave;
  if (is(".bmp")) return kTypeBitmap;
  return kTypeByExtension;
}

namespace {

// Walks index.bytes, which hold the first bytes of the file.
void Walk(RawIndex& index, std::int64_t fileSize) {
  const char* bytes = index.bytes.data();
  const std::size_t held = index.bytes.size();
  if (held < 4) {
    Report(index, IndexFault::kShortFile, -1,
           "plik ma " + std::to_string(held) + " bajtów, mniej niż 4 bajty liczby wpisów; indeks jest pusty");
    return;
  }
  index.count = ReadInt32(bytes);
  if (index.count < 0) {
    Report(index, IndexFault::kNegativeCount, -1,
           "liczba wpisów jest ujemna (" + std::to_string(index.count) + "); indeks jest pusty");
    return;
  }
  // Start of the next entry. It never passes held, because an entry is accepted only when all its
  // fields fit; the unsigned held - pos therefore cannot wrap.
  std::size_t pos = 4;
  // The stored count is not enough to size the allocation: with 38 bytes held, at most (38 - 4) /
  // 17 = 2 entries can fit, whatever the count says.
  index.entries.reserve(std::min<std::size_t>(index.count, (held - 4) / kIndexEntryOverhead));
  std::int32_t i = 0;
  for (; i < index.count; ++i) {
    // reserved (4), the name with its zero byte (at least 1), offset, size and type (12)
    if (held - pos < 4 + 1 + 12) break;
    const char* name = bytes + pos + 4;
    const std::size_t room = held - pos - 4;
    // The last 12 bytes are left out of the search, so a zero byte that is found has offset, size
    // and type whole behind it. The check above leaves room at 13 or more, so at least one byte is
    // searched.
    const void* zero = std::memchr(name, 0, room - 12);
    if (zero == nullptr) break;
    const std::size_t length = static_cast<const char*>(zero) - name;
    const char* fields = name + length + 1;
    RawIndexEntry e;
    e.reserved = ReadInt32(bytes + pos);
    e.nameAt = static_cast<std::uint32_t>(pos + 4);
    e.nameLength = static_cast<std::uint32_t>(length);
    e.offset = ReadInt32(fields);
    e.size = ReadInt32(fields + 4);
    e.type = static_cast<std::uint8_t>(ReadInt32(fields + 8) & 0xFF);
    index.entries.push_back(e);
    pos += length + kIndexEntryOverhead;
  }
  if (i < index.count) ReportStop(index, i, held, fileSize);
  // Runs after the loop because the overlap test needs the final pos, the end of the whole index.
  for (std::size_t k = 0; k < index.entries.size(); ++k)
    CheckEntry(index, static_cast<int>(k), fileSize, pos);
}

}  // namespace

RawIndex ParseIndex(const char* bytes, std::size_t held, std::int64_t fileSize) {
  RawIndex index;
  index.bytes.assign(bytes, bytes + std::min<std::size_t>(held, kArchiveIndexLimit));
  Walk(index, fileSize);
  return index;
}

std::FILE* OpenArchiveFile(const std::string& path, std::int64_t* fileSize) {
  const int fd = trv::OpenRegularFile(path, O_RDONLY);
  if (fd < 0) return nullptr;
  struct stat st {};
  // The length comes from the descriptor, not the path, so it belongs to the file that was opened.
  // Once fdopen succeeds, the stream owns fd.
  std::FILE* file = fstat(fd, &st) == 0 ? fdopen(fd, "rb") : nullptr;
  if (file == nullptr) {
    ::close(fd);
    return nullptr;
  }
  // Unbuffered, so that every read of an entry goes to the file and nothing is kept in between.
  std::setvbuf(file, nullptr, _IONBF, 0);
  if (fileSize != nullptr) *fileSize = static_cast<std::int64_t>(st.st_size);
  return file;
}

RawIndex ReadIndexFrom(std::FILE* file, std::int64_t fileSize) {
  RawIndex index;
  std::size_t want = kArchiveIndexLimit;
  if (fileSize >= 0 && fileSize < kArchiveIndexLimit) want = static_cast<std::size_t>(fileSize);
  index.bytes.resize(want);
  std::size_t held = 0;
  if (want > 0 && std::fseek(file, 0, SEEK_SET) == 0) held = std::fread(index.bytes.data(), 1, want, file);
  // Cut to what was really read, so that Walk never takes the zeros from the first resize for file
  // content. A failed seek leaves nothing, which Walk reports as kShortFile.
  index.bytes.resize(held);
  Walk(index, fileSize);
  return index;
}

namespace {

// An unknown (negative) fileSize also gives 0, since offset >= fileSize then holds.
std::size_t ExistingLength(std::int64_t fileSize, std::int32_t offset, std::int32_t size) {
  if (size <= 0 || offset < 0 || offset >= fileSize) return 0;
  const std::int64_t available = fileSize - offset;
  return static_cast<std::size_t>(size < available ? size : available);
}

std::size_t ReadAt(std::FILE* file, std::int32_t offset, char* out, std::size_t n) {
  if (n == 0 || std::fseek(file, offset, SEEK_SET) != 0) return 0;
  return std::fread(out, 1, n, file);
}

template <typename Bytes>
std::size_t ReadInto(std::FILE* file, std::int64_t fileSize, std::int32_t offset, std::int32_t size,
                     Bytes& out) {
  // A null file gives length 0, and ReadAt returns on that before it touches the handle. The
  // second resize drops the tail when the read comes up short.
  out.resize(file == nullptr ? 0 : ExistingLength(fileSize, offset, size));
  out.resize(ReadAt(file, offset, out.data(), out.size()));
  return out.size();
}

}  // namespace

std::size_t ReadEntryData(std::FILE* file, std::int64_t fileSize, std::int32_t offset, std::int32_t size,
                          std::vector<char>& out) {
  return ReadInto(file, fileSize, offset, size, out);
}

std::size_t ReadEntryData(std::FILE* file, std::int64_t fileSize, std::int32_t offset, std::int32_t size,
                          std::string& out) {
  return ReadInto(file, fileSize, offset, size, out);
}

}  // namespace trv
