/*
 * Checks that the archive writers produce the exact byte layout, refuse names and indexes the
 * format cannot hold, and leave no stray file behind. The expected bytes of the first test are put
 * together by hand from Le32 and IndexEntry; the file writers are then compared with
 * BuildArchive's output. Tests that touch the disk work in their own TempDir, so counting the
 * files in it shows leftovers.
 */
#include "archive/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive/ArchiveTestUtil.h"
#include "archive/RESDATFILE.h"

namespace {

using archive_test::IndexEntry;
using archive_test::Le32;
using archive_test::TempDir;

TEST(ArchiveWriter, LaysOutCountIndexThenData) {
  std::string bytes;
  ASSERT_TRUE(
      trv::BuildArchive({{"Fot\\Kot.jpg", "JPG", 2, 7}, {"b", "", 255}, {"c.txt", "tekst", 1}}, bytes));
  // An entry takes 17 bytes plus its name: 4 reserved, 1 closing zero and 12 for offset, size and
  // type. The data starts at 4 + 28 + 18 + 22 = 72, and the empty second entry shares offset 75
  // with the third.
  const std::int64_t dataAt = 4 + (17 + 11) + (17 + 1) + (17 + 5);
  EXPECT_EQ(bytes, Le32(3) + IndexEntry("Fot\\Kot.jpg", dataAt, 3, 2, 7) +
                       IndexEntry("b", dataAt + 3, 0, 255) + IndexEntry("c.txt", dataAt + 3, 5, 1) + "JPG" +
                       "tekst");
}

TEST(ArchiveWriter, IndexMustFitInTheFirst262144Bytes) {
  // One entry whose index ends exactly at the bound fits; one byte more does not.
  const std::size_t fitting = trv::kArchiveIndexLimit - 4 - 17;
  std::string bytes;
  std::string error;
  EXPECT_TRUE(trv::BuildArchive({{std::string(fitting, 'a'), "x"}}, bytes, &error)) << error;
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(trv::kArchiveIndexLimit) + 1);
  EXPECT_FALSE(trv::BuildArchive({{std::string(fitting + 1, 'a'), "x"}}, bytes, &error));
  // A refusal clears the output, which still held the archive built just before.
  EXPECT_TRUE(bytes.empty());
  EXPECT_NE(error.find("262 144 bajtach"), std::string::npos) << error;
}

TEST(ArchiveWriter, NameWithAZeroByteIsRefused) {
  std::string bytes;
  std::string error;
  // A zero byte ends a stored name, so this one could not be read back whole; the length 3 keeps
  // the zero in the string.
  EXPECT_FALSE(trv::BuildArchive({{std::string("a\0b", 3), "x"}}, bytes, &error));
  EXPECT_FALSE(error.empty());
}

TEST(ArchiveWriter, WriteArchiveFileReplacesWholeOrLeavesTheOldFile) {
  TempDir dir;
  const std::string path = dir / "a.dat";
  ASSERT_TRUE(trv::WriteArchiveFile(path, {{"a.txt", "one"}}));
  std::string expected;
  ASSERT_TRUE(trv::BuildArchive({{"a.txt", "one"}}, expected));
  EXPECT_EQ(archive_test::ReadWholeFile(path), expected);

  std::string error;
  // A name as long as the limit puts the index 21 bytes over it.
  EXPECT_FALSE(trv::WriteArchiveFile(path, {{std::string(trv::kArchiveIndexLimit, 'n'), ""}}, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(archive_test::ReadWholeFile(path), expected);
  EXPECT_FALSE(trv::WriteArchiveFile(dir / "no/such/folder/a.dat", {{"a.txt", "one"}}, &error));
  EXPECT_FALSE(error.empty());

  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
  EXPECT_EQ(RESDATFILE(path).ReadEntry(0), "one");
}

}  // namespace

// The streaming writer: an entry may come in many pieces; the archive is the same bytes as
// BuildArchive's. Until Commit nothing is at the path; a temporary name exists only between
// Finish and Commit (or Discard), and an unfinished writer leaves nothing at all.
TEST(ArchiveFileWriter, WritesEntriesInPiecesAndNamesTheFileOnlyWhenAsked) {
  TempDir dir;
  const std::string path = dir / "a.dat";
  const std::vector<trv::ArchiveItem> items = {
      {"a.txt", "abcdefghij"}, {"b.txt", ""}, {"c.bin", std::string(3000, 'x')}};
  std::string expected;
  ASSERT_TRUE(trv::BuildArchive(items, expected));
  auto files = [&] { return std::distance(std::filesystem::directory_iterator(dir.path()), {}); };
  {
    trv::ArchiveFileWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, items, false, &error)) << error;
    for (const trv::ArchiveItem& item : items) {
      // Pieces of 7 split the first entry into 7 and 3 bytes; the empty one goes straight to
      // EndEntry.
      for (std::size_t at = 0; at < item.data.size(); at += 7)
        ASSERT_TRUE(
            writer.Write(item.data.data() + at, std::min<std::size_t>(7, item.data.size() - at), &error));
      ASSERT_TRUE(writer.EndEntry(&error));
    }
    EXPECT_EQ(files(), 0);
    ASSERT_TRUE(writer.Finish(&error)) << error;
    EXPECT_EQ(archive_test::ReadWholeFile(writer.TempPath()), expected);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(writer.Commit(&error)) << error;
  }
  EXPECT_EQ(archive_test::ReadWholeFile(path), expected);
  EXPECT_EQ(files(), 1);

  std::filesystem::remove(path);
  {
    trv::ArchiveFileWriter unfinished;
    std::string error;
    ASSERT_TRUE(unfinished.Open(path, items, false, &error));
    // Only 3 of the first entry's 10 bytes arrive and no entry is ended.
    ASSERT_TRUE(unfinished.Write("abc", 3, &error));
    EXPECT_FALSE(unfinished.Finish(&error)) << "two entries were never written";
  }
  {
    trv::ArchiveFileWriter discarded;
    std::string error;
    ASSERT_TRUE(discarded.Open(path, {{"a.txt", ""}}, false, &error));
    ASSERT_TRUE(discarded.EndEntry(&error));
    ASSERT_TRUE(discarded.Finish(&error));
    // The one file is the temporary one; leaving the scope without Commit must remove it.
    EXPECT_EQ(files(), 1);
  }
  EXPECT_EQ(files(), 0) << "nothing left behind";
}
