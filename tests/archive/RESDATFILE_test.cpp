/*
 * Checks the archive reader RESDATFILE on files made by the archive writer or put together byte by
 * byte. Opening a file yields an index of lower-cased names in sorted order; Find searches it in
 * any letter case and gives a position or -1, and ReadEntry takes that position and reads the data
 * from the file. Positions follow the sorted order, not the stored one, so the tests go through
 * Find or give each entry data that identifies it. Each test writes into its own temporary folder.
 */
#include "archive/RESDATFILE.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include "archive/ArchiveTestUtil.h"
#include "archive/ArchiveWriter.h"
#include "archive/memistream.h"
#include "platform/Cp1250.h"

namespace {

using archive_test::TempDir;

// A failed write is only recorded, since gtest's ASSERT macros cannot be used in a function that
// returns a value; the path comes back either way.
std::string MakeArchive(const TempDir& dir, const std::vector<trv::ArchiveItem>& items) {
  const std::string path = dir / "trv_Zirwantelos.dat";
  std::string error;
  EXPECT_TRUE(trv::WriteArchiveFile(path, items, &error)) << error;
  return path;
}

TEST(RESDATFILE, MissingArchiveOpensEmptyAndEveryLookupFails) {
  TempDir dir;
  for (const std::string& path : {dir / "nothing.dat", dir.path()}) {  // absent, and a folder
    RESDATFILE archive(path);
    EXPECT_EQ(archive.status, -1) << path;
    EXPECT_TRUE(archive.Entries().empty());
    EXPECT_TRUE(archive.Problems().empty());
    EXPECT_EQ(archive.Find("fot\\kot.jpg"), -1);
    EXPECT_EQ(archive.ReadEntry(0), "");
    QImage picture;
    EXPECT_EQ(archive.LoadPicture("std\\clock_0_00.bmp", picture, false), -1);
    EXPECT_EQ(archive.Play("dobrze.wav", 1, false), -1);
  }
}

// An archive path where no regular file stands is unopenable, and finding that out never waits:
// opening a FIFO without a writer for reading would block for ever.
TEST(RESDATFILE, AnythingButARegularFileIsUnopenableAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0666), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "socket.dat";
  // sun_path is a fixed-size array; the strict comparison leaves room for the closing zero copied
  // below.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  // Binding is what creates the socket's file on disk, so it must come before the reader is tried
  // on that path.
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  std::filesystem::create_symlink(dir / "fifo.dat", dir / "link-to-fifo.dat");
  for (const std::string& path :
       {dir / "fifo.dat", socketPath, std::string("/dev/zero"), dir / "link-to-fifo.dat"}) {
    SCOPED_TRACE(path);
    RESDATFILE archive(path);
    EXPECT_EQ(archive.status, -1);
    EXPECT_TRUE(archive.Entries().empty());
    memistream text(path, archive, true);
    // For a file that cannot be opened, memistream holds a single zero byte, hence size 1.
    EXPECT_EQ(text.size(), 1);
  }
  ::close(sock);
}

TEST(RESDATFILE, CountZeroGivesAnEmptyIndex) {
  TempDir dir;
  // The four-byte count alone is a complete archive, so status is 0 here, not the -1 of a file
  // that cannot be opened.
  archive_test::WriteFile(dir / "a.dat", archive_test::Le32(0));
  RESDATFILE archive(dir / "a.dat");
  EXPECT_EQ(archive.status, 0);
  EXPECT_TRUE(archive.Entries().empty());
  EXPECT_TRUE(archive.Problems().empty());
  EXPECT_EQ(archive.Find("a"), -1);
  EXPECT_EQ(archive.Find(""), -1);
}

TEST(RESDATFILE, SortsByUnsignedBytesAndFindsEveryNameInAnyCase) {
  TempDir dir;
  // Stored out of order; "ż" (0xBF) and "ą" (0xB9) sort after every ASCII letter only when the
  // bytes compare unsigned.
  const std::vector<std::string> stored = {"Z", "abcd", "żaba.txt"_cp, "abc", "a", "Ąb"_cp, "fot\\kot.jpg"};
  std::vector<trv::ArchiveItem> items;
  // The data repeats the name as stored, so a read shows whether the position found after sorting
  // still leads to the right bytes.
  for (const std::string& name : stored) items.push_back({name, "data of " + name});
  RESDATFILE archive(MakeArchive(dir, items));
  ASSERT_EQ(archive.status, 0);

  std::vector<std::string> names;
  for (const FILEENTRY& e : archive.Entries()) names.push_back(e.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"a", "abc", "abcd", "fot\\kot.jpg", "z", "ąb"_cp, "żaba.txt"_cp}));

  for (const std::string& name : stored) {
    for (const std::string& asked : {name, trv::Cp1250Lower(name), trv::Cp1250Upper(name)}) {
      const int i = archive.Find(asked);
      ASSERT_GE(i, 0) << trv::Cp1250ToUtf8(asked);
      EXPECT_EQ(archive.ReadEntry(i), "data of " + name);
    }
  }
  // Near misses on each side: "ab" is only a beginning of stored names, "abcde" runs past one,
  // "zz" falls between "z" and the Polish letters, and the last has the wrong slash.
  for (const char* absent : {"", "ab", "abcde", "b", "zz", "fot\\kot", "fot/kot.jpg"})
    EXPECT_EQ(archive.Find(absent), -1) << absent;
}

TEST(RESDATFILE, FindAgreesWithALinearSearchOverManySimilarNames) {
  // Names that share long beginnings, differ late, repeat in other letter cases, and are
  // prefixes of each other; with and without a beginning common to every name.
  for (const std::string common : {"", "fot\\obrazek_"}) {
    SCOPED_TRACE(common);
    // The fixed seed gives the same names on every run, so a failure can be repeated.
    std::mt19937 random(7);
    const std::string letters = "aAbB0_.\\" + "ąĄżŻ"_cp;
    auto makeName = [&] {
      static const char* const starts[] = {"", "std\\clock_", "fot\\", "fot\\kot_bury_"};
      std::string name = common + starts[random() % 4];
      // The tail has 0 to 11 letters. With 0 the name is just its beginning, which makes exact
      // repeats and, when common is empty, even an empty name possible.
      for (int n = static_cast<int>(random() % 12); n > 0; --n) name += letters[random() % letters.size()];
      return name;
    };
    std::vector<trv::ArchiveItem> items;
    std::map<std::string, std::string> firstData;  // lower-cased name -> data of its first entry
    for (int i = 0; i < 400; ++i) {
      items.push_back({makeName(), std::to_string(i)});
      // emplace leaves an existing key alone, so for names equal but for case the map keeps the
      // data stored first. Find has to choose that same entry, which means sorting must not lose
      // the stored order among equals.
      firstData.emplace(trv::Cp1250Lower(items.back().name), items.back().data);
    }
    TempDir dir;
    RESDATFILE archive(MakeArchive(dir, items));
    ASSERT_EQ(archive.Entries().size(), items.size());
    for (std::size_t i = 1; i < archive.Entries().size(); ++i)
      ASSERT_LE(archive.Entries()[i - 1].name, archive.Entries()[i].name);

    std::vector<std::string> asked;
    for (const trv::ArchiveItem& item : items) asked.push_back(trv::Cp1250Upper(item.name));
    // The generator runs on from where the items ended, so these names may be present or absent;
    // the map decides which answer is right.
    for (int i = 0; i < 400; ++i) asked.push_back(makeName());
    // With the second common this asks for "fot\ob", which ends inside the beginning shared by
    // every entry; with the first it asks for the empty name.
    asked.push_back(common.substr(0, common.size() / 2));
    for (const std::string& name : asked) {
      const auto expected = firstData.find(trv::Cp1250Lower(name));
      const int i = archive.Find(name);
      if (expected == firstData.end()) {
        EXPECT_EQ(i, -1) << trv::Cp1250ToUtf8(name);
      } else {
        ASSERT_GE(i, 0) << trv::Cp1250ToUtf8(name);
        EXPECT_EQ(archive.ReadEntry(i), expected->second) << trv::Cp1250ToUtf8(name);
      }
    }
  }
}

TEST(RESDATFILE, PolishCapitalsFindTheLowerCaseEntry) {
  TempDir dir;
  RESDATFILE archive(MakeArchive(dir, {{"proszę poprawić.wav"_cp, "w"}, {"ŚLIMAK.JPG"_cp, "j"}}));
  const int i = archive.Find("PROSZĘ POPRAWIĆ.WAV"_cp);
  ASSERT_GE(i, 0);
  EXPECT_EQ(archive.Entries()[i].name, "proszę poprawić.wav"_cp);
  EXPECT_EQ(archive.Entries()[i].type, 3);
  const int j = archive.Find("ślimak.jpg"_cp);
  ASSERT_GE(j, 0);
  EXPECT_EQ(archive.ReadEntry(j), "j");
}

TEST(RESDATFILE, TypeIsDecidedByExtensionOnlyWhenStoredAs255) {
  struct Case {
    std::string name;
    std::uint32_t storedType;
    std::uint8_t expected;
  };
  // Only what follows the last dot of the file name counts: the dot in "fot.jpg\plik" belongs to
  // the folder, and "kropka." has nothing after its dot. Of a stored type other than 255 the low
  // byte is kept, so 0x0304 gives 4 and 0xFFFFFF00 gives 0.
  const Case cases[] = {
      {"Obraz.JPEG", 255, 2},      {"dane.dat", 255, 255},         {"fot\\kot.jpg", 255, 2},
      {"Poziomy.TXT", 255, 1},     {"dobrze.Wav", 255, 3},         {"std\\clock_0_00.BMP", 255, 4},
      {"fot.jpg\\plik", 255, 255}, {"bez rozszerzenia", 255, 255}, {"kropka.", 255, 255},
      {"tekst.txt", 2, 2},         {"x.jpg", 0x0304, 4},           {"y.bmp", 0xFFFFFF00u, 0},
  };
  std::vector<trv::ArchiveItem> items;
  for (const Case& c : cases) items.push_back({c.name, "", static_cast<std::uint8_t>(c.storedType & 0xFF)});
  // ArchiveItem keeps one byte of type; patch the full 32-bit fields where the upper bytes matter.
  std::string bytes;
  ASSERT_TRUE(trv::BuildArchive(items, bytes));
  // Walks the index records, which start after the four-byte count. In each, the type follows 4
  // bytes, the name, 1 byte and 8 more, and the whole record takes the name's length plus 17. For
  // "Obraz.JPEG", 10 letters long, the type is at 4+4+10+1+8 = 27 and the next record at 31.
  std::size_t pos = 4;
  for (const Case& c : cases) {
    const std::string field = archive_test::Le32(c.storedType);
    bytes.replace(pos + 4 + c.name.size() + 1 + 8, 4, field);
    pos += c.name.size() + 17;
  }
  TempDir dir;
  archive_test::WriteFile(dir / "t.dat", bytes);
  RESDATFILE archive(dir / "t.dat");
  for (const Case& c : cases) {
    const int i = archive.Find(c.name);
    ASSERT_GE(i, 0) << c.name;
    EXPECT_EQ(archive.Entries()[i].type, c.expected) << c.name;
  }
}

TEST(RESDATFILE, DataMayLieBeyondTheIndexBoundAndIsReadAgainEachTime) {
  TempDir dir;
  const std::string far = "far away";
  std::string bytes = archive_test::Le32(1) + archive_test::IndexEntry("daleko.txt", 300000, far.size(), 1);
  // Zeros fill the gap, so the data lands exactly at the offset 300000 written in the index entry.
  bytes.resize(300000, '\0');
  bytes += far;
  archive_test::WriteFile(dir / "a.dat", bytes);
  RESDATFILE archive(dir / "a.dat");
  const int i = archive.Find("DALEKO.TXT");
  ASSERT_GE(i, 0);
  EXPECT_EQ(archive.ReadEntry(i), far);
  EXPECT_TRUE(archive.Problems().empty());

  // Nothing is cached: a change to the data in the file shows in the next read.
  {
    // "r+b" changes bytes in place; "wb" would empty the file and lose the index and the remaining
    // data.
    std::FILE* f = std::fopen((dir / "a.dat").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 300000, SEEK_SET);
    std::fwrite("FAR", 1, 3, f);
    // Closing flushes the three bytes to the file; before that the reader might still see the old
    // ones.
    std::fclose(f);
  }
  EXPECT_EQ(archive.ReadEntry(i), "FAR away");
}

TEST(RESDATFILE, TwoReadersOnOneFileReadIndependently) {
  TempDir dir;
  const std::string path = MakeArchive(dir, {{"a.txt", "first"}, {"b.txt", "second"}});
  RESDATFILE one(path);
  RESDATFILE two(path);
  std::vector<char> bytes;
  EXPECT_EQ(one.ReadEntry(one.Find("a.txt"), bytes), 5u);
  EXPECT_EQ(two.ReadEntry(two.Find("b.txt")), "second");
  // Checked after the second reader has read, to show that its read left the first one's result
  // alone.
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "first");
  // -1 is what Find gives for an absent name, so its result can be passed straight on; 2 is the
  // first position past the two entries.
  EXPECT_EQ(one.ReadEntry(-1), "");
  EXPECT_EQ(one.ReadEntry(2), "");
}

}  // namespace
