// Files for tests: TempDir, a fresh folder under $TMPDIR (or /tmp) for one test, removed with
// everything in it when the object goes; WriteFile and ReadWholeFile, whole files as bytes;
// ReadMeter, the bytes this process reads from files.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "trv-test") {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes bytes as the whole file at path, making its folders; throws when it cannot.
inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// The whole file at path; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Bytes this process reads from files between its construction and Bytes(), by the "rchar"
// of /proc/self/io (which counts every read() and its kin). The kernel adds a read to rchar
// after making the text it returns, so reading /proc/self/io does not count itself in the
// value it shows; the meter leaves out its own first read too.
class ReadMeter {
 public:
  ReadMeter() {
    const std::string io = Io();
    start_ = Rchar(io) + static_cast<long long>(io.size());
  }
  long long Bytes() const { return Rchar(Io()) - start_; }

 private:
  static std::string Io() { return ReadWholeFile("/proc/self/io"); }
  static long long Rchar(const std::string& io) {
    const std::size_t at = io.find("rchar:");
    return at == std::string::npos ? -1 : std::stoll(io.substr(at + 6));
  }
  long long start_ = 0;
};

}  // namespace test_support
