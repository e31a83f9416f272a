// Writing resource archives (the format is described in RESDATFILE.h): used by trv-pack and by
// tests that build fixture archives in memory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveItem {
  std::string name;  // Windows-1250, backslash-separated ("fot\kot.jpg")
  std::string data;
  std::uint8_t type = 255;     // 1 text, 2 JPEG, 3 WAVE, 4 BMP, 255 by extension
  std::int32_t reserved = 0;
};

// Type by the name's extension, as trv-pack stores it: .txt 1, .jpg/.jpeg 2, .wav 3, .bmp 4,
// anything else 255 (case-insensitive).
std::uint8_t TypeByExtension(const std::string& name);

// The bytes of an archive holding items: the count, the index in the given order, then the data
// of each item in the same order, right after the index. Returns false (and says why in *error)
// when the index would not fit in the first 262,144 bytes.
bool BuildArchive(const std::vector<ArchiveItem>& items, std::string& out, std::string* error = nullptr);

// BuildArchive into a temporary file next to path, renamed over path when complete.
bool WriteArchiveFile(const std::string& path, const std::vector<ArchiveItem>& items, std::string* error = nullptr);
