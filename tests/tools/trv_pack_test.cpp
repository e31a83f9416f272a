// trv-pack as scripts use it: the built program is run with arguments, its exit status and
// output are checked, and archives are read back with RESDATFILE.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "PackRun.h"
#include "archive/ArchiveTestUtil.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"

namespace {

namespace fs = std::filesystem;
using archive_test::ReadWholeFile;
using archive_test::TempDir;
using archive_test::WriteFile;
using pack_test::Pack;
using pack_test::PackRun;

// Text without a newline comes back whole, because find then yields npos and substr takes
// everything. The tests use it to pick the summary line out of what check prints.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Every file under dir: path relative to dir (UTF-8, "/" separators) -> bytes.
std::map<std::string, std::string> Tree(const std::string& dir) {
  // A sorted map makes comparisons independent of the order in which the file system lists a
  // folder, and one equality test catches missing, extra and changed files alike.
  std::map<std::string, std::string> files;
  // The iterator does not descend into links to folders, while is_regular_file follows a link to a
  // file and so lists it with its target's bytes. Folders, FIFOs and dangling links leave no trace
  // in the map, so an empty folder looks the same as one that holds nothing but those.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file())
      files[e.path().lexically_relative(dir).generic_string()] = ReadWholeFile(e.path());
  return files;
}

TEST(TrvPack, RoundTripKeepsNamesAndBytes) {
  TempDir dir;
  // Keys are UTF-8 with "/" while the archive stores Windows-1250 with "\", so the round trip has
  // to convert names both ways. The contents must pass untouched: the text entry holds
  // Windows-1250 bytes and CRLF line ends, and the DAT file checks that zero bytes of data
  // survive.
  const std::map<std::string, std::string> source = {
      {"fot/żółw.jpg", archive_test::SolidJpeg(8, 8, QColor(10, 200, 10))},
      {"proszę poprawić.wav", archive_test::MakeWave(5)},
      {"trv_ZirwantelosPoziomy.txt", "Poziom 1\r\n" + "ŻÓŁW\r\n"_cp},
      {"std/clock_0_00.bmp", archive_test::MakeBmp(4, 4, qRgb(1, 2, 3), qRgb(4, 5, 6))},
      {"Dane/Pusty.DAT", ""},
  };
  for (const auto& [name, bytes] : source) WriteFile(dir / ("src/" + name), bytes);

  const PackRun create = Pack({"create", "--raw", dir / "a.dat", dir / "src"});
  ASSERT_EQ(create.status, 0) << create.err;

  const PackRun list = Pack({"list", dir / "a.dat"});
  ASSERT_EQ(list.status, 0) << list.err;
  // Sorted by the stored bytes: capitals first, then lower case, names as stored.
  std::istringstream lines(list.out);
  std::vector<std::string> names;
  std::vector<std::string> types;
  // Zero stands for "no entry read yet". The index comes before the data, so no entry's data can
  // begin at 0 and the value is free for this use.
  std::int64_t nextOffset = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name, size, offset, type;
    // Splitting at tabs is sound because list prints a tab inside a name as the two characters \t,
    // so a raw tab can only be a field separator.
    std::getline(fields, name, '\t');
    std::getline(fields, size, '\t');
    std::getline(fields, offset, '\t');
    std::getline(fields, type, '\t');
    names.push_back(name);
    types.push_back(type);
    // The listing shows the stored "\" while the source map is keyed with "/", so the separators
    // are swapped before the lookup.
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    // This has to stop the test on an unknown name, since source.at(path) below would throw for
    // it.
    ASSERT_TRUE(source.count(path)) << name;
    EXPECT_EQ(std::stoll(size), static_cast<long long>(source.at(path).size())) << name;
    // Data must lie back to back in listing order, with no gaps or overlaps. An empty entry takes
    // no room: Dane\Pusty.DAT comes first with size 0, so fot\żółw.jpg must have the same offset.
    if (nextOffset != 0) {
      EXPECT_EQ(std::stoll(offset), nextOffset) << name;
    }
    nextOffset = std::stoll(offset) + std::stoll(size);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Dane\\Pusty.DAT", "fot\\żółw.jpg", "proszę poprawić.wav",
                                             "std\\clock_0_00.bmp", "trv_ZirwantelosPoziomy.txt"}));
  // Types follow the order of the names above: 255 for the DAT file, 2 for the JPEG, 3 for the
  // sound, 4 for the bitmap and 1 for the trv_ text.
  EXPECT_EQ(types, (std::vector<std::string>{"255", "2", "3", "4", "1"}));

  RESDATFILE reader(dir / "a.dat");
  EXPECT_TRUE(reader.Problems().empty());
  // Find is given the name in capitals, Polish letters included, so this holds only if the lookup
  // ignores case for Windows-1250 letters and not just for ASCII.
  EXPECT_EQ(reader.ReadEntry(reader.Find("FOT\\ŻÓŁW.JPG"_cp)), source.at("fot/żółw.jpg"));

  const PackRun check = Pack({"check", dir / "a.dat"});
  // No entry is faulty, yet the status is 1: check also fails an archive that is sound but
  // incomplete, so a script cannot read status 1 as damage alone.
  EXPECT_EQ(FirstLine(check.out), "wpisów: 5, usterek: 0");
  EXPECT_EQ(check.status, 1) << "the archive lacks most of the material";

  const PackRun extract = Pack({"extract", dir / "a.dat", dir / "out"});
  ASSERT_EQ(extract.status, 0) << extract.err;
  // Equality with the source map also proves that extract added no file of its own and turned "\"
  // back into folders.
  EXPECT_EQ(Tree(dir / "out"), source);

  // Packing the same folder again, with the archive now inside it, gives the same bytes.
  fs::rename(dir / "a.dat", dir / "src/a.dat");
  // The target now lies inside the folder being packed. If create took in the old a.dat, or its
  // own unfinished output, the result would hold a sixth entry and differ from b.dat, which is
  // built from the extracted copy.
  ASSERT_EQ(Pack({"create", "--raw", dir / "src/a.dat", dir / "src"}).status, 0);
  ASSERT_EQ(Pack({"create", "--raw", dir / "b.dat", dir / "out"}).status, 0);
  EXPECT_EQ(ReadWholeFile(dir / "src/a.dat"), ReadWholeFile(dir / "b.dat"));
}

TEST(TrvPack, CreateRefusesWhatTheArchiveCannotHoldAndWritesNothing) {
  // The files are made under src, and inMessage is a fragment that the error text must contain,
  // which keeps the cases independent of the full wording.
  struct Case {
    const char* label;
    std::vector<std::string> files;
    const char* inMessage;
  };
  // Windows-1250 has neither 猫 nor ñ, and the check must cover folder names as well as file names.
  // A backslash is legal in a file name here, but the archive uses it as the separator, so a\b.txt
  // would come back as b.txt in a folder a. Names differing in case would collide because lookup
  // ignores case.
  const Case cases[] = {
      {"a character outside Windows-1250", {"dobrze.txt", "猫.jpg"}, "Windows-1250"},
      {"a character outside Windows-1250 in a folder", {"ñandú/x.txt"}, "Windows-1250"},
      {"a name that is not UTF-8", {"\xff\xfe.txt"}, "Windows-1250"},
      {"a backslash in a file name", {"a\\b.txt"}, "„\\”"},
      {"names that differ only in case", {"Kot.jpg", "kot.JPG"}, "wielkość liter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    for (const std::string& f : c.files) WriteFile(dir / ("src/" + f), "x");
    const PackRun run = Pack({"create", dir / "a.dat", dir / "src"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "a.dat"));
    // Counting the entries of the parent folder also catches a temporary file left behind under
    // any name, which looking for a.dat alone would miss.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);  // only src
  }
}

TEST(TrvPack, CreateRefusesAnIndexThatWouldNotFitAndKeepsTheOldArchive) {
  TempDir dir;
  // 1,100 names of 240 bytes need 1,100 x 257 bytes of index, more than 262,144.
  for (int i = 0; i < 1100; ++i) {
    std::string name = std::to_string(i);
    // Padding keeps the leading digits, so the names stay distinct: 1 becomes "1nnn…" and 11
    // becomes "11nnn…". At 240 bytes they are still under the usual 255-byte limit for a file
    // name.
    name.resize(240, 'n');
    WriteFile(dir / ("src/" + name), "");
  }
  WriteFile(dir / "a.dat", "old");
  const PackRun run = Pack({"create", dir / "a.dat", dir / "src"});
  EXPECT_EQ(run.status, 1);
  // The 1020 in the message follows from the index size: 1,020 x 257 = 262,140 bytes, and the 4
  // bytes in front of the entries bring it to exactly 262,144. One more name of this length would
  // not fit.
  EXPECT_NE(
      run.err.find("src: błąd: za dużo plików: 1100, a archiwum mieści spis najwyżej 262144 bajtów, czyli "
                   "około 1020 plików o nazwach tej długości"),
      std::string::npos)
      << run.err;
  EXPECT_EQ(ReadWholeFile(dir / "a.dat"), "old");
  // The two entries are a.dat and src, so a third would be a leftover temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  // check of the folder says the same: the number of files, not a scratch file and its permissions.
  const PackRun checked = Pack({"check", dir / "src"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.out.find("src: błąd: za dużo plików: 1100"), std::string::npos) << checked.out;
  // The word means "permissions". Both streams are searched, since the message could turn up on
  // either.
  EXPECT_EQ((checked.out + checked.err).find("uprawnienia"), std::string::npos) << checked.out;
}

TEST(TrvPack, ExtractRefusesNamesThatWouldLeaveTheFolder) {
  // The names cover climbing with "..", also after a harmless first part, rooted paths with either
  // slash, doubled and trailing separators, and "." as a part. A "/" counts as well: it is no
  // separator in the archive but would act as one on disk.
  const char* names[] = {"..\\evil.txt",
                         "fot\\..\\..\\evil.txt",
                         "\\etc\\evil",
                         "/tmp/evil",
                         "fot\\\\kot.jpg",
                         "fot\\",
                         "",
                         ".",
                         "fot\\.\\kot.jpg",
                         "a/../../evil"};
  for (const char* bad : names) {
    SCOPED_TRACE(bad);
    TempDir dir;
    // The harmless entry comes first, so a program that checked names one by one while writing
    // would already have created out/inner/dobry.txt. The archive is written through the library
    // because create builds names from real files and could not produce these.
    ASSERT_TRUE(trv::WriteArchiveFile(dir / "a.dat", {{"dobry.txt", "ok"}, {bad, "evil"}}));
    // The target is two levels deep so that a climb lands where the test can see it: "..\evil.txt"
    // would end up as out/evil.txt, and the check that out does not exist would fail.
    const PackRun run = Pack({"extract", dir / "a.dat", dir / "out/inner"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("odrzucony: "), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "out"));
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
  }
}

TEST(TrvPack, CheckAndListReportDamage) {
  TempDir dir;
  std::string bytes;
  // BuildArchive keeps the order given, unlike create, which sorts: a.txt stays entry 0 although
  // "B" is the smaller byte. The index takes 4 bytes plus 17 and the name's length for each entry,
  // here 4 + 2 x 22 = 48, so the data starts at 48 and 52.
  ASSERT_TRUE(trv::BuildArchive({{"a.txt", "aaaa"}, {"B.txt", "bbbb"}}, bytes));
  // The whole archive has 48 + 8 = 56 bytes. Cutting two leaves 54, so B.txt, which claims bytes
  // 52 to 55, keeps just its first two.
  WriteFile(dir / "cut.dat", bytes.substr(0, bytes.size() - 2));

  const PackRun check = Pack({"check", dir / "cut.dat"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(FirstLine(check.out), "wpisów: 2, usterek: 1");
  EXPECT_NE(check.err.find("wpis 1 „B.txt”: jego 4 bajtów od położenia 52 leży częściowo poza plikiem"),
            std::string::npos)
      << check.err;

  const PackRun list = Pack({"list", dir / "cut.dat"});
  EXPECT_EQ(list.status, 1);
  // The listing repeats what the index claims, so B.txt still shows size 4. The status is what
  // tells a script about the damage.
  EXPECT_EQ(list.out, "a.txt\t4\t48\t255\nB.txt\t4\t52\t255\n");

  const PackRun extract = Pack({"extract", dir / "cut.dat", dir / "out"});
  EXPECT_EQ(extract.status, 1);
  // A damaged entry is still extracted as far as its bytes go, "bb" out of "bbbb", and the sound
  // one is complete. The status of 1 marks the result as partial.
  EXPECT_EQ(Tree(dir / "out"), (std::map<std::string, std::string>{{"B.txt", "bb"}, {"a.txt", "aaaa"}}));
}

TEST(TrvPack, ExitStatusForUsageAndMissingFiles) {
  TempDir dir;
  // The FIFO must exist before the table runs, as its cases are about the kind of file found and
  // not about a missing one.
  ASSERT_EQ(::mkfifo((dir / "fifo.dat").c_str(), 0666), 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string said;  // a part of what it prints
  };
  const std::string usage = "użycie: trv-pack new FOLDER";
  const std::string none = dir / "none.dat", fifo = dir / "fifo.dat";
  // Status 2 means the command line itself was wrong, 1 that a well-formed command failed, and 0
  // that it worked, which includes asking for help. The wrong command lines are refused for their
  // shape, so it does not matter that their a.dat does not exist.
  const Case cases[] = {
      {{}, 2, usage},
      {{"pack", "a.dat"}, 2, usage},
      {{"list"}, 2, usage},
      {{"list", "a.dat", "extra"}, 2, usage},
      {{"create", dir / "a.dat"}, 2, usage},
      {{"--help"}, 0, usage},
      {{"list", none}, 1, "trv-pack: list: nie można otworzyć archiwum " + none + "\n"},
      {{"check", none}, 1, "trv-pack: check: nie można otworzyć archiwum " + none + "\n"},
      {{"extract", none, dir / "out"}, 1, "trv-pack: extract: nie można otworzyć archiwum " + none + "\n"},
      {{"create", dir / "a.dat", dir / "no folder"}, 1, "create: archiwum nie zapisano (błędów: 1, uwag: 0)"},
      {{"check", dir.path()}, 1, "błędów: "},
      // A FIFO without a writer is refused at once rather than waited on.
      {{"list", fifo}, 1, "list: nie można otworzyć archiwum " + fifo},
      {{"check", fifo}, 1, "check: nie można otworzyć archiwum " + fifo},
      {{"extract", fifo, dir / "out"}, 1, "extract: nie można otworzyć archiwum " + fifo},
  };
  for (const Case& c : cases) {
    const PackRun run = Pack(c.args);
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    EXPECT_EQ(run.status, c.status) << joined;
    // Both streams are searched together, so the table does not fix whether the usage text goes to
    // standard output or to standard error.
    EXPECT_NE((run.out + run.err).find(c.said), std::string::npos) << joined << "\n" << run.out << run.err;
  }
}

// Links planted in the target folder, at a file's place, at a folder's place or dangling, are
// neither followed nor replaced, and nothing outside the folder changes.
TEST(TrvPack, ExtractNeverWritesThroughALinkInItsFolder) {
  struct Case {
    const char* label;
    // An ASSERT inside one of these functions leaves just the function, not the test, so after a
    // failed plant the rest of the case still runs. It also requires the function to return void.
    std::function<void(const TempDir&)> plant;
  };
  const Case cases[] = {
      {"a link at a file's place",
       [](const TempDir& d) { fs::create_symlink(d / "outside/victim.txt", d / "out/a.txt"); }},
      {"a link at a folder's place",
       [](const TempDir& d) { fs::create_symlink(d / "outside", d / "out/fot"); }},
      {"a dangling link at a file's place",
       [](const TempDir& d) { fs::create_symlink(d / "outside/new.txt", d / "out/a.txt"); }},
      {"a FIFO at a file's place",
       [](const TempDir& d) { ASSERT_EQ(::mkfifo((d / "out/a.txt").c_str(), 0666), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    WriteFile(dir / "outside/victim.txt", "victim");
    WriteFile(dir / "outside/kot.jpg", "cat");
    // The target folder has to exist before planting, because the links and the FIFO are created
    // inside it.
    fs::create_directories(dir / "out");
    c.plant(dir);
    // The first two names are the ones the cases block. b.txt comes last, so finding it afterwards
    // shows that extract went on past the refused entry.
    ASSERT_TRUE(trv::WriteArchiveFile(dir / "a.dat",
                                      {{"a.txt", "evil"}, {"fot\\kot.jpg", "evil"}, {"b.txt", "fine"}}));
    const PackRun run = Pack({"extract", dir / "a.dat", dir / "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("stoi na jego miejscu"), std::string::npos) << run.err;
    // Writing through a link would change victim.txt or kot.jpg, and following the dangling link
    // would create new.txt. The comparison of the whole folder catches all three.
    EXPECT_EQ(Tree(dir / "outside"),
              (std::map<std::string, std::string>{{"kot.jpg", "cat"}, {"victim.txt", "victim"}}));
    EXPECT_EQ(ReadWholeFile(dir / "out/b.txt"), "fine");  // the other entries are written
    // Searching backwards from position 0 tests whether the name starts with ".trv-pack", so a
    // temporary file left by an entry that was refused late would be found.
    for (const auto& e : fs::directory_iterator(dir / "out"))
      EXPECT_EQ(e.path().filename().string().rfind(".trv-pack", 0), std::string::npos) << e.path();
  }
}

// A file that already stands in the folder is replaced, not written through: a second name of
// it elsewhere (a hard link) keeps the old bytes.
TEST(TrvPack, ExtractReplacesAnExistingFileRatherThanWritingIntoIt) {
  TempDir dir;
  WriteFile(dir / "outside.txt", "old");
  fs::create_directories(dir / "out");
  // Both names share one file on disk, so opening out/a.txt and writing into it would change
  // outside.txt as well. Putting a new file in its place breaks the sharing.
  fs::create_hard_link(dir / "outside.txt", dir / "out/a.txt");
  ASSERT_TRUE(trv::WriteArchiveFile(dir / "a.dat", {{"a.txt", "new"}}));
  EXPECT_EQ(Pack({"extract", dir / "a.dat", dir / "out"}).status, 0);
  EXPECT_EQ(ReadWholeFile(dir / "out/a.txt"), "new");
  EXPECT_EQ(ReadWholeFile(dir / "outside.txt"), "old");
}

TEST(TrvPack, ExtractRefusesNamesItCannotWriteFaithfullyBeforeWritingAnything) {
  struct Case {
    const char* label;
    std::vector<trv::ArchiveItem> items;
    const char* inMessage;
  };
  // The two-byte case shows that the limit applies to the name as written to disk: 128 bytes of
  // 0xBF are 128 letters "ż" in the archive but 256 bytes in UTF-8. The letter-case pair includes
  // Ż and ż, so folding ASCII letters alone would miss it.
  const Case cases[] = {
      {"equal names", {{"kot.txt", "first"}, {"kot.txt", "second"}}, "powtarza nazwę wpisu 1"},
      {"names equal but for letter case", {{"Żaba.txt"_cp, "1"}, {"żABA.TXT"_cp, "2"}}, "powtarza"},
      {"a name that is also a folder",
       {{"fot", "file"}, {"fot\\kot.jpg", "in folder"}},
       "wpis 2 używa tej nazwy jako folderu"},
      {"a part over 255 bytes", {{"fot\\" + std::string(256, 'k') + ".jpg", "x"}}, "najwyżej 255"},
      {"two-byte letters over 255 bytes", {{std::string(128, '\xBF'), "x"}}, "jej część ma 256 bajtów"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    // This harmless entry takes number 0, so the entries of each case start at 1. That is why the
    // messages speak of entry 1 as the repeated name and of entry 2 as the one using "fot" as a
    // folder.
    std::vector<trv::ArchiveItem> items = {{"dobry.txt", "ok"}};
    items.insert(items.end(), c.items.begin(), c.items.end());
    ASSERT_TRUE(trv::WriteArchiveFile(dir / "a.dat", items));
    const PackRun run = Pack({"extract", dir / "a.dat", dir / "out"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("extract: nic nie zapisano"), std::string::npos) << run.err;
    // Nothing may exist here, not even dobry.txt, so the whole list of names has to be judged
    // before the first write.
    EXPECT_FALSE(fs::exists(dir / "out"));
  }
}

// A write that fails says why, removes what it had written and ends with status 1.
TEST(TrvPack, AFailedWriteIsExplainedAndLeavesNoPartialFile) {
  TempDir dir;
  ASSERT_TRUE(
      trv::WriteArchiveFile(dir / "a.dat", {{"duzy.bin", std::string(64 * 1024, 'x')}, {"maly.txt", "ok"}}));
  // The second argument to Pack is the limit under test: at 16 KiB the 64 KiB entry fails with
  // "file too large" while the 2-byte one passes. The test writes the archive itself beforehand,
  // outside that limit.
  const PackRun run = Pack({"extract", dir / "a.dat", dir / "out"}, 16 * 1024);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("nie można zapisać wpisu 0 „duzy.bin” w folderze " + dir.path() +
                         "/out: plik jest za duży"),
            std::string::npos)
      << run.err;
  // duzy.bin is gone altogether, not cut to 16 KiB, and the failure did not stop the entry after
  // it.
  EXPECT_EQ(Tree(dir / "out"), (std::map<std::string, std::string>{{"maly.txt", "ok"}}));

  // The same for create: the old archive stays and no temporary file is left next to it.
  WriteFile(dir / "src/duzy.bin", std::string(64 * 1024, 'y'));
  // a.dat is still the archive extracted above, and it serves here as the old archive that a
  // failed create must leave alone.
  const std::string before = ReadWholeFile(dir / "a.dat");
  const PackRun create = Pack({"create", dir / "a.dat", dir / "src"}, 16 * 1024);
  EXPECT_EQ(create.status, 1);
  EXPECT_NE(create.err.find("plik jest za duży"), std::string::npos) << create.err;
  EXPECT_EQ(ReadWholeFile(dir / "a.dat"), before);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  // Directory order is unspecified, so the names are sorted before they are compared with the full
  // list.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.dat", "out", "src"}));
}

TEST(TrvPack, ListAndCheckShowControlBytesInNamesEscaped) {
  TempDir dir;
  std::string bytes;
  // The second entry's data runs past the end of the file, so that check names it too.
  ASSERT_TRUE(
      trv::BuildArchive({{"a\tb\nfake\t0\t0\t1.txt", "aaaa"}, {"\x1b[31mred\x7f\x81.txt", "bbbb"}}, bytes));
  WriteFile(dir / "a.dat", bytes.substr(0, bytes.size() - 2));
  const PackRun list = Pack({"list", dir / "a.dat"});
  // Printed raw, the first name would break the line and add a forged row with its own fields. Tab
  // and newline get their letter escapes, other bytes \x and two capital hex digits, including
  // 0x81, which Windows-1250 leaves unassigned. The names have 18 and 14 bytes, so the data starts
  // at 4 + (18 + 17) + (14 + 17) = 70.
  EXPECT_EQ(list.out, "a\\tb\\nfake\\t0\\t0\\t1.txt\t4\t70\t255\n\\x1B[31mred\\x7F\\x81.txt\t4\t74\t255\n");
  const PackRun check = Pack({"check", dir / "a.dat"});
  EXPECT_NE(check.err.find("„\\x1B[31mred\\x7F"), std::string::npos) << check.err;
  // ESC and DEL could act on a terminal, so neither may reach any of the four outputs, error
  // messages included.
  for (const std::string& text : {list.out, list.err, check.out, check.err}) {
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    EXPECT_EQ(text.find('\x7f'), std::string::npos);
  }
}

// What stands at ARCHIVE decides whether create may replace it.
TEST(TrvPack, CreateReplacesOnlyARegularFileAndKeepsItsMode) {
  struct Case {
    const char* label;
    // The function receives the archive's path and the temporary folder, so that a case can also
    // place a file beside the target.
    std::function<void(const std::string&, const TempDir&)> plant;
    std::vector<std::string> flags;
    int status;
    const char* inMessage;
  };
  // --force lifts the protection of a read-only file and nothing more: the link and the FIFO are
  // refused even with it. The two successful cases start from unusual modes, 0444 and 0640, so a
  // new file with default permissions would show up in the mode comparison.
  const Case cases[] = {
      {"a read-only archive",
       [](const std::string& at, const TempDir&) {
         WriteFile(at, "old");
         fs::permissions(at, fs::perms(0444));
       },
       {},
       1,
       "jest tylko do odczytu; nie zostaje zastąpiony (--force go zastępuje)"},
      {"a read-only archive with --force",
       [](const std::string& at, const TempDir&) {
         WriteFile(at, "old");
         fs::permissions(at, fs::perms(0444));
       },
       {"--force"},
       0,
       ""},
      {"an archive of mode 0640",
       [](const std::string& at, const TempDir&) {
         WriteFile(at, "old");
         fs::permissions(at, fs::perms(0640));
       },
       {},
       0,
       ""},
      {"a link to a file",
       [](const std::string& at, const TempDir& d) {
         WriteFile(d / "elsewhere.dat", "old");
         fs::create_symlink(d / "elsewhere.dat", at);
       },
       {"--force"},
       1,
       "to dowiązanie symboliczne"},
      {"a FIFO",
       [](const std::string& at, const TempDir&) { ASSERT_EQ(::mkfifo(at.c_str(), 0666), 0); },
       {"--force"},
       1,
       "nie jest zwykłym plikiem; nie zostaje zastąpiony"},
      {"a folder",
       [](const std::string& at, const TempDir&) { fs::create_directory(at); },
       {},
       1,
       "nie jest zwykłym plikiem; nie zostaje zastąpiony"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    WriteFile(dir / "src/kot.txt", "kot");
    const std::string target = dir / "a.dat";
    c.plant(target, dir);
    // symlink_status looks at the link itself. With status the link case would report the file
    // behind it, and a link replaced by a regular file would go unnoticed.
    const fs::file_status before = fs::symlink_status(target);
    std::vector<std::string> args = {"create", "--raw"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.insert(args.end(), {target, dir / "src"});
    const PackRun run = Pack(args);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_NE(run.err.find(c.inMessage), std::string::npos) << run.err;
    const fs::file_status after = fs::symlink_status(target);
    EXPECT_EQ(after.type(), before.type());
    EXPECT_EQ(after.permissions(), before.permissions());
    if (c.status == 0) {
      RESDATFILE reader(target);
      EXPECT_EQ(reader.ReadEntry(reader.Find("kot.txt")), "kot");
    } else if (before.type() == fs::file_type::regular) {
      EXPECT_EQ(ReadWholeFile(target), "old");
    }
    // Just the link case creates this file. It must keep its bytes, which proves that create did
    // not write through the link.
    if (fs::exists(dir / "elsewhere.dat")) {
      EXPECT_EQ(ReadWholeFile(dir / "elsewhere.dat"), "old");
    }
    // Two entries are src and a.dat, and elsewhere.dat makes a third in the link case.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
              fs::exists(dir / "elsewhere.dat") ? 3 : 2);  // no temporary file left
  }
}

// Sources that are no regular files are each reported and make the status 1; with --force the
// archive holds the rest.
TEST(TrvPack, CreateReportsEverySkippedSource) {
  TempDir dir;
  WriteFile(dir / "src/kot.txt", "kot");
  WriteFile(dir / "elsewhere/pies.txt", "pies");
  fs::create_directory_symlink(dir / "elsewhere", dir / "src/folder-link");
  fs::create_symlink(dir / "src/kot.txt", dir / "src/file-link.txt");  // a link to a file inside is packed
  // The two links point at each other, so resolving either one never ends at a file. The first is
  // created while its target does not exist yet, which symbolic links allow.
  fs::create_symlink(dir / "src/loop-b", dir / "src/loop-a");
  fs::create_symlink(dir / "src/loop-a", dir / "src/loop-b");
  fs::create_symlink(dir / "nothing", dir / "src/dangling");
  ASSERT_EQ(::mkfifo((dir / "src/fifo").c_str(), 0666), 0);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = dir / "src/socket";
  // sun_path is a short fixed array, and the strict comparison leaves room for the terminating
  // zero copied below. A very long temporary folder path would stop the test here and not overrun
  // the array.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  // Binding is what creates the socket's entry in the folder. Closing the descriptor later does
  // not remove it.
  ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  const PackRun run = Pack({"create", "--raw", "--force", dir / "a.dat", dir / "src"});
  ::close(sock);
  EXPECT_EQ(run.status, 1);
  // Every skipped source must be named in one run. Stopping at the first one would leave the other
  // messages out.
  for (const char* what :
       {"folder-link: błąd: pominięty: to link do folderu", "fifo: błąd: pominięty: to kolejka FIFO",
        "socket: błąd: pominięty: to gniazdo", "dangling: błąd: pominięty: to zerwany link",
        "loop-a: błąd: pominięty: to pętla linków", "loop-b: błąd: pominięty: to pętla linków"})
    EXPECT_NE(run.err.find(what), std::string::npos) << what << "\n" << run.err;
  RESDATFILE reader(dir / "a.dat");
  std::vector<std::string> names;
  for (const FILEENTRY& e : reader.Entries()) names.push_back(e.name);
  // The link is stored under its own name with the bytes of its target, so kot.txt is in the
  // archive twice under two names.
  EXPECT_EQ(names, (std::vector<std::string>{"file-link.txt", "kot.txt"}));
  EXPECT_EQ(reader.ReadEntry(reader.Find("file-link.txt")), "kot");
}

// check loads every entry as its type: a picture that decodes only in part, a sound cut short and
// a broken bitmap or sound are damaged, though the module shows or plays what it can of them.
TEST(TrvPack, CheckReportsEntriesThatDoNotLoadWhole) {
  TempDir dir;
  const std::string jpeg = archive_test::SolidJpeg(256, 192, QColor(10, 200, 10));
  // FF DA is the JPEG marker that starts the compressed picture data. Cutting halfway between it
  // and the end keeps the headers whole, so the picture opens and just its lower part is missing.
  // A missing marker must stop the test, as the cut position would be meaningless.
  const std::size_t scan = jpeg.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  ASSERT_TRUE(trv::WriteArchiveFile(dir / "a.dat",
                                    {{"fot\\cały.jpg"_cp, jpeg},
                                     {"fot\\ucięty.jpg"_cp, jpeg.substr(0, scan + (jpeg.size() - scan) / 2)},
                                     {"std\\zly.bmp", "BM nothing"},
                                     {"zly.wav", "RIFF"},
                                     {"dobry.wav", archive_test::MakeWave(10)},
                                     {"ucięty.wav"_cp, archive_test::MakeWave(10).substr(0, 60)}}));
  const PackRun check = Pack({"check", dir / "a.dat"});
  EXPECT_EQ(check.status, 1);
  // The four faults are the two cut files, zly.bmp and zly.wav. The count also clears dobry.wav,
  // which no later line looks for by name.
  EXPECT_EQ(FirstLine(check.out), "wpisów: 6, usterek: 4");
  EXPECT_NE(check.err.find("wpis „fot\\ucięty.jpg” jest uszkodzony: obrazek dekoduje się tylko częściowo"),
            std::string::npos)
      << check.err;
  EXPECT_NE(check.err.find("wpis „std\\zly.bmp” jest uszkodzony: to nie jest obrazek BMP"), std::string::npos)
      << check.err;
  EXPECT_NE(check.err.find("wpis „zly.wav” jest uszkodzony"), std::string::npos) << check.err;
  EXPECT_NE(check.err.find("wpis „ucięty.wav” jest uszkodzony: dźwięk zapowiada więcej bajtów"),
            std::string::npos)
      << check.err;
  // The intact picture must not be mentioned at all, which guards against a check that reports
  // every JPEG as partly decoded.
  EXPECT_EQ(check.err.find("cały"), std::string::npos) << check.err;
}

}  // namespace
