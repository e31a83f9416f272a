// trv-pack: makes and inspects the module's resource archives (format in src/archive/RESDATFILE.h).
//
//   trv-pack create ARCHIVE DIR    every file under DIR becomes an entry named by its path
//                                  relative to DIR, folders separated by backslashes
//   trv-pack list ARCHIVE          one line per entry in file order: name, size, offset, type
//   trv-pack extract ARCHIVE DIR   every entry written back as a file under DIR
//   trv-pack check ARCHIVE         what a reader of the archive would have to skip or cut
//
// Exit status: 0 success, 1 a bad archive or a failed operation, 2 bad usage. Names are shown and
// taken in UTF-8 and stored in Windows-1250. Messages go to standard error.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0;
constexpr int kBad = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: trv-pack create ARCHIVE DIR    pack every file under DIR into ARCHIVE\n"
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

int Create(const std::string& archive, const std::string& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    Message("create: " + dir + " is not a folder");
    return kBad;
  }
  std::vector<trv::ArchiveItem> items;
  bool failed = false;
  fs::recursive_directory_iterator it(dir, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& path = it->path();
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc)) {
      if (!it->is_directory(fileEc)) Message("create: skipping " + path.string() + ": not a regular file");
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
      Message("create: cannot read " + path.string());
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
      Message("create: \"" + trv::Cp1250ToUtf8(at->second->name) + "\" and \"" +
              trv::Cp1250ToUtf8(item.name) +
              "\" differ only in letter case, and archive lookups ignore case");
      failed = true;
    }
  }
  std::string error;
  if (failed || !trv::WriteArchiveFile(archive, items, &error)) {
    if (!error.empty()) Message("create: " + error);
    Message("create: no archive written");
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
    std::printf("%s\t%d\t%d\t%u\n", trv::Cp1250ToUtf8(index.Name(e)).c_str(), e.size, e.offset,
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
    rel /= trv::Cp1250ToUtf8(part);
    if (end == std::string::npos) return rel;
    start = end + 1;
  }
}

int Extract(const std::string& archive, const std::string& dir) {
  trv::RawIndex index;
  std::int64_t size = 0;
  std::FILE* file = OpenRaw(archive, "extract", index, size);
  if (file == nullptr) return kBad;
  std::vector<fs::path> paths;
  bool refused = false;
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    std::string why;
    const std::string name(index.Name(index.entries[i]));
    paths.push_back(SafeRelativePath(name, &why));
    if (paths.back().empty()) {
      Message("extract: refusing entry " + std::to_string(i) + " \"" + trv::Cp1250ToUtf8(name) +
              "\": " + why);
      refused = true;
    }
  }
  if (refused) {
    std::fclose(file);
    Message("extract: nothing written");
    return kBad;
  }
  int result = ReportProblems(index.problems);
  std::vector<char> data;
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    const trv::RawIndexEntry& e = index.entries[i];
    const fs::path target = fs::path(dir) / paths[i];
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    trv::ReadEntryData(file, size, e.offset, e.size, data);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    out.close();
    if (!out) {
      Message("extract: cannot write " + target.string() + (ec ? ": " + ec.message() : std::string()));
      result = kBad;
    }
  }
  std::fclose(file);
  return result;
}

int Check(const std::string& archive) {
  RESDATFILE reader(archive);
  if (reader.status != 0) {
    Message("check: cannot open " + archive);
    return kBad;
  }
  std::printf("entries: %zu, problems: %zu\n", reader.Entries().size(), reader.Problems().size());
  return ReportProblems(reader.Problems());
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(kUsageText, stdout);
    return kOk;
  }
  if (args.size() == 3 && args[0] == "create") return Create(args[1], args[2]);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  if (args.size() == 2 && args[0] == "check") return Check(args[1]);
  std::fputs(kUsageText, stderr);
  return kUsage;
}
