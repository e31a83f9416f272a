// Damaged archives: the reader keeps what it can read whole, never reads beyond what it holds,
// and lists what it skipped or cut.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "archive/ArchiveTestUtil.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "archive/memistream.h"

namespace {

using archive_test::IndexEntry;
using archive_test::Le32;
using archive_test::TempDir;
using F = IndexFault;

struct Expected {
  std::string name;  // lower-cased
  std::string data;  // what reading the entry gives
  bool cut = false;
};

struct DamagedCase {
  const char* label;
  std::string bytes;
  std::vector<Expected> entries;  // in sorted order
  std::multiset<IndexFault> faults;
};

// An index entry followed later by its data: offset = where the data starts.
std::string TwoGoodEntriesThen(const std::string& rest, std::int32_t count) {
  const std::int64_t indexEnd = 4 + 2 * (17 + 5);
  return Le32(count) + IndexEntry("a.txt", indexEnd, 2) + IndexEntry("b.txt", indexEnd + 2, 2) + "aabb" +
         rest;
}

std::string PastTheLimit() {
  // The first entry's data lies beyond the bound; the second entry's name runs over the bound.
  const std::int64_t dataAt = kArchiveIndexLimit + 100;
  std::string bytes = Le32(2) + IndexEntry("a.txt", dataAt, 3) + Le32(0);
  bytes.resize(kArchiveIndexLimit + 50, 'n');
  bytes += '\0' + Le32(0) + Le32(0) + Le32(1);
  bytes.resize(dataAt, '\0');
  return bytes + "far";
}

std::string EndingExactlyAtTheLimit() {
  const std::size_t nameLength = kArchiveIndexLimit - 4 - 17;
  std::string name(nameLength, 'x');
  std::string bytes = Le32(1) + IndexEntry(name, kArchiveIndexLimit, 2);
  return bytes + "ok";
}

std::vector<DamagedCase> Cases() {
  const std::string tail = "tail";
  std::vector<DamagedCase> c;
  c.push_back({"empty file", "", {}, {F::kShortFile}});
  c.push_back({"three bytes", std::string(3, '\0'), {}, {F::kShortFile}});
  c.push_back({"negative count", Le32(-1) + IndexEntry("a.txt", 0, 0), {}, {F::kNegativeCount}});
  c.push_back({"most negative count", Le32(INT_MIN), {}, {F::kNegativeCount}});
  c.push_back(
      {"huge count", TwoGoodEntriesThen("", INT_MAX), {{"a.txt", "aa"}, {"b.txt", "bb"}}, {F::kPastEnd}});
  c.push_back(
      {"count one too many", TwoGoodEntriesThen("", 3), {{"a.txt", "aa"}, {"b.txt", "bb"}}, {F::kPastEnd}});
  c.push_back(
      {"name without its zero byte",
       Le32(2) + IndexEntry("a.txt", 4 + 22, 0) + Le32(0) + "a name that runs on to the end of the file",
       {{"a.txt", ""}},
       {F::kPastEnd}});
  c.push_back({"fields cut by the end",
               Le32(2) + IndexEntry("a.txt", 0, 0) + Le32(0) + "b.txt" + '\0' + Le32(4) + Le32(1),
               {{"a.txt", ""}},
               {F::kPastEnd}});
  c.push_back({"index past the 262,144 bytes", PastTheLimit(), {{"a.txt", "far"}}, {F::kPastLimit}});
  c.push_back({"entry ending exactly at the bound",
               EndingExactlyAtTheLimit(),
               {{std::string(kArchiveIndexLimit - 21, 'x'), "ok"}},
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
  c.push_back({"offset and size that overflow together",
               Le32(1) + IndexEntry("a.txt", INT_MAX, INT_MAX) + tail,
               {{"a.txt", "", true}},
               {F::kDataOutside}});
  c.push_back({"duplicate names",
               Le32(2) + IndexEntry("A.txt", 4 + 44, 1) + IndexEntry("a.TXT", 4 + 45, 1) + "12",
               {{"a.txt", "1"}, {"a.txt", "2"}},
               {F::kDuplicateName}});
  c.push_back({"empty name", Le32(1) + IndexEntry("", 4 + 17, 1) + "x", {{"", "x"}}, {F::kEmptyName}});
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
    std::multiset<IndexFault> faults;
    for (const IndexProblem& p : archive.Problems()) {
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
  EXPECT_EQ(archive.Problems()[0].entry, 1);
}

TEST(DamagedArchive, EveryTruncationOfASoundArchiveKeepsWholeEntriesAndPrefixesOfData) {
  std::string whole;
  const std::vector<ArchiveItem> items = {{"trv_ZirwantelosPoziomy.txt", "poziom 1\r\n"},
                                          {"fot\\kot.jpg", "JPEGDATA"},
                                          {"dobrze.wav", "RIFF...."}};
  ASSERT_TRUE(BuildArchive(items, whole));
  TempDir dir;
  const std::string path = dir / "cut.dat";
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    SCOPED_TRACE(n);
    archive_test::WriteFile(path, whole.substr(0, n));
    RESDATFILE archive(path);
    ASSERT_LE(archive.Entries().size(), items.size());
    EXPECT_EQ(archive.Problems().empty(), n == whole.size());
    for (const ArchiveItem& item : items) {
      const int i = archive.Find(item.name);
      if (i < 0) continue;
      const std::string data = archive.ReadEntry(i);
      EXPECT_EQ(data, item.data.substr(0, data.size()));
      EXPECT_EQ(archive.Entries()[i].cut, data.size() < item.data.size());
    }
  }
}

}  // namespace
