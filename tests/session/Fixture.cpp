/*
 * Builds a small material archive in memory, with its texts, one-colour pictures and a silent
 * sound, and puts it beside the test program. Installation runs under a file lock and rewrites the
 * archive only when its bytes differ, so test programs running at once can share one file.
 */
#include "Fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

#include "common/TestFiles.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"

namespace session_test {

std::string MakeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
  // Three bytes per pixel; the cast comes first so that the whole product is computed in size_t
  // and not in int.
  std::string rgb(static_cast<std::size_t>(width) * height * 3, '\0');
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = static_cast<char>(r);
    rgb[i + 1] = static_cast<char>(g);
    rgb[i + 2] = static_cast<char>(b);
  }
  return trv::EncodeJpeg(reinterpret_cast<const unsigned char*>(rgb.data()), width, height, 90,
                         trv::JpegSubsampling::k420);
}

std::string SilentWave(int milliseconds) {
  const std::uint32_t rate = 8000;
  const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
  std::string w;
  // Writes the low byte first, as WAVE demands, whatever the byte order of the machine.
  auto u32 = [&w](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&w](std::uint16_t v) {
    w.push_back(static_cast<char>(v & 0xFF));
    w.push_back(static_cast<char>(v >> 8));
  };
  w += "RIFF";
  // The size of all that follows this field: 36 header bytes and two per sample. For 2000 ms that
  // is 16000 samples and 32036.
  u32(36 + samples * 2);
  w += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  w += "data";
  u32(samples * 2);
  w.append(samples * 2, '\0');
  return w;
}

std::vector<trv::ArchiveItem> FixtureArchive() {
  // The _cp suffix on the last literal applies to all the adjacent literals, so the whole text is
  // converted.
  const std::string levels =
      "POZIOM 1\n1 # kot xa xb xc\n2 # pies xa xb xc\n"
      "POZIOM 2\n3 # koń xd xe xf\n4 # mysz xd xe xf\n"
      "POZIOM 3\n5 # ryba xg xh xi\n6 # sowa xg xh xi\n"_cp;
  const std::string sets =
      "ZESTAWY\n1 # kot xa xb xc\n"
      "ZESTAWY\n7 duży czarny # abcde_fgh xa xb xc\n8 # ul xa xb xc\n"_cp;
  std::vector<trv::ArchiveItem> items = {{"trv_ZirwantelosPoziomy.txt", levels, 1},
                                         {"trv_ZirwantelosZestawy.txt", sets, 1}};
  // Goes from 40 to 190 in steps of 30, which gives each of the six pictures its own colour.
  int shade = 40;
  for (const char* name : {"kot", "pies", "koń", "mysz", "ryba", "sowa"}) {
    items.push_back({"fot\\"_cp + trv::Utf8ToCp1250(name) + ".jpg", MakeJpeg(320, 240, 200, shade, 60), 2});
    shade += 30;
  }
  // Stored only under the name with underscores for spaces.
  items.push_back({"fot\\duży_czarny_abcde_fgh.jpg"_cp, MakeJpeg(320, 240, 30, 30, 200), 2});
  // The only upright picture, 240 by 320; the others are 320 by 240.
  items.push_back({"fot\\ul.jpg", MakeJpeg(240, 320, 30, 200, 200), 2});
  items.push_back({"Proszę wybrać właściwą nazwę.wav"_cp, SilentWave(2000), 3});
  return items;
}

void InstallFixtureArchive() {
  std::string bytes;
  if (!trv::BuildArchive(FixtureArchive(), bytes)) throw std::runtime_error("fixture archive");
  const std::string dir = trv::ExecutableDir();
  const std::string path = dir + "/trv_Zirwantelos.dat";
  // The lock sits on a file of its own, so it does not depend on the archive existing. If it
  // cannot be opened, the work goes on without a lock.
  const int lock = ::open((dir + "/fixture.lock").c_str(), O_CREAT | O_RDWR, 0644);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  // Compared only once the lock is held; otherwise another program's half-written archive could be
  // read as different.
  if (test_support::ReadWholeFile(path) != bytes) {
    std::string error;
    if (!trv::WriteArchiveFile(path, FixtureArchive(), &error)) throw std::runtime_error(error);
  }
  if (lock >= 0) {
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }
}

}  // namespace session_test
