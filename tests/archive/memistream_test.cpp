/*
 * Checks that memistream offers the bytes of an archive entry or a disk file as an input stream.
 * The last constructor argument chooses the source: false looks the name up in the archive, true
 * takes it as a path. A source that cannot be read gives one zero byte, which sets it apart from
 * an empty one of size 0.
 */
#include "archive/memistream.h"

#include <gtest/gtest.h>

#include <iterator>

#include "archive/ArchiveTestUtil.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"

namespace {

using archive_test::TempDir;

// Stream buffer iterators take the bytes raw, without skipping white space. The stream is used up
// afterwards.
std::string ReadAll(memistream& m) {
  return std::string(std::istreambuf_iterator<char>(m.stream()), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(memistream& m) {
  std::vector<std::string> lines;
  // getline removes only the "\n", so the "\r" of a Windows line end stays in each line.
  for (std::string line; std::getline(m.stream(), line);) lines.push_back(line);
  return lines;
}

class MemistreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(
        trv::WriteArchiveFile(dir_ / "a.dat", {{"trv_ZirwantelosPoziomy.txt", "Poziom 1\r\nŻółw\r\n"_cp},
                                               {"pusty.txt", ""},
                                               {"binarny.bin", std::string("a\0b", 3)}}));
    archive_ = std::make_unique<RESDATFILE>(dir_ / "a.dat");
  }
  TempDir dir_;
  std::unique_ptr<RESDATFILE> archive_;
};

TEST_F(MemistreamTest, EntryReadsItsBytesLineByLine) {
  memistream m("TRV_ZIRWANTELOSPOZIOMY.TXT", *archive_, false);
  // In CP1250 each Polish letter is one byte: 10 for the first line and 6 for the second, line
  // ends included.
  EXPECT_EQ(m.size(), 16);
  EXPECT_EQ(Lines(m), (std::vector<std::string>{"Poziom 1\r", "Żółw\r"_cp}));
}

TEST_F(MemistreamTest, EntryBytesAreReadExactlyEvenWithZeros) {
  memistream m("binarny.bin", *archive_, false);
  // The length is given because a string made from the literal alone would stop at the zero.
  EXPECT_EQ(ReadAll(m), std::string("a\0b", 3));
}

TEST_F(MemistreamTest, EmptyEntryReadsNothing) {
  memistream m("pusty.txt", *archive_, false);
  EXPECT_EQ(m.size(), 0);
  EXPECT_EQ(m.stream().get(), std::char_traits<char>::eof());
}

TEST_F(MemistreamTest, MissingNameAndMissingFileReadOneZeroByteThenEnd) {
  RESDATFILE missingArchive(dir_ / "none.dat");
  memistream fromMissingArchive("trv_ZirwantelosZestawy.txt", missingArchive, false);
  memistream missingName("trv_ZirwantelosZestawy.txt", *archive_, false);
  memistream missingFile(dir_ / "none.txt", *archive_, true);
  memistream folder(dir_.path(), *archive_, true);
  for (memistream* m : {&fromMissingArchive, &missingName, &missingFile, &folder}) {
    EXPECT_EQ(m->size(), 1);
    EXPECT_EQ(m->stream().get(), 0);
    EXPECT_EQ(m->stream().get(), std::char_traits<char>::eof());
  }
  memistream lines("nic.txt", *archive_, false);
  // A zero byte is no line end, so a line reader gets one line holding it, not an empty list.
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{std::string(1, '\0')}));
}

TEST_F(MemistreamTest, DiskFileOfNBytesReadsExactlyNWithAZeroAfterThem) {
  for (const std::string& content :
       {std::string(), std::string("x"), std::string("linia\r\ndruga"), std::string(70000, 'q')}) {
    archive_test::WriteFile(dir_ / "plik.txt", content);
    memistream m(dir_ / "plik.txt", *archive_, true);
    ASSERT_EQ(m.size(), static_cast<int>(content.size()));
    // The closing zero lies just past size(), so buffer() can be used as a C string while the
    // stream never delivers it.
    EXPECT_EQ(m.buffer()[content.size()], '\0');
    EXPECT_EQ(ReadAll(m), content);
  }
}

}  // namespace
