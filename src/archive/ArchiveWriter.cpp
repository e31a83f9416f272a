/*
 * Lays out archives either as one string in memory (BuildArchive) or straight into a file
 * (ArchiveFileWriter, which WriteArchiveFile drives from start to end). Both ways share IndexSize,
 * which fixes the index length from the names alone, and AppendIndex, which derives the offsets
 * from the data sizes. The file writer uses this to write the data first, behind a gap, and fill
 * in the index once the sizes are known. Its calls go Open, then Write and EndEntry for each entry
 * in order, then Finish, then Commit; Discard drops whatever is under way.
 */
#include "archive/ArchiveWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/Cp1250.h"
#include "platform/SystemError.h"

namespace trv {

namespace {

// Lowest byte first, the order ReadInt32 in the index reader expects: 260 becomes 04 01 00 00.
void AppendInt32(std::string& out, std::int32_t v) {
  const auto u = static_cast<std::uint32_t>(v);
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((u >> shift) & 0xFF);
}

// Returns false so that a caller can report and leave in one statement; a null error just drops
// the text.
bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

// One write may take only part of the bytes, so the loop goes on from where it stopped. A call
// interrupted by a signal is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

namespace {

// The bytes the index of items takes, with the count; false (*error set) when a name holds a
// zero byte or the index would not fit in the first 262,144 bytes.
bool IndexSize(const std::vector<ArchiveItem>& items, std::uint64_t& size, std::string* error) {
  // The count takes 4 bytes and each entry its name plus 17, so a single "a.txt" gives 4 + 5 + 17
  // = 26.
  size = 4;
  for (const ArchiveItem& item : items) {
    // A reader ends the name at its first zero byte and would take the rest of the name for the
    // offset, size and type.
    if (item.name.find('\0') != std::string::npos)
      return Fail(error, "nazwa „" + trv::Cp1250ToUtf8(item.name.substr(0, item.name.find('\0'))) +
                             "...” zawiera bajt zerowy");
    size += item.name.size() + kIndexEntryOverhead;
  }
  if (size > static_cast<std::uint64_t>(kArchiveIndexLimit))
    return Fail(error, "indeks " + std::to_string(items.size()) + " wpisów potrzebuje " +
                           std::to_string(size) +
                           " bajtów, a musi się zmieścić w pierwszych 262 144 bajtach");
  return true;
}

// Count, offsets and sizes are stored as signed 32-bit numbers, so 2147483647 is the highest value
// for both the count and the total length.
bool FitsInArchive(std::size_t count, std::uint64_t total) {
  return count <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) &&
         total <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
}

// The count and the index of items whose data (of the given sizes) follows the index in order.
void AppendIndex(std::string& out, const std::vector<ArchiveItem>& items,
                 const std::vector<std::int64_t>& sizes, std::uint64_t indexSize) {
  AppendInt32(out, static_cast<std::int32_t>(items.size()));
  // The first data starts right after the index and each next one where the last ended: with an
  // index of 60 bytes and sizes 10 and 5, the offsets are 60 and 70. An empty item shares its
  // offset with the item after it.
  std::uint64_t offset = indexSize;
  for (std::size_t i = 0; i < items.size(); ++i) {
    AppendInt32(out, items[i].reserved);
    out += items[i].name;
    out += '\0';
    AppendInt32(out, static_cast<std::int32_t>(offset));
    AppendInt32(out, static_cast<std::int32_t>(sizes[i]));
    // The one-byte type fills a four-byte field, its upper bytes zero.
    AppendInt32(out, items[i].type);
    offset += static_cast<std::uint64_t>(sizes[i]);
  }
}

}  // namespace

bool BuildArchive(const std::vector<ArchiveItem>& items, std::string& out, std::string* error) {
  out.clear();
  std::uint64_t indexSize = 0;
  if (!IndexSize(items, indexSize, error)) return false;
  std::uint64_t dataSize = 0;
  std::vector<std::int64_t> sizes;
  for (const ArchiveItem& item : items) {
    dataSize += item.data.size();
    sizes.push_back(static_cast<std::int64_t>(item.data.size()));
  }
  // Must pass before AppendIndex, whose casts to 32 bits would otherwise cut off large sizes and
  // offsets.
  if (!FitsInArchive(items.size(), indexSize + dataSize))
    return Fail(error, "dane " + std::to_string(items.size()) + " wpisów (" + std::to_string(dataSize) +
                           " bajtów) nie mieszczą się w archiwum, które ma najwyżej 2 GiB");
  out.reserve(static_cast<std::size_t>(indexSize + dataSize));
  AppendIndex(out, items, sizes, indexSize);
  for (const ArchiveItem& item : items) out += item.data;
  return true;
}

namespace {

// What may be replaced at path, and the mode (and owner) the new archive takes from it.
struct Target {
  bool exists = false;
  mode_t mode = 0;
  uid_t uid = 0;
  gid_t gid = 0;
};

bool CheckTarget(const std::string& path, bool replaceReadOnly, Target& target, std::string* error) {
  struct stat st {};
  // lstat looks at the path itself, so a symbolic link shows up as a link and not as the file it
  // leads to.
  if (::lstat(path.c_str(), &st) != 0) {
    // Only "no such file" means that the path is free; after another error nothing is known about
    // what is there.
    if (errno != ENOENT)
      return Fail(error, "nie można sprawdzić " + path + ": " + trv::SystemErrorText(errno));
    // The process mask can be read only by setting it, so the next statement puts it back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // The usual mode of a new file: a mask of 022 gives 0644.
    target.mode = 0666 & ~mask;
    return true;
  }
  if (S_ISLNK(st.st_mode))
    return Fail(error,
                path + " to dowiązanie symboliczne; nie zostaje zastąpione (podaj plik, na który wskazuje)");
  if (!S_ISREG(st.st_mode)) return Fail(error, path + " nie jest zwykłym plikiem; nie zostaje zastąpiony");
  // Rename asks for write permission on the folder, not the file, so the system would not stop
  // this. Read-only means no write bit for owner, group or others.
  if ((st.st_mode & 0222) == 0 && !replaceReadOnly)
    return Fail(error, path + " jest tylko do odczytu; nie zostaje zastąpiony (--force go zastępuje)");
  target.exists = true;
  target.mode = st.st_mode & 07777;
  target.uid = st.st_uid;
  target.gid = st.st_gid;
  return true;
}

// "a.dat" gives ".", "/a.dat" gives "/" and "x/a.dat" gives "x". The temporary file has to be in
// the target's folder because links and renames do not cross file systems.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file in folder that has no name yet, so that nothing is left behind if the process ends
// before it is complete; -1 where the file system cannot make one.
int OpenUnnamed(const std::string& folder, mode_t mode) {
  // O_EXCL is left out on purpose here: with it, O_TMPFILE makes a file that can never be given a
  // name.
  return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Gives the unnamed file fd a fresh name next to path; false (errno set) when none could be made.
bool NameUnnamed(int fd, const std::string& path, std::string& temp) {
  // The entry under /proc is a link to the open file; AT_SYMLINK_FOLLOW makes linkat name the file
  // behind it, not the link.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    temp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    // Only a name already taken is worth another number; other errors would come back, and errno
    // is left for the caller's message.
    if (errno != EEXIST) break;
  }
  temp.clear();
  return false;
}

}  // namespace

bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveItem>& items, std::string* error,
                      bool replaceReadOnly) {
  // An early return needs no cleaning up, since the writer's destructor discards the unfinished
  // file.
  ArchiveFileWriter writer;
  if (!writer.Open(path, items, replaceReadOnly, error)) return false;
  for (const ArchiveItem& item : items)
    if (!writer.Write(item.data.data(), item.data.size(), error) || !writer.EndEntry(error)) return false;
  return writer.Finish(error) && writer.Commit(error);
}

ArchiveFileWriter::~ArchiveFileWriter() { Discard(); }

bool ArchiveFileWriter::Open(const std::string& path, const std::vector<ArchiveItem>& entries,
                             bool replaceReadOnly, std::string* error) {
  Discard();
  Target target;
  if (!CheckTarget(path, replaceReadOnly, target, error)) return false;
  std::uint64_t indexSize = 0;
  if (!IndexSize(entries, indexSize, error)) return false;
  path_ = path;
  mode_ = target.mode;
  exists_ = target.exists;
  uid_ = target.uid;
  gid_ = target.gid;
  entries_.clear();
  // Names, types and reserved values are copied without the data, so the caller's items need not
  // be kept for Finish.
  for (const ArchiveItem& e : entries) entries_.push_back({e.name, {}, e.type, e.reserved});
  sizes_.assign(entries_.size(), 0);
  current_ = 0;
  indexSize_ = static_cast<std::int64_t>(indexSize);
  // Only the owner may open the file while it is being filled; Finish sets the final mode.
  fd_ = OpenUnnamed(FolderOf(path), 0600);
  unnamed_ = fd_ >= 0;
  // Fallback for file systems without unnamed files. mkostemp replaces the X's in temp_ with the
  // name it made; on failure temp_ is cleared so that Discard does not try to remove the bare
  // pattern.
  if (!unnamed_) {
    temp_ = path + ".XXXXXX";
    fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
    if (fd_ < 0) temp_.clear();
  }
  if (fd_ < 0)
    return Fail(error,
                "nie można utworzyć pliku tymczasowego obok " + path + ": " + trv::SystemErrorText(errno));
  // Leaves a gap of exactly the index's length at the start, which Finish fills.
  if (::lseek(fd_, indexSize_, SEEK_SET) < 0) {
    // Saved first, because the close and unlink in Discard may change errno.
    const int failure = errno;
    Discard();
    return Fail(error, "nie można zapisać " + path + ": " + trv::SystemErrorText(failure));
  }
  written_ = indexSize_;
  return true;
}

bool ArchiveFileWriter::Write(const char* data, std::size_t size, std::string* error) {
  if (fd_ < 0 || current_ >= entries_.size()) return Fail(error, "żaden wpis nie jest zapisywany");
  // Tested before the bytes go out, so every offset and size that Finish stores fits in 32 bits.
  if (!FitsInArchive(entries_.size(), static_cast<std::uint64_t>(written_) + size))
    return Fail(error, "dane " + std::to_string(entries_.size()) +
                           " wpisów nie mieszczą się w archiwum, które ma najwyżej 2 GiB");
  if (!WriteAll(fd_, std::string_view(data, size)))
    return Fail(error,
                "nie można zapisać " + path_ + ": " + trv::SystemErrorText(errno == 0 ? ENOSPC : errno));
  written_ += static_cast<std::int64_t>(size);
  sizes_[current_] += static_cast<std::int64_t>(size);
  return true;
}

// Moves on to the next entry; with no Write before it, the entry is stored with size 0.
bool ArchiveFileWriter::EndEntry(std::string* error) {
  if (fd_ < 0 || current_ >= entries_.size()) return Fail(error, "żaden wpis nie jest zapisywany");
  ++current_;
  return true;
}

bool ArchiveFileWriter::Finish(std::string* error) {
  if (fd_ < 0) return Fail(error, "żadne archiwum nie jest zapisywane");
  if (current_ != entries_.size())
    return Fail(error, "zapisano tylko " + std::to_string(current_) + " z " +
                           std::to_string(entries_.size()) + " wpisów");
  std::string index;
  // Built from the same names that Open measured, so it fills the gap exactly and does not reach
  // the first data byte.
  AppendIndex(index, entries_, sizes_, static_cast<std::uint64_t>(indexSize_));
  // The steps stop at the first failure, whose errno is kept below. fsync puts the contents on
  // disk before Commit's rename can make them replace the old archive.
  bool ok = ::lseek(fd_, 0, SEEK_SET) == 0 && WriteAll(fd_, index) && ::fchmod(fd_, mode_) == 0 &&
            ::fsync(fd_) == 0;
  int failure = ok ? 0 : errno;
  if (ok && exists_) (void)!::fchown(fd_, uid_, gid_);  // as far as we are allowed
  // Named last, so the new name shows up only on a complete file. A file from mkostemp already has
  // its name.
  if (ok && unnamed_ && !NameUnnamed(fd_, path_, temp_)) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    Discard();
    return Fail(error,
                "nie można zapisać " + path_ + ": " + trv::SystemErrorText(failure == 0 ? ENOSPC : failure));
  }
  return true;
}

bool ArchiveFileWriter::Commit(std::string* error) {
  if (fd_ < 0 || temp_.empty()) return Fail(error, "żadne archiwum nie jest gotowe");
  const bool closed = ::close(fd_) == 0;
  // Cleared whatever close returned, so that a later Discard does not close a descriptor number
  // that may by then belong to another file.
  fd_ = -1;
  // The rename swaps the file in one step: whoever opens the path gets either the old archive or
  // the whole new one.
  if (!closed || ::rename(temp_.c_str(), path_.c_str()) != 0) {
    const int failure = errno;
    ::unlink(temp_.c_str());
    // Kept for the message, as temp_ is cleared before the text is put together.
    const std::string temp = temp_;
    temp_.clear();
    return Fail(error,
                "nie można zmienić nazwy " + temp + " na " + path_ + ": " + trv::SystemErrorText(failure));
  }
  // The temporary name is gone after the rename; forgetting it leaves the destructor nothing to
  // remove.
  temp_.clear();
  return true;
}

// Can be called at any time and repeatedly, since both members are reset. For an unnamed file the
// close alone frees it; a named one must also be unlinked.
void ArchiveFileWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace trv
