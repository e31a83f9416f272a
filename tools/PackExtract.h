// Writing archive entries back as files (trv-pack extract) below one folder, so that nothing in
// an entry's name and nothing planted in the folder can send a write outside it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trv::pack {

// The file path under a folder for an entry name (Windows-1250, backslash-separated), in UTF-8;
// empty with *why set (one line of Polish) when the name is empty, absolute, holds an empty, "."
// or ".." part or a slash, or a part or the whole is longer than a file name or path may be.
std::filesystem::path SafeRelativePath(const std::string& name, std::string* why);

// Writes entries below one folder, opening every folder and file relative to it and following
// no link on the way. root is an open folder descriptor; it stays the caller's.
class SafeWriter {
 public:
  explicit SafeWriter(int root) : root_(root) {}

  // Writes data as the file rel (relative to the root), making the folders on the way. A file is
  // written under a temporary name and renamed into place, so that a failed write leaves nothing
  // and a link or a second name (hard link) at rel is replaced rather than written through; a
  // link, or anything that is no regular file, standing at rel or on the way is left alone.
  // False with *why set.
  bool Write(const std::filesystem::path& rel, const std::vector<char>& data, std::string* why);

 private:
  int root_;
};

}  // namespace trv::pack
