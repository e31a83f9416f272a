// Helpers for tests that make archives, pictures and sounds in memory: a temporary folder that
// removes itself, little-endian fields and hand-made index entries for damaged archives, and
// small WAVE, JPEG and BMP images.
#pragma once

#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "common/TestFiles.h"
#include "common/TestPictures.h"

namespace archive_test {

class TempDir : public test_support::TempDir {
 public:
  TempDir() : test_support::TempDir("trv-archive") {}
};

using test_support::ReadWholeFile;
using test_support::SolidJpeg;
using test_support::WriteFile;

inline std::string Le32(std::int64_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  std::string out;
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
  return out;
}

// One index entry exactly as the file stores it.
inline std::string IndexEntry(const std::string& name, std::int64_t offset, std::int64_t size,
                              std::uint32_t type = 255, std::int32_t reserved = 0) {
  return Le32(reserved) + name + std::string(1, '\0') + Le32(offset) + Le32(size) + Le32(type);
}

// A WAVE image of 16-bit mono silence at 8,000 samples a second.
inline std::string MakeWave(int milliseconds) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(milliseconds) * 16;
  std::string w = "RIFF" + Le32(36 + dataBytes) + "WAVE";
  w += "fmt " + Le32(16);
  w += std::string("\x01\x00\x01\x00", 4);  // PCM, one channel
  w += Le32(8000) + Le32(16000);
  w += std::string("\x02\x00\x10\x00", 4);  // block align 2, 16 bits
  w += "data" + Le32(dataBytes) + std::string(dataBytes, '\0');
  return w;
}

// A WAVE image of 16-bit mono samples that all hold value, at rate samples a second.
inline std::string MakeConstantWave(int rate, int samples, std::int16_t value) {
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
  std::string w = "RIFF" + Le32(36 + dataBytes) + "WAVE";
  w += "fmt " + Le32(16);
  w += std::string("\x01\x00\x01\x00", 4);
  w += Le32(rate) + Le32(rate * 2);
  w += std::string("\x02\x00\x10\x00", 4);
  w += "data" + Le32(dataBytes);
  for (int i = 0; i < samples; ++i)
    w += {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
  return w;
}

// A BMP of width x height with the left half in one colour and the right half in another.
inline std::string MakeBmp(int width, int height, QRgb left, QRgb right) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, x < width / 2 ? left : right);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "BMP")) throw std::runtime_error("saving a BMP failed");
  return bytes.toStdString();
}

}  // namespace archive_test
