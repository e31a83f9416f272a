// trv-pack: makes and inspects the module's resource archives (format in src/archive/RESDATFILE.h).
//
//   trv-pack create [--force] ARCHIVE DIR
//                                  every regular file under DIR becomes an entry named by its
//                                  path relative to DIR, folders separated by backslashes; what is
//                                  not a regular file is skipped and reported. Only a regular file
//                                  at ARCHIVE is replaced, a read-only one only with --force, and
//                                  the new archive keeps its mode.
//   trv-pack list ARCHIVE          one line per entry in file order: name, size, offset, type
//   trv-pack extract ARCHIVE DIR   every entry written back as a file under DIR, never through a
//                                  link and never outside DIR
//   trv-pack check ARCHIVE         what a reader of the archive would have to skip or cut, and
//                                  every entry that would not load as its type
//
// Exit status: 0 success, 1 a bad archive or a failed operation (a source skipped included),
// 2 bad usage. Names are taken in UTF-8 and stored in Windows-1250; they are shown in UTF-8 with
// control characters escaped (DisplayName). Messages go to standard error.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "archive/memistream.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/Sound.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0;
constexpr int kBad = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: trv-pack create [--force] ARCHIVE DIR\n"
    "                                      pack every file under DIR into ARCHIVE (--force replaces\n"
    "                                      a read-only ARCHIVE)\n"
    "       trv-pack list ARCHIVE          name, size, offset and type of each entry, in file order\n"
    "       trv-pack extract ARCHIVE DIR   write every entry back as a file under DIR\n"
    "       trv-pack check ARCHIVE         report what a reader would have to skip or cut\n"
    "exit status: 0 success, 1 bad archive or failed operation, 2 bad usage\n";

void Message(const std::string& text) { std::fprintf(stderr, "trv-pack: %s\n", text.c_str()); }

int ReportProblems(const std::vector<trv::IndexProblem>& problems) {
  for (const trv::IndexProblem& p : problems) Message(p.message);
  return problems.empty() ? kOk : kBad;
}

// The entry name for a file at rel (relative to the packed folder), in UTF-8; empty with *why set
// when the path cannot become a name.
std::string EntryNameUtf8(const fs::path& rel, std::string* why) {
  std::string name;
  for (const fs::path& part : rel) {
    const std::string s = part.string();
    if (s.find('\\') != std::string::npos) {
      *why = "it holds a backslash, which separates folders inside the archive";
      return {};
    }
    if (!name.empty()) name += '\\';
    name += s;
  }
  return name;
}

int Create(const std::string& archive, const std::string& dir, bool force) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Message("create: " + dir + " is not a folder");
    return kBad;
  }
  std::vector<trv::ArchiveItem> items;
  bool failed = false;
  bool skipped = false;
  fs::recursive_directory_iterator it(dir, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    std::error_code fileEc;
    const fs::file_status status = it->status(fileEc);  // follows a link
    if (status.type() == fs::file_type::directory && !it->is_symlink(fileEc)) continue;
    if (status.type() != fs::file_type::regular) {
      std::string what = "not a regular file";
      if (fileEc == std::errc::no_such_file_or_directory)
        what = "a dangling link";
      else if (fileEc == std::errc::too_many_symbolic_link_levels)
        what = "a loop of links";
      else if (fileEc)
        what = "cannot be examined (" + fileEc.message() + ")";
      else if (status.type() == fs::file_type::directory)
        what = "a link to a folder";
      else if (status.type() == fs::file_type::fifo)
        what = "a FIFO";
      else if (status.type() == fs::file_type::socket)
        what = "a socket";
      else if (status.type() == fs::file_type::block || status.type() == fs::file_type::character)
        what = "a device";
      else if (status.type() == fs::file_type::not_found)
        what = "a dangling link";
      Message("create: skipping " + path.string() + ": " + what);
      skipped = true;
      continue;
    }
    if (fs::equivalent(path, archive, fileEc)) continue;  // an old archive inside the packed folder
    std::string why;
    const std::string utf8 = EntryNameUtf8(path.lexically_relative(dir), &why);
    bool representable = false;
    const std::string name = utf8.empty() ? std::string() : trv::Utf8ToCp1250(utf8, &representable);
    if (utf8.empty() || !representable) {
      if (why.empty()) why = "it has a character that Windows-1250 cannot hold";
      Message("create: cannot name " + path.string() + ": " + why);
      failed = true;
      continue;
    }
    trv::ArchiveItem item{name, {}, trv::TypeByExtension(name), 0};
    if (!trv::ReadFile(path.string(), item.data)) {
      Message("create: cannot read " + path.string() + ": " + std::strerror(errno));
      failed = true;
      continue;
    }
    items.push_back(std::move(item));
  }
  if (ec) {
    Message("create: cannot list " + dir + ": " + ec.message());
    return kBad;
  }
  if (failed) {
    Message("create: no archive written");
    return kBad;
  }
  std::sort(items.begin(), items.end(),
            [](const trv::ArchiveItem& a, const trv::ArchiveItem& b) { return a.name < b.name; });
  std::map<std::string, const trv::ArchiveItem*> folded;
  for (const trv::ArchiveItem& item : items) {
    auto [at, fresh] = folded.emplace(trv::Cp1250Lower(item.name), &item);
    if (!fresh) {
      Message("create: \"" + trv::DisplayName(at->second->name) + "\" and \"" + trv::DisplayName(item.name) +
              "\" differ only in letter case, and archive lookups ignore case");
      failed = true;
    }
  }
  std::string error;
  if (failed || !trv::WriteArchiveFile(archive, items, &error, force)) {
    if (!error.empty()) Message("create: " + error);
    Message("create: no archive written");
    return kBad;
  }
  if (skipped) {
    Message("create: " + archive + " written without the skipped sources");
    return kBad;
  }
  return kOk;
}

// Opens an archive and walks its index as stored; null (after a message) when it cannot be opened.
std::FILE* OpenRaw(const std::string& archive, const char* command, trv::RawIndex& index,
                   std::int64_t& size) {
  std::FILE* file = trv::OpenArchiveFile(archive, &size);
  if (file == nullptr) {
    Message(std::string(command) + ": cannot open " + archive);
    return nullptr;
  }
  index = trv::ReadIndexFrom(file, size);
  return file;
}

int List(const std::string& archive) {
  trv::RawIndex index;
  std::int64_t size = 0;
  std::FILE* file = OpenRaw(archive, "list", index, size);
  if (file == nullptr) return kBad;
  std::fclose(file);
  for (const trv::RawIndexEntry& e : index.entries)
    std::printf("%s\t%d\t%d\t%u\n", trv::DisplayName(index.Name(e)).c_str(), e.size, e.offset,
                unsigned{e.type});
  return ReportProblems(index.problems);
}

// The file path under dir for an entry name; empty with *why set when the name would leave dir.
fs::path SafeRelativePath(const std::string& name, std::string* why) {
  if (name.empty()) {
    *why = "the name is empty";
    return {};
  }
  fs::path rel;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = name.find('\\', start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty()) {
      *why = start == 0 ? "it starts with a backslash (an absolute path)" : "it has an empty folder name";
      return {};
    }
    if (part == "." || part == "..") {
      *why = "it has a \"" + part + "\" component";
      return {};
    }
    if (part.find('/') != std::string::npos) {
      *why = "it holds a slash";
      return {};
    }
    const std::string utf8 = trv::Cp1250ToUtf8(part);
    if (utf8.size() > NAME_MAX) {
      *why = "a part of it is " + std::to_string(utf8.size()) + " bytes long, more than the " +
             std::to_string(NAME_MAX) + " a file name may have";
      return {};
    }
    rel /= utf8;
    if (rel.native().size() >= PATH_MAX) {
      *why = "it is longer than the " + std::to_string(PATH_MAX - 1) + " bytes a path may have";
      return {};
    }
    if (end == std::string::npos) return rel;
    start = end + 1;
  }
}

// Writes entries below one folder, opening every folder and file relative to it and following
// no link on the way, so that nothing planted in the folder can send a write outside it.
class SafeWriter {
 public:
  explicit SafeWriter(int root) : root_(root) {}

  // Writes data as the file rel (relative to the root). A file is written under a temporary
  // name and renamed into place, so that a failed write leaves nothing and a link or a second
  // name (hard link) at rel is replaced rather than written through. False with *why set.
  bool Write(const fs::path& rel, const std::vector<char>& data, std::string* why) {
    std::vector<std::string> parts;
    for (const fs::path& p : rel) parts.push_back(p.string());
    int folder = ::dup(root_);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
      const int next = OpenFolder(folder, parts[i], why);
      ::close(folder);
      if (next < 0) {
        *why = "folder \"" + trv::DisplayName(trv::Utf8ToCp1250(parts[i])) + "\": " + *why;
        return false;
      }
      folder = next;
    }
    const bool ok = WriteFile(folder, parts.back(), data, why);
    ::close(folder);
    return ok;
  }

 private:
  static int OpenFolder(int parent, const std::string& name, std::string* why) {
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
      *why = std::strerror(errno);
      return -1;
    }
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
      if (errno == ELOOP || errno == ENOTDIR)
        *why = std::string(errno == ELOOP ? "a symbolic link" : "something that is not a folder") +
               " stands in its place; it is not followed";
      else
        *why = std::strerror(errno);
    }
    return fd;
  }

  static bool WriteFile(int folder, const std::string& name, const std::vector<char>& data,
                        std::string* why) {
    struct stat st {};
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
      *why = std::string(S_ISLNK(st.st_mode) ? "a symbolic link" : "something that is not a regular file") +
             " stands in its place; it is left as it is";
      return false;
    }
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 1000; ++attempt) {
      temp = ".trv-pack-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
      fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      *why = std::string("cannot create a file: ") + std::strerror(errno);
      return false;
    }
    std::size_t done = 0;
    int failure = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        failure = n < 0 ? errno : ENOSPC;
        break;
      }
      done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && ::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) failure = errno;
    if (failure != 0) {
      ::unlinkat(folder, temp.c_str(), 0);
      *why = std::strerror(failure);
      return false;
    }
    return true;
  }

  int root_;
};

int Extract(const std::string& archive, const std::string& dir) {
  trv::RawIndex index;
  std::int64_t size = 0;
  std::FILE* file = OpenRaw(archive, "extract", index, size);
  if (file == nullptr) return kBad;
  std::vector<fs::path> paths;
  bool refused = false;
  auto refuse = [&](std::size_t i, const std::string& why) {
    Message("extract: refusing entry " + std::to_string(i) + " \"" +
            trv::DisplayName(index.Name(index.entries[i])) + "\": " + why);
    refused = true;
  };
  // Equal names (as lookups see them) and a name used both as a file and as a folder are refused
  // here, before anything is written: the module serves the first of two equal names.
  std::map<std::string, std::size_t> files;
  std::map<std::string, std::size_t> folders;
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    std::string why;
    const std::string name(index.Name(index.entries[i]));
    paths.push_back(SafeRelativePath(name, &why));
    if (paths.back().empty()) {
      refuse(i, why);
      continue;
    }
    const std::string key = trv::Cp1250Lower(name);
    if (auto [at, fresh] = files.emplace(key, i); !fresh) {
      refuse(i, "it repeats the name of entry " + std::to_string(at->second) + " (letter case aside)");
      continue;
    }
    for (std::size_t slash = key.find('\\'); slash != std::string::npos; slash = key.find('\\', slash + 1))
      folders.emplace(key.substr(0, slash), i);
  }
  for (const auto& [key, i] : files) {
    if (auto at = folders.find(key); at != folders.end())
      refuse(i, "entry " + std::to_string(at->second) + " uses the same name as a folder");
  }
  if (refused) {
    std::fclose(file);
    Message("extract: nothing written");
    return kBad;
  }
  int result = ReportProblems(index.problems);
  std::error_code ec;
  fs::create_directories(dir, ec);
  const int root = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    Message("extract: cannot open the folder " + dir + ": " + std::strerror(errno));
    std::fclose(file);
    return kBad;
  }
  SafeWriter writer(root);
  std::vector<char> data;
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    const trv::RawIndexEntry& e = index.entries[i];
    trv::ReadEntryData(file, size, e.offset, e.size, data);
    std::string why;
    if (!writer.Write(paths[i], data, &why)) {
      Message("extract: cannot write entry " + std::to_string(i) + " \"" + trv::DisplayName(index.Name(e)) +
              "\" under " + dir + ": " + why);
      result = kBad;
    }
  }
  ::close(root);
  std::fclose(file);
  return result;
}

int Check(const std::string& archive) {
  RESDATFILE reader(archive);
  if (reader.status != 0) {
    Message("check: cannot open " + archive);
    return kBad;
  }
  std::vector<std::string> damage;
  for (std::size_t i = 0; i < reader.Entries().size(); ++i) {
    const std::string why = reader.Inspect(static_cast<int>(i));
    if (!why.empty())
      damage.push_back("\"" + trv::DisplayName(reader.Entries()[i].name) + "\" is damaged: " + why);
  }
  std::printf("entries: %zu, problems: %zu\n", reader.Entries().size(),
              reader.Problems().size() + damage.size());
  const int result = ReportProblems(reader.Problems());
  for (const std::string& d : damage) Message(d);
  return damage.empty() ? result : kBad;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(kUsageText, stdout);
    return kOk;
  }
  // A file size limit then fails a write with a message instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (args.size() == 3 && args[0] == "create") return Create(args[1], args[2], false);
  if (args.size() == 4 && args[0] == "create" && args[1] == "--force") return Create(args[2], args[3], true);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  if (args.size() == 2 && args[0] == "check") return Check(args[1]);
  std::fputs(kUsageText, stderr);
  return kUsage;
}
