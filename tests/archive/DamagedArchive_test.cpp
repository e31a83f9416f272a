// Damaged archives: the reader keeps what it can read whole, never reads beyond what it holds,
// and lists what it skipped or cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "archive/ArchiveTestUtil.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "archive/memistream.h"
#include "platform/Jpeg.h"
#include "platform/Sound.h"

namespace {

using archive_test::IndexEntry;
using archive_test::Le32;
using archive_test::TempDir;
using F = trv::IndexFault;

struct Expected {
  std::string name;  // lower-cased
  std::string data;  // what reading the entry gives
  // True when part of the declared data lies outside the file; an entry of negative size is empty
  // but not cut.
  bool cut = false;
};

struct DamagedCase {
  const char* label;
  std::string bytes;
  std::vector<Expected> entries;  // in sorted order
  std::multiset<trv::IndexFault> faults;
};

// An index entry followed later by its data: offset = where the data starts.
std::string TwoGoodEntriesThen(const std::string& rest, std::int32_t count) {
  // Each entry takes 17 + 5 bytes, so the data starts at 48: "aa" at 48, "bb" at 50. The count is
  // separate from the entries written, so a case can claim more than are there.
  const std::int64_t indexEnd = 4 + 2 * (17 + 5);
  return Le32(count) + IndexEntry("a.txt", indexEnd, 2) + IndexEntry("b.txt", indexEnd + 2, 2) + "aabb" +
         rest;
}

std::string PastTheLimit() {
  // The first entry's data lies beyond the bound; the second entry's name runs over the bound.
  const std::int64_t dataAt = trv::kArchiveIndexLimit + 100;
  // The last Le32(0) is the reserved field of the second entry, whose name starts at 4 + 22 + 4 =
  // 30.
  std::string bytes = Le32(2) + IndexEntry("a.txt", dataAt, 3) + Le32(0);
  bytes.resize(trv::kArchiveIndexLimit + 50, 'n');
  // The zero byte and three fields complete the second entry in 13 bytes, still before the data
  // that starts 100 bytes past the bound. Only the bound stands against reading it, so the fault
  // is kPastLimit and not kPastEnd.
  bytes += '\0' + Le32(0) + Le32(0) + Le32(1);
  bytes.resize(dataAt, '\0');
  return bytes + "far";
}

std::string EndingExactlyAtTheLimit() {
  // The count takes 4 bytes and the entry 17 plus its name, which makes the index end at the bound
  // itself; the data follows at once.
  const std::size_t nameLength = trv::kArchiveIndexLimit - 4 - 17;
  std::string name(nameLength, 'x');
  std::string bytes = Le32(1) + IndexEntry(name, trv::kArchiveIndexLimit, 2);
  return bytes + "ok";
}

// Pairs hand-made bytes with the entries that must survive and the faults that must be listed. A
// record that runs past the end or the bound is dropped and the ones before it stay; a record with
// bad data fields is kept with whatever bytes the file has for it.
std::vector<DamagedCase> Cases() {
  const std::string tail = "tail";
  std::vector<DamagedCase> c;
  c.push_back({"empty file", "", {}, {F::kShortFile}});
  c.push_back({"three bytes", std::string(3, '\0'), {}, {F::kShortFile}});
  c.push_back({"negative count", Le32(-1) + IndexEntry("a.txt", 0, 0), {}, {F::kNegativeCount}});
  c.push_back({"most negative count", Le32(INT_MIN), {}, {F::kNegativeCount}});
  // The third record would begin at "aabb": four bytes for the reserved field, then no name before
  // the file ends.
  c.push_back(
      {"huge count", TwoGoodEntriesThen("", INT_MAX), {{"a.txt", "aa"}, {"b.txt", "bb"}}, {F::kPastEnd}});
  c.push_back(
      {"count one too many", TwoGoodEntriesThen("", 3), {{"a.txt", "aa"}, {"b.txt", "bb"}}, {F::kPastEnd}});
  c.push_back(
      {"name without its zero byte",
       Le32(2) + IndexEntry("a.txt", 4 + 22, 0) + Le32(0) + "a name that runs on to the end of the file",
       {{"a.txt", ""}},
       {F::kPastEnd}});
  // The second record lacks its type field and is dropped whole. The first is empty at offset 0,
  // inside the index, yet no kDataInIndex is due, as it has no bytes there.
  c.push_back({"fields cut by the end",
               Le32(2) + IndexEntry("a.txt", 0, 0) + Le32(0) + "b.txt" + '\0' + Le32(4) + Le32(1),
               {{"a.txt", ""}},
               {F::kPastEnd}});
  c.push_back({"index past the 262,144 bytes", PastTheLimit(), {{"a.txt", "far"}}, {F::kPastLimit}});
  c.push_back({"entry ending exactly at the bound",
               EndingExactlyAtTheLimit(),
               {{std::string(trv::kArchiveIndexLimit - 21, 'x'), "ok"}},
               {}});
  c.push_back({"data wholly past the end",
               Le32(1) + IndexEntry("a.txt", 1000, 5),
               {{"a.txt", "", true}},
               {F::kDataOutside}});
  c.push_back({"data partly past the end",
               Le32(1) + IndexEntry("a.txt", 4 + 22, 10) + "hel",
               {{"a.txt", "hel", true}},
               {F::kDataOutside}});
  c.push_back({"negative offset",
               Le32(1) + IndexEntry("a.txt", -10, 5) + tail,
               {{"a.txt", "", true}},
               {F::kDataOutside}});
  c.push_back({"negative size",
               Le32(1) + IndexEntry("a.txt", 4 + 22, -5) + tail,
               {{"a.txt", ""}},
               {F::kNegativeSize}});
  c.push_back({"huge size",
               Le32(1) + IndexEntry("a.txt", 4 + 22, INT_MAX) + tail,
               {{"a.txt", tail, true}},
               {F::kDataOutside}});
  // Added in 32 bits, INT_MAX twice wraps to -2, which a plain comparison with the file size would
  // let through.
  c.push_back({"offset and size that overflow together",
               Le32(1) + IndexEntry("a.txt", INT_MAX, INT_MAX) + tail,
               {{"a.txt", "", true}},
               {F::kDataOutside}});
  // Both names are a.txt in lower case; both entries are kept, in file order, with data at 48 and
  // 49.
  c.push_back({"duplicate names",
               Le32(2) + IndexEntry("A.txt", 4 + 44, 1) + IndexEntry("a.TXT", 4 + 45, 1) + "12",
               {{"a.txt", "1"}, {"a.txt", "2"}},
               {F::kDuplicateName}});
  c.push_back({"empty name", Le32(1) + IndexEntry("", 4 + 17, 1) + "x", {{"", "x"}}, {F::kEmptyName}});
  // The entry points at the count field, so its data is the four bytes of Le32(1); they are read
  // all the same and the overlap is only listed.
  c.push_back({"data inside the index",
               Le32(1) + IndexEntry("a.txt", 0, 4),
               {{"a.txt", Le32(1)}},
               {F::kDataInIndex}});
  return c;
}

TEST(DamagedArchive, ReadsWhatItCanAndListsWhatItSkipped) {
  TempDir dir;
  for (const DamagedCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    const std::string path = dir / "damaged.dat";
    archive_test::WriteFile(path, c.bytes);
    RESDATFILE archive(path);
    EXPECT_EQ(archive.status, 0);
    ASSERT_EQ(archive.Entries().size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      EXPECT_EQ(archive.Entries()[i].name, c.entries[i].name);
      EXPECT_EQ(archive.Entries()[i].cut, c.entries[i].cut);
      EXPECT_EQ(archive.ReadEntry(static_cast<int>(i)), c.entries[i].data);
    }
    std::multiset<trv::IndexFault> faults;
    for (const trv::IndexProblem& p : archive.Problems()) {
      faults.insert(p.fault);
      EXPECT_FALSE(p.message.empty());
    }
    EXPECT_EQ(faults, c.faults);
    // Lookups and streams over whatever was kept work as usual; a text whose declared size is
    // over the cap is refused whatever the file holds, and reads as the one zero byte.
    for (const Expected& e : c.entries) {
      memistream text(e.name, archive, false);
      const bool tooLarge = archive.Entries()[archive.Find(e.name)].size > memistream::kMaxTextBytes;
      EXPECT_EQ(text.refused(), tooLarge);
      // The expected length comes from the entry that Find gives, not from e.data, since two
      // entries may share a name.
      EXPECT_EQ(text.size(), tooLarge ? 1 : static_cast<int>(archive.ReadEntry(archive.Find(e.name)).size()));
    }
  }
}

TEST(DamagedArchive, DuplicateNamesFindTheFirstInTheFile) {
  TempDir dir;
  archive_test::WriteFile(dir / "d.dat",
                          Le32(2) + IndexEntry("A.txt", 4 + 44, 1) + IndexEntry("a.TXT", 4 + 45, 1) + "12");
  RESDATFILE archive(dir / "d.dat");
  EXPECT_EQ(archive.ReadEntry(archive.Find("a.txt")), "1");
  ASSERT_EQ(archive.Problems().size(), 1u);
  // The blame falls on the later entry, index 1, not on the one that the lookup finds.
  EXPECT_EQ(archive.Problems()[0].entry, 1);
}

TEST(DamagedArchive, EveryTruncationOfASoundArchiveKeepsWholeEntriesAndPrefixesOfData) {
  std::string whole;
  const std::vector<trv::ArchiveItem> items = {{"trv_ZirwantelosPoziomy.txt", "poziom 1\r\n"},
                                               {"fot\\kot.jpg", "JPEGDATA"},
                                               {"dobrze.wav", "RIFF...."}};
  ASSERT_TRUE(trv::BuildArchive(items, whole));
  TempDir dir;
  const std::string path = dir / "cut.dat";
  // Starts with the empty file and ends with the whole one, the only length that may be free of
  // problems.
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(n);
    archive_test::WriteFile(path, whole.substr(0, n));
    RESDATFILE archive(path);
    ASSERT_LE(archive.Entries().size(), items.size());
    EXPECT_EQ(archive.Problems().empty(), n == whole.size());
    for (const trv::ArchiveItem& item : items) {
      const int i = archive.Find(item.name);
      if (i < 0) continue;
      const std::string data = archive.ReadEntry(i);
      // Data longer than the original would fail too, since substr then stops at the original's
      // end.
      EXPECT_EQ(data, item.data.substr(0, data.size()));
      EXPECT_EQ(archive.Entries()[i].cut, data.size() < item.data.size());
    }
  }
}

// Each use has its largest entry, checked before anything is read: entries that really hold one
// byte more than the picture, bitmap and sound caps (they share one block of data) and a text
// one byte over its cap are all refused, as are sizes that are only declared.
TEST(DamagedArchive, EntriesOverTheCapOfTheirUseAreRefusedUnread) {
  TempDir dir;
  const std::int64_t big = std::max<std::int64_t>({RESDATFILE::kMaxPictureBytes, RESDATFILE::kMaxBitmapBytes,
                                                   static_cast<std::int64_t>(trv::sound::kMaxWaveBytes)}) +
                           1;
  const std::vector<std::string> names = {"a.jpg", "b.bmp", "c.wav", "d.txt",
                                          "e.jpg", "f.bmp", "g.wav", "h.txt"};
  std::string index = archive_test::Le32(static_cast<std::int64_t>(names.size()));
  // The index size is worked out first because every entry's offset points just behind the index:
  // 4 + 8 * (5 + 17) = 180.
  std::int64_t indexSize = 4;
  for (const std::string& n : names) indexSize += static_cast<std::int64_t>(n.size()) + 17;
  // The first four sizes are backed by real bytes in the shared block; the last four are far
  // larger than the file, so the declared size alone must be enough for a refusal.
  const std::int64_t sizes[] = {big,       big,       big,       memistream::kMaxTextBytes + 1,
                                INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX};
  for (std::size_t i = 0; i < names.size(); ++i)
    index += archive_test::IndexEntry(names[i], indexSize, sizes[i]);
  archive_test::WriteFile(dir / "a.dat", index + std::string(static_cast<std::size_t>(big), 'x'));

  RESDATFILE archive(dir / "a.dat");
  ASSERT_EQ(archive.Entries().size(), names.size());
  // A refusal shows differently for each use: LoadJpg throws, LoadBitmap returns false,
  // LoadPicture and Play return 0, and a memistream says refused() and holds one byte. Inspect
  // names the limit for all of them.
  for (const char* jpg : {"a.jpg", "e.jpg"}) {
    QImage picture;
    EXPECT_THROW(archive.LoadJpg(archive.Find(jpg), picture), trv::JpegError) << jpg;
    EXPECT_NE(archive.Inspect(archive.Find(jpg)).find("więcej niż dozwolone 16 MiB"), std::string::npos);
  }
  for (const char* bmp : {"b.bmp", "f.bmp"}) {
    QImage picture;
    EXPECT_FALSE(archive.LoadBitmap(archive.Find(bmp), picture)) << bmp;
    EXPECT_EQ(archive.LoadPicture(bmp, picture, false), 0);
    EXPECT_NE(archive.Inspect(archive.Find(bmp)).find("więcej niż dozwolone 16 MiB"), std::string::npos);
  }
  for (const char* wav : {"c.wav", "g.wav"}) {
    EXPECT_EQ(archive.Play(wav, trv::sound::kAsync, false), 0) << wav;
    EXPECT_NE(archive.Inspect(archive.Find(wav)).find("więcej niż dozwolone 16 MiB"), std::string::npos);
  }
  for (const char* txt : {"d.txt", "h.txt"}) {
    memistream text(txt, archive, false);
    EXPECT_TRUE(text.refused()) << txt;
    EXPECT_EQ(text.size(), 1);
    EXPECT_NE(archive.Inspect(archive.Find(txt)).find("więcej niż dozwolone 4 MiB"), std::string::npos);
  }
}

// A bitmap whose header claims more pixels than a bitmap may have is refused before Qt makes
// room for them, however small the file.
TEST(DamagedArchive, ABitmapClaimingTooManyPixelsIsRefused) {
  TempDir dir;
  // Starts from a real 8 x 4 picture, so that the claimed size is the only thing wrong with it.
  std::string bmp = archive_test::MakeBmp(8, 4, qRgb(255, 0, 0), qRgb(0, 0, 255));
  // A BMP holds its width at byte 18 and its height at byte 22, four bytes each, little-endian;
  // replacing 8 bytes by 8 keeps the file's length. The claim is 5000 * 4000 = 20,000,000 pixels.
  bmp.replace(18, 8, archive_test::Le32(5000) + archive_test::Le32(4000));  // width and height
  ASSERT_TRUE(trv::WriteArchiveFile(dir / "a.dat", {{"std\\duzy.bmp", bmp}}));
  RESDATFILE archive(dir / "a.dat");
  QImage picture;
  EXPECT_FALSE(archive.LoadBitmap(0, picture));
  EXPECT_TRUE(picture.isNull());
  EXPECT_NE(archive.Inspect(0).find("5000 x 4000"), std::string::npos) << archive.Inspect(0);
}

}  // namespace
