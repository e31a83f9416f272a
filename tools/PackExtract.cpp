/*
 * Turns an archive entry's name into a relative path and writes the entry's bytes under a root
 * folder held as an open descriptor. SafeRelativePath either refuses the name with a reason or
 * gives the path that SafeWriter::Write walks, one folder descriptor at a time, before WriteFile
 * gets the last part. Links below the root are not followed, and data takes its final name only
 * after all its bytes are written.
 */
#include "tools/PackExtract.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "archive/ArchiveIndex.h"
#include "platform/Cp1250.h"
#include "platform/SystemError.h"

namespace fs = std::filesystem;

namespace trv::pack {

namespace {

int OpenFolder(int parent, const std::string& name, std::string* why) {
  // EEXIST also comes back for a file or a link of this name; the openat below tells those from a
  // real folder.
  if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
    *why = trv::SystemErrorText(errno);
    return -1;
  }
  const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENOTDIR)
      *why = std::string(errno == ELOOP ? "dowiązanie symboliczne" : "coś, co nie jest folderem") +
             " stoi na jego miejscu; trv-pack tam nie wchodzi";
    else
      *why = trv::SystemErrorText(errno);
  }
  return fd;
}

bool WriteFile(int folder, const std::string& name, const std::vector<char>& data, std::string* why) {
  struct stat st {};
  // The rename below would replace a link without a word, so anything but a regular file stops
  // here; a missing name passes.
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
    *why = std::string(S_ISLNK(st.st_mode) ? "dowiązanie symboliczne" : "coś, co nie jest zwykłym plikiem") +
           " stoi na jego miejscu; zostaje nietknięte";
    return false;
  }
  std::string temp;
  int fd = -1;
  // O_EXCL never reuses a leftover temporary file: a taken name moves on to the next number, any
  // other error ends the search.
  for (int attempt = 0; fd < 0 && attempt < 1000; ++attempt) {
    temp = ".trv-pack-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    *why = "nie można utworzyć pliku: " + trv::SystemErrorText(errno);
    return false;
  }
  std::size_t done = 0;
  int failure = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, so ENOSPC stands for it and the loop cannot spin.
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // close can report a late write error, so it comes before the rename.
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && ::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) failure = errno;
  if (failure != 0) {
    ::unlinkat(folder, temp.c_str(), 0);
    *why = trv::SystemErrorText(failure);
    return false;
  }
  return true;
}

}  // namespace

fs::path SafeRelativePath(const std::string& name, std::string* why) {
  if (name.empty()) {
    *why = "nazwa jest pusta";
    return {};
  }
  fs::path rel;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = name.find('\\', start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty()) {
      *why = start == 0 ? "zaczyna się od ukośnika \\ (ścieżka bezwzględna)" : "ma pustą nazwę folderu";
      return {};
    }
    if (part == "." || part == "..") {
      *why = "ma człon „" + part + "”";
      return {};
    }
    if (part.find('/') != std::string::npos) {
      *why = "zawiera ukośnik /";
      return {};
    }
    const std::string utf8 = trv::Cp1250ToUtf8(part);
    // Measured after conversion, since letters grow: 200 times "ł" is 400 bytes in UTF-8.
    if (utf8.size() > NAME_MAX) {
      *why = "jej część ma " + std::to_string(utf8.size()) + " bajtów, a nazwa pliku może mieć najwyżej " +
             std::to_string(NAME_MAX);
      return {};
    }
    rel /= utf8;
    // PATH_MAX counts the closing null, hence >=.
    if (rel.native().size() >= PATH_MAX) {
      *why = "ma więcej niż " + std::to_string(PATH_MAX - 1) + " bajtów, a tyle najwyżej może mieć ścieżka";
      return {};
    }
    // "a\b" ends here as a/b, while "a\" is refused above for its empty last part.
    if (end == std::string::npos) return rel;
    start = end + 1;
  }
}

bool SafeWriter::Write(const fs::path& rel, const std::vector<char>& data, std::string* why) {
  std::vector<std::string> parts;
  for (const fs::path& p : rel) parts.push_back(p.string());
  int folder = ::dup(root_);
  // Each parent is closed once its child is open, so one descriptor is held between steps.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const int next = OpenFolder(folder, parts[i], why);
    ::close(folder);
    if (next < 0) {
      *why = "folder „" + trv::DisplayName(trv::Utf8ToCp1250(parts[i])) + "”: " + *why;
      return false;
    }
    folder = next;
  }
  const bool ok = WriteFile(folder, parts.back(), data, why);
  ::close(folder);
  return ok;
}

}  // namespace trv::pack
