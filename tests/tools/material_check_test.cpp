// trv-pack check of a therapist's own material: one fixture folder per mistake, made from the
// starter folder of trv-pack new (over the sample archive) with one change, checked as a folder
// or, for what only an archive can hold, packed as it is (create --raw) and checked as an archive.
// Each mistake gives its own line "file:line: what: what to do".
#include <gtest/gtest.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "PackRun.h"
#include "archive/ArchiveTestUtil.h"
#include "archive/RESDATFILE.h"
#include "platform/Cp1250.h"
#include "platform/Sound.h"

namespace {

namespace fs = std::filesystem;
using archive_test::ReadWholeFile;
using archive_test::TempDir;
using archive_test::WriteFile;
using pack_test::Pack;
using pack_test::PackRun;

// A name used for the file in the folder, for the archive's entry and at the start of the
// findings, so the three have to agree to the letter.
const char kLevels[] = "trv_ZirwantelosPoziomy.txt";
const char kSets[] = "trv_ZirwantelosZestawy.txt";

// The sample is taken from the folder of the trv-pack under test, wherever PackPath finds that.
std::string SampleArchive() {
  return (fs::path(pack_test::PackPath()).parent_path() / "trv_Zirwantelos.dat").string();
}

// The starter folder, made once per test program.
const fs::path& Starter() {
  static TempDir dir;
  // The lambda runs at the first call and its result is kept. Tests that change the material copy
  // this folder first; only those that merely read it pass it to trv-pack directly.
  static const fs::path folder = [] {
    const fs::path f = dir / "starter";
    const PackRun run = Pack({"new", f.string(), "--from", SampleArchive()});
    // An ASSERT would not compile here, as it returns without a value from a lambda that must
    // return a path. A failure is recorded in the test that called first, and later tests go on
    // with whatever folder there is.
    EXPECT_EQ(run.status, 0) << run.err;
    return f;
  }();
  return folder;
}

// The text is added byte for byte right behind the file's last line feed. A text meant as whole
// lines must therefore bring its own line feed at the end, or the next call would continue the
// same line.
void Append(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
}

// A square of one half-transparent red, alpha 128 of 255. The alpha channel matters: it lets a
// test see which background the picture is laid on when it becomes a JPEG, which has no
// transparency.
std::string Png(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(QColor(200, 30, 30, 128));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

// One mistake and the line it must produce. Other findings may stand beside it, so two rows can
// make the same change and look for different lines, as the two that append an empty POZIOM 2 do.
struct Case {
  const char* label;
  std::function<void(const fs::path&)> change;
  // The two ways differ in what check sees. Of a folder it reports what create would make of it,
  // so UTF-8 text is only an info line with status 0. With --raw nothing is converted, so the same
  // text in an archive is an error with status 1.
  bool asArchive;        // packed with create --raw and checked as an archive
  const char* expected;  // the start of one line of the output
  // The exit status of check for the whole material, not for the expected line: an expected
  // warning can go with status 1 when the same change also causes an error, as an empty level
  // does.
  int status;
};

// The starter's levels file: line 1 POZIOM 1, lines 2 to 4 the items kot, dom, ser.
const Case kCases[] = {
    {"the material saved as UTF-8, in an archive", [](const fs::path&) {}, true,
     "trv_ZirwantelosPoziomy.txt:1: błąd: tekst zapisany w UTF-8, a moduł czyta Windows-1250", 1},
    {"the material saved as UTF-8, in a folder", [](const fs::path&) {}, false,
     "trv_ZirwantelosPoziomy.txt: info: zapisany w UTF-8: zamieniony na Windows-1250", 0},
    {"Notepad's Unicode (UTF-16), in an archive",
     [](const fs::path& d) { WriteFile(d / kLevels, std::string("\xFF\xFEP\0O\0", 6)); }, true,
     "trv_ZirwantelosPoziomy.txt: błąd: tekst zapisany w UTF-16 (Unicode z Notatnika)", 1},
    {"a Windows-1250 non-breaking space, in an archive",
     [](const fs::path& d) {
       WriteFile(d / kLevels, "POZIOM 1\n1 # kot koc pies kos\n2\xA0# kot koc pies kos\n");
     },
     true, "trv_ZirwantelosPoziomy.txt:3: błąd: twarda spacja (0xA0)", 1},
    {"bytes that are neither Windows-1250 nor UTF-8",
     [](const fs::path& d) { WriteFile(d / kLevels, "POZIOM 1\n1 # kot koc pies kos\nkot \x81\x98 pies\n"); },
     false, "trv_ZirwantelosPoziomy.txt:3: błąd: bajty, które nie są ani tekstem Windows-1250, ani UTF-8", 1},
    {"a misspelt keyword", [](const fs::path& d) { Append(d / kLevels, "POZOIM 2\n4 # kot koc pies kos\n"); },
     false, "trv_ZirwantelosPoziomy.txt:5: błąd: „POZOIM” wygląda na błędnie napisane POZIOM", 1},
    {"the keyword in the wrong case", [](const fs::path& d) { Append(d / kLevels, "Poziom 2\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: „Poziom” nie otwiera grupy: liczy się wielkość liter", 1},
    {"the other file's keyword", [](const fs::path& d) { Append(d / kSets, "POZIOM 2\n"); }, false,
     "trv_ZirwantelosZestawy.txt:5: błąd: „POZIOM” otwiera grupy w drugim pliku", 1},
    {"an item of two words", [](const fs::path& d) { Append(d / kLevels, "4 # kot pies\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: wiersz z # ma tylko 4 z co najmniej 5 elementów", 1},
    {"an item of three words", [](const fs::path& d) { Append(d / kLevels, "4 # kot pies koń\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: słów po znaku #: 3 zamiast czterech: pacjent zobaczy pusty kafelek",
     1},
    {"an item of five words", [](const fs::path& d) { Append(d / kLevels, "4 # kot pies koń mysz lis\n"); },
     false, "trv_ZirwantelosPoziomy.txt:5: błąd: słów po znaku #: 5 zamiast czterech", 1},
    {"an item before the first keyword",
     [](const fs::path& d) { WriteFile(d / kLevels, "0 # kot koc pies kos\n" + ReadWholeFile(d / kLevels)); },
     false, "trv_ZirwantelosPoziomy.txt:1: błąd: pozycja przed pierwszym wierszem POZIOM", 1},
    {"an item with nothing after its #", [](const fs::path& d) { Append(d / kLevels, "4 kot pies koń #\n"); },
     false, "trv_ZirwantelosPoziomy.txt:5: błąd: brak słów po znaku #", 1},
    {"an item without its #", [](const fs::path& d) { Append(d / kLevels, "4 kot pies koń mysz\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: brak znaku # przed słowami", 1},
    {"a word repeated", [](const fs::path& d) { Append(d / kLevels, "4 # kot pies kot koń\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: słowo „kot” powtarza się w pozycji", 1},
    {"a word with no letter", [](const fs::path& d) { Append(d / kLevels, "4 # kot ?! pies koń\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: słowo „” nie ma żadnej litery", 1},
    {"a missing picture", [](const fs::path& d) { Append(d / kLevels, "4 # lis pies koń mysz\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: brak obrazka „fot\\lis.jpg”: pacjent zobaczy pustą ramkę", 1},
    {"a picture as PNG in an archive",
     [](const fs::path& d) {
       fs::remove(d / "fot/kot.jpg");
       WriteFile(d / "fot/kot.png", Png(32));
     },
     true, "trv_ZirwantelosPoziomy.txt:2: błąd: jest „fot\\kot.png”, a moduł szuka „fot\\kot.jpg”", 1},
    {"a picture in a format nothing here reads, in an archive",
     [](const fs::path& d) {
       fs::remove(d / "fot/kot.jpg");
       // The extension is in capitals on purpose of the expected line: the archive's name comes
       // out in lower case, as fot\kot.heic. The length 12 keeps the leading zero bytes, and the
       // split literal keeps the f out of the escape \x18.
       WriteFile(d / "fot/kot.HEIC", std::string("\0\0\0\x18"
                                                 "ftypheic",
                                                 12));
     },
     true,
     "trv_ZirwantelosPoziomy.txt:2: błąd: jest „fot\\kot.heic” w formacie HEIC, którego ani moduł, ani "
     "trv-pack "
     "nie czyta",
     1},
    {"a CMYK picture, in an archive",
     [](const fs::path& d) { WriteFile(d / "fot/kot.jpg", test_support::CmykJpeg(32, 32, 0, 255, 255, 0)); },
     true,
     "trv_ZirwantelosPoziomy.txt:2: błąd: obrazek „fot\\kot.jpg”: obrazek JPEG w barwach drukarskich CMYK, "
     "których moduł nie pokazuje (",
     1},
    {"a damaged picture",
     [](const fs::path& d) {
       const std::string jpeg = ReadWholeFile(d / "fot/kot.jpg");
       // Two thirds of the file keep the header and lose the end of the picture data. The file is
       // thus still recognised as a JPEG, and the finding must be damage, not an unknown format.
       WriteFile(d / "fot/kot.jpg", jpeg.substr(0, jpeg.size() * 2 / 3));
     },
     false, "trv_ZirwantelosPoziomy.txt:2: błąd: obrazek „fot\\kot.jpg” jest uszkodzony", 1},
    {"a picture nobody can read",
     [](const fs::path& d) {
       fs::remove(d / "fot/kot.jpg");
       // The eight bytes that open every PNG, followed by plain text: the format is recognised,
       // but there is no picture to decode.
       WriteFile(d / "fot/kot.png", "\x89PNG\r\n\x1a\n and nothing more");
     },
     false, "fot/kot.png: błąd: nie da się odczytać obrazka", 1},
    {"a picture file larger than create reads",
     [](const fs::path& d) {
       fs::remove(d / "fot/kot.jpg");
       // A valid small picture comes first, so the size is the only thing to object to once the
       // file is stretched with zero bytes to 60,000,000, above the 50 MB limit.
       WriteFile(d / "fot/kot.png", Png(8));
       fs::resize_file(d / "fot/kot.png", 60'000'000);  // sparse: nothing is written
     },
     false, "fot/kot.png: błąd: plik ma 60 MB, więcej niż 50 MB, które create czyta", 1},
    {"the levels file misnamed",
     [](const fs::path& d) { fs::rename(d / kLevels, d / "trv_ZirwantelosPoziom.txt"); }, false,
     "trv_ZirwantelosPoziomy.txt: błąd: brak pliku poziomów: moduł nie wystartuje: zmień nazwę "
     "„trv_zirwantelospoziom.txt” na trv_ZirwantelosPoziomy.txt",
     1},
    {"an empty level", [](const fs::path& d) { Append(d / kLevels, "POZIOM 2\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: poziom 2 nie ma żadnej pozycji", 1},
    {"fewer levels than the panel offers", [](const fs::path&) {}, false,
     "trv_ZirwantelosPoziomy.txt:1: uwaga: poziomów jest 1, a ustawienia pozwalają zacząć od poziomu 12", 0},
    {"fewer categories than the panel offers", [](const fs::path&) {}, false,
     "trv_ZirwantelosZestawy.txt:1: uwaga: zestawów jest 1, a ustawienia oferują 9 kategorii (brak: Owoce i "
     "warzywa,",
     0},
    {"a group of 150 items",
     [](const fs::path& d) {
       // Together with the starter's three items this makes 150, numbered on from 4 to 150. All
       // have the same words, so each also counts as a repeated item; that is a warning and leaves
       // the status at 0.
       for (int i = 0; i < 147; ++i) Append(d / kLevels, std::to_string(i + 4) + " # kot koc pies kos\n");
     },
     false,
     "trv_ZirwantelosPoziomy.txt:1: uwaga: poziom 1: pozycji jest 150: losowanie pokaże każdą, ale grupa "
     "nigdy się nie kończy",
     0},
    {"a group of 200 items",
     [](const fs::path& d) {
       for (int i = 0; i < 197; ++i) Append(d / kLevels, std::to_string(i + 4) + " # kot koc pies kos\n");
     },
     false,
     "trv_ZirwantelosPoziomy.txt:1: uwaga: poziom 1: pozycji jest 200: losowanie pokazuje tylko 150 "
     "pierwszych "
     "(od wiersza 152 żadnej)",
     0},
    {"an item given twice", [](const fs::path& d) { Append(d / kLevels, "4 # kot koc pies kos\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: uwaga: ta sama pozycja co w wierszu 2", 0},
    {"an empty level after the one trained", [](const fs::path& d) { Append(d / kLevels, "POZIOM 2\n"); },
     false,
     "trv_ZirwantelosPoziomy.txt:1: uwaga: poziom 1: przy dobrych wynikach sesja przejdzie na poziom 2, "
     "który "
     "jest pusty",
     1},
    {"an empty category after the one trained", [](const fs::path& d) { Append(d / kSets, "ZESTAWY 2\n"); },
     false,
     "trv_ZirwantelosZestawy.txt:1: uwaga: zestaw 1: przy dobrych wynikach sesja przejdzie na zestaw 2", 1},
    {"a level of two items next to the one trained",
     [](const fs::path& d) { Append(d / kLevels, "POZIOM 2\n4 # kot koc pies kos\n5 # dom dym dąb blok\n"); },
     false,
     "trv_ZirwantelosPoziomy.txt:1: uwaga: poziom 1: przy dobrych wynikach sesja przejdzie na poziom 2, "
     "który "
     "ma tylko 2 pozycji",
     0},
    {"a level of two items",
     [](const fs::path& d) { Append(d / kLevels, "POZIOM 2\n4 # kot koc pies kos\n5 # dom dym dąb blok\n"); },
     false,
     "trv_ZirwantelosPoziomy.txt:5: uwaga: poziom 2: pozycji jest tylko 2: po każdym przejściu sesja zmienia "
     "poziom (żaden wynik nie mieści się w 60-79%): dopisz pozycje, razem co najmniej 3",
     0},
    {"an empty category before one",
     [](const fs::path& d) { WriteFile(d / kSets, "ZESTAWY 1\nZESTAWY 2\n1 # kot koc pies kos\n"); }, false,
     "trv_ZirwantelosZestawy.txt:2: uwaga: zestaw 2: przy słabych wynikach sesja cofnie się na zestaw 1", 1},
    {"a word wider than its tile",
     [](const fs::path& d) { Append(d / kLevels, "4 # kot pies koń konstantynopolitańczykowianeczka\n"); },
     false,
     "trv_ZirwantelosPoziomy.txt:5: uwaga: przy 1024 x 768 kafelki tej pozycji zmaleją z 28 do 13 pt, żeby "
     "zmieściło się „konstantynopolitańczykowianeczka”",
     0},
    {"a sentence wider than the slot",
     [](const fs::path& d) {
       // The long text before the # is what has to fit the answer slot. The expected line stops
       // before the reduced size, so the exact number of points, which depends on how wide the
       // text is measured, is left open.
       Append(d / kLevels,
              "4 na tym obrazku widzimy bardzo dużego i bardzo czarnego # kot pies koń mysz / kot\n");
     },
     false, "trv_ZirwantelosPoziomy.txt:5: uwaga: przy 1024 x 768 pole odpowiedzi zmaleje z 28 do ", 0},
    {"a character Windows-1250 lacks",
     [](const fs::path& d) { Append(d / kLevels, "4 # kot pies koń 猫\n"); }, false,
     "trv_ZirwantelosPoziomy.txt:5: błąd: kolumna 18: znaku „猫” (U+732B) nie ma w Windows-1250", 1},
    {"a missing clock bitmap", [](const fs::path& d) { fs::remove(d / "std/clock_4_10.bmp"); }, false,
     "std\\clock_4_10.bmp: błąd: brak: zegar pokaże w tym miejscu pusty kafelek", 1},
    {"a missing sound", [](const fs::path& d) { fs::remove(d / "minął czas.wav"); }, false,
     "minął czas.wav: błąd: brak: pacjent go nie usłyszy", 1},
    {"a damaged sound", [](const fs::path& d) { WriteFile(d / "_ping_zle.wav", "RIFF"); }, false,
     "_ping_zle.wav: błąd: dźwięk jest uszkodzony", 1},
};

// Without this overload GoogleTest would print the struct's bytes as the parameter of a failing
// case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class MaterialCheck : public testing::TestWithParam<Case> {};

// Every case takes the same path: a fresh copy of the starter, one change, an optional raw
// packing, then one check whose status and output are examined.
TEST_P(MaterialCheck, GivesTheMistakesLine) {
  const Case& c = GetParam();
  TempDir dir;
  const fs::path folder = dir / "material";
  // The copy is recursive because the pictures and the clock bitmaps lie in subfolders. Each case
  // gets its own, so a removed picture is missing in that case alone.
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  c.change(folder);
  PackRun run;
  if (c.asArchive) {
    const PackRun create = Pack({"create", "--raw", dir / "a.dat", folder});
    // Raw packing must succeed although the material has a mistake. If it fails there is no
    // archive to check, so the test stops here rather than report a missing line.
    ASSERT_EQ(create.status, 0) << create.err;
    run = Pack({"check", dir / "a.dat"});
  } else {
    run = Pack({"check", folder});
  }
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  bool found = false;
  std::istringstream lines(run.out);
  // Only a match at position 0 counts, so the file name and line number at the start of the
  // expected text are compared too. The rest of the line, mostly the advice, is free to change.
  for (std::string line; std::getline(lines, line);) found = found || line.rfind(c.expected, 0) == 0;
  EXPECT_TRUE(found) << "no line starting with\n  " << c.expected << "\nin\n" << run.out << run.err;
}

// Each character of the label other than an ASCII letter or digit becomes an underscore, as
// GoogleTest's names require: "a word repeated" gives a_word_repeated. Labels must stay different
// after this, since duplicate names are refused.
INSTANTIATE_TEST_SUITE_P(Mistakes, MaterialCheck, testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (const char* p = info.param.label; *p != '\0'; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// The starter folder is a whole recipe: it checks without an error (the two warnings say that it
// has one level and one category), packs, and its archive checks the same.
TEST(MaterialCheck, TheStarterFolderPacksAndChecksClean) {
  TempDir dir;
  // The shared folder is used without a copy, because check, and create without --speak, are only
  // asked to read it here.
  const PackRun folderCheck = Pack({"check", Starter()});
  EXPECT_EQ(folderCheck.status, 0) << folderCheck.out;
  // The starter is UTF-8, and its conversion is reported as info, which enters neither count. That
  // is why the total can be 0 errors and 2 warnings although more than two lines are printed.
  EXPECT_NE(folderCheck.out.find("błędów: 0, uwag: 2\n"), std::string::npos) << folderCheck.out;
  const PackRun create = Pack({"create", dir / "a.dat", Starter()});
  ASSERT_EQ(create.status, 0) << create.err;
  EXPECT_EQ(create.out, dir / "a.dat" + ": zapisano (błędów: 0, uwag: 2)\n") << "a therapist sees it worked";
  const PackRun archiveCheck = Pack({"check", dir / "a.dat"});
  EXPECT_EQ(archiveCheck.status, 0) << archiveCheck.out;
  // The archive holds text already converted to Windows-1250, so the UTF-8 error of a raw archive
  // must not appear and the counts must equal the folder's.
  EXPECT_NE(archiveCheck.out.find("błędów: 0, uwag: 2\n"), std::string::npos) << archiveCheck.out;
  EXPECT_TRUE(fs::exists(Starter() / "README.txt"));
  RESDATFILE archive(dir / "a.dat");
  // A negative index means that there is no such entry. The name is asked in lower case, the form
  // in which the check's findings show the archive's file names.
  EXPECT_LT(archive.Find("readme.txt"), 0) << "the README stays out of the archive";
}

// create refuses an archive whose check finds an error, and writes it with --force (exit 1).
TEST(MaterialCheck, CreateRefusesErrorsUnlessForced) {
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  Append(folder / kLevels, "4 # lis pies koń mysz\n");
  const PackRun refused = Pack({"create", dir / "a.dat", folder});
  EXPECT_EQ(refused.status, 1);
  // create reports its findings on standard error, whereas check writes them to standard output;
  // the tests read one or the other accordingly.
  EXPECT_NE(refused.err.find("trv_ZirwantelosPoziomy.txt:5: błąd: brak obrazka"), std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(dir / "a.dat"));
  // One entry is left, the material folder itself. Besides a.dat this would also catch a
  // half-written file left under any other name next to it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "no temporary file";
  const PackRun forced = Pack({"create", "--force", dir / "a.dat", folder});
  // Forcing changes whether the archive is written, not the verdict: the status stays 1, so a
  // script can still tell that the material has errors.
  EXPECT_EQ(forced.status, 1);
  EXPECT_TRUE(fs::exists(dir / "a.dat"));
}

// A character Windows-1250 lacks and a picture nobody can read do not hide the other mistakes of
// the material: check and sheet name them all, each once; create names them too and writes
// nothing, even forced.
TEST(MaterialCheck, AFileThatCannotBeConvertedHidesNoOtherMistake) {
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  Append(folder / kLevels, "4 # kot pies koń 猫\n5 # lis pies koń\n");
  fs::remove(folder / "fot/dom.jpg");
  WriteFile(folder / "fot/dom.png", "\x89PNG\r\n\x1a\n and nothing more");
  // The list mixes a text that cannot be encoded, a picture that cannot be converted and ordinary
  // mistakes, including a warning from the other text file. Each must appear although the first
  // two prevent an archive.
  const char* expected[] = {
      "trv_ZirwantelosPoziomy.txt:5: błąd: kolumna 18: znaku „猫” (U+732B) nie ma w Windows-1250",
      "fot/dom.png: błąd: nie da się odczytać obrazka",
      "trv_ZirwantelosPoziomy.txt:6: błąd: słów po znaku #: 3 zamiast czterech",
      "trv_ZirwantelosPoziomy.txt:6: błąd: brak obrazka „fot\\lis.jpg”",
      "trv_ZirwantelosZestawy.txt:1: uwaga: zestawów jest 1",
  };
  const PackRun check = Pack({"check", folder});
  EXPECT_EQ(check.status, 1);
  for (const char* line : expected)
    EXPECT_NE(check.out.find(line), std::string::npos) << line << "\n" << check.out;
  // These would be consequences of mistakes already named: the word left without its one
  // character, and the picture that could not be made from dom.png.
  for (const char* again : {"trv_ZirwantelosPoziomy.txt:5: błąd: słowo", "„fot\\dom.jpg” jest uszkodzony"})
    EXPECT_EQ(check.out.find(again), std::string::npos) << "said twice: " << again << "\n" << check.out;
  const PackRun sheet = Pack({"sheet", folder, "--out", dir / "sheet.html"});
  // The sheet is a page for looking at the material, so it is written with status 0 even when
  // check gives 1 for the same folder.
  EXPECT_EQ(sheet.status, 0) << sheet.err;
  const std::string html = ReadWholeFile(dir / "sheet.html");
  EXPECT_NE(html.find("znaku „猫” (U+732B) nie ma w Windows-1250"), std::string::npos)
      << "the sheet says it too";
  EXPECT_EQ(html.find("„fot\\dom.jpg” jest uszkodzony"), std::string::npos);
  for (const char* flag : {"", "--force"}) {
    SCOPED_TRACE(flag);
    std::vector<std::string> args = {"create"};
    // For the empty flag nothing is added. An empty string in the list would reach trv-pack as an
    // argument of its own and shift the meaning of those after it.
    if (*flag) args.push_back(flag);
    args.push_back(dir / "a.dat");
    args.push_back(folder);
    const PackRun create = Pack(args);
    EXPECT_EQ(create.status, 1);
    EXPECT_NE(create.err.find(expected[2]), std::string::npos) << create.err;
    // Here --force makes no difference, unlike for a missing picture: a character without a
    // Windows-1250 code and an undecodable file leave nothing that could be stored.
    EXPECT_FALSE(fs::exists(dir / "a.dat"));
  }
}

// A photo whose metadata outgrow what the module reads: the header is said too large, not the
// picture damaged, and said once.
TEST(MaterialCheck, APhotoWithAHugeHeaderIsSaidToHaveOne) {
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  const std::string photo = ReadWholeFile(folder / "fot/dom.jpg");
  // The two bytes that start a JPEG are split off below and the segments put right behind them, so
  // the file must really begin with them.
  ASSERT_EQ(photo.substr(0, 2), "\xFF\xD8");
  // 17 MB of EXIF in APP1 segments of 64 KiB, as a camera's maker notes may grow.
  std::string exif = "\xFF\xE1\xFF\xFF" + std::string("Exif\0\0", 6);
  // A segment's length field counts itself but not the two marker bytes. With the largest length,
  // 65535, the whole segment is therefore 2 + 65535 = 65537 bytes, filled up with zeros.
  exif.resize(2 + 65535, '\0');
  std::string big = photo.substr(0, 2);
  // The integer division gives 259, so 260 segments are added: 260 * 65537 = 17,039,620 bytes,
  // more than 16 MiB, which is 16,777,216. Rounding down alone would stay just below 17 MB.
  for (int i = 0; i < 17 * 1000000 / 65537 + 1; ++i) big += exif;
  // The rest of the photo follows unchanged, so the picture itself is whole and merely starts too
  // far into the file.
  WriteFile(folder / "fot/dom.jpg", big + photo.substr(2));
  const PackRun check = Pack({"check", folder});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(
      check.out.find("fot/dom.jpg: błąd: nagłówek zdjęcia (EXIF i inne metadane) jest za duży: zajmuje 17 MB "
                     "z 17 MB, a moduł czyta obrazki do 16 MiB"),
      std::string::npos)
      << check.out;
  // The word may appear nowhere in the output: neither for the file itself nor for the item that
  // uses the picture.
  EXPECT_EQ(check.out.find("uszkodzony"), std::string::npos) << check.out;
}

// What create makes of a therapist's files: UTF-8 text becomes Windows-1250 with CR LF; a PNG
// (transparent parts over white) and a BMP become JPEG named .jpg; a .jpeg is renamed; a picture
// far larger than the window shows is scaled down with a note.
TEST(MaterialCheck, CreateConvertsTextAndPictures) {
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  // The originals are removed so that fot\kot.jpg and fot\dom.jpg in the archive can only come
  // from the PNG and the BMP added below.
  fs::remove(folder / "fot/kot.jpg");
  fs::remove(folder / "fot/dom.jpg");
  fs::rename(folder / "fot/ser.jpg", folder / "fot/ser.jpeg");
  WriteFile(folder / "fot/kot.png", Png(32));
  // The longer side is brought to 1024 and the other follows: 1500 * 1024 / 3000 = 512. The
  // proportions stay, which the size check at the end confirms.
  WriteFile(folder / "fot/dom.bmp", test_support::SolidBmp(3000, 1500, QColor(0, 0, 200)));
  const PackRun create = Pack({"create", dir / "a.dat", folder});
  ASSERT_EQ(create.status, 0) << create.err;
  EXPECT_NE(create.err.find("fot/dom.bmp: info: zmniejszony z 3000 x 1500 do 1024 x 512 pikseli"),
            std::string::npos)
      << create.err;

  RESDATFILE archive(dir / "a.dat");
  const std::string levels = archive.ReadEntry(archive.Find(kLevels));
  // The first ten characters stand at the very start, so no byte order mark precedes the keyword.
  EXPECT_EQ(levels.substr(0, 10), "POZIOM 1: ");
  // B3 is ł and B9 is ą in Windows-1250. The literal is broken after \xB3 because the a that
  // follows is a hexadecimal digit and would otherwise become part of the escape.
  EXPECT_NE(levels.find("przyk\xB3"
                        "adowy poziom - zast\xB9p go w\xB3"
                        "asnym\r\n1 # kot"),
            std::string::npos)
      << levels;
  // The first line feed must directly follow a carriage return. With no CR LF at all the right
  // side wraps round to 0, which cannot equal the position of a line feed in a text starting with
  // POZIOM, so the check fails then too.
  EXPECT_EQ(levels.find('\n'), levels.find("\r\n") + 1);
  for (const char* name : {"fot\\kot.jpg", "fot\\dom.jpg", "fot\\ser.jpg"}) {
    const int at = archive.Find(name);
    ASSERT_GE(at, 0) << name;
    // An empty answer from Inspect means that it has no objection to the entry; this covers the
    // converted pictures as well as the one that was only renamed.
    EXPECT_TRUE(archive.Inspect(at).empty()) << name;
  }
  EXPECT_LT(archive.Find("fot\\kot.png"), 0);
  QImage kot;
  archive.LoadJpg(archive.Find("fot\\kot.jpg"), kot);
  EXPECT_EQ(kot.size(), QSize(32, 32));
  const QColor over = kot.pixelColor(16, 16);  // half red over white
  // At alpha 128 the red is 200 * 128 / 255 + 255 * 127 / 255, about 227, and the green 30 * 128 /
  // 255 + 127, about 142. The margin of 8 covers rounding and JPEG loss; over black the red would
  // be only about 100.
  EXPECT_NEAR(over.red(), 228, 8);
  EXPECT_NEAR(over.green(), 142, 8);
  QImage dom;
  archive.LoadJpg(archive.Find("fot\\dom.jpg"), dom);
  EXPECT_EQ(dom.size(), QSize(1024, 512));
}

}  // namespace

namespace {

// Takes the first of the two paths that this user may execute. The empty string means that there
// is no browser, and the caller then skips the part that needs one.
std::string Chromium() {
  for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (::access(path, X_OK) == 0) return path;
  return "";
}

// The search goes on one character after each hit, so overlapping occurrences would count
// separately; the tags counted here cannot overlap.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The sheet of a folder with one mistake: every item once, grouped, the right word marked, the
// finding beside its item, the pictures inside the page; in Chromium at the width of A4 it shows
// the groups' headings and the mistaken item's red frame.
TEST(Sheet, ShowsEveryItemWithItsFindingsInOneSelfContainedPage) {
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  Append(folder / kLevels, "4 # lis pies koń mysz\n");
  const std::string page = dir / "sheet.html";
  const PackRun run = Pack({"sheet", folder, "--out", page});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, page + ": zapisano\n");
  const std::string html = ReadWholeFile(page);
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("http"), std::string::npos) << "nothing to download";
  // Equal counts mean that every src on the page is an embedded JPEG. A picture referred to by
  // file name would raise only the first count.
  EXPECT_EQ(Count(html, "src=\""), Count(html, "src=\"data:image/jpeg;base64,"));
  EXPECT_EQ(Count(html, "<div class=\"item\">") + Count(html, "<div class=\"item bad\">"), 7)
      << "four items of the level and three of the set";
  EXPECT_EQ(Count(html, "<img "), 6) << "one picture is missing";
  EXPECT_NE(html.find("<h2>Poziom 1 "), std::string::npos);
  EXPECT_NE(html.find("<h2>Zestaw 1 "), std::string::npos);
  // The first word after the # is the right answer, and it alone carries the class; the next word
  // follows as a plain list entry.
  EXPECT_NE(html.find("<li class=\"right\">kot</li>\n<li>koc</li>"), std::string::npos);
  const std::size_t bad = html.find("<div class=\"item bad\">");
  ASSERT_NE(bad, std::string::npos);
  // The card is cut from its opening tag to the end of its findings. The search for the closing
  // tags starts at the findings because the word list of the same card is a list too and could end
  // it early.
  const std::string card =
      html.substr(bad, html.find("</ul>\n</div>", html.find("class=\"findings\"", bad)) - bad);
  EXPECT_NE(card.find("(wiersz 5)"), std::string::npos) << card;
  EXPECT_NE(card.find("brak obrazka<br>fot\\lis.jpg"), std::string::npos) << card;
  EXPECT_NE(card.find("trv_ZirwantelosPoziomy.txt:5: błąd: brak obrazka"), std::string::npos) << card;

  const std::string chromium = Chromium();
  // The checks of the page's text are already done at this point; without a browser only the look
  // of the page goes unchecked, and the test is shown as skipped.
  if (chromium.empty()) GTEST_SKIP() << "no chromium (scripts/setup installs it)";
  const std::string png = dir / "sheet.png";
  // Chromium does not start as root with its sandbox on, hence the switch for user id 0. The
  // profile lies in the temporary folder, away from the user's own. The width 794 is A4's 210 mm
  // at 96 pixels per inch, and timeout ends a browser that hangs.
  const std::string command = "timeout 120 " + chromium + " --headless --disable-gpu " +
                              (::geteuid() == 0 ? "--no-sandbox " : "") +
                              "--no-first-run --disable-background-networking --disable-component-update "
                              "--disable-sync --hide-scrollbars --user-data-dir=" +
                              (dir / "profile") + " --window-size=794,1500 --screenshot=" + png + " file://" +
                              page + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  QImage shot(QString::fromStdString(png));
  ASSERT_FALSE(shot.isNull());
  int heading = 0, red = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      // The comparison adds 1 for each pixel of exactly this colour, so blended edge pixels are
      // not counted.
      heading += c == QColor(125, 210, 164);
      red += c == QColor(176, 0, 0);
    }
  // The limit is 28,000 pixels, two bands of 700 x 20, so a single heading of that size is not
  // enough.
  EXPECT_GT(heading, 2 * 700 * 20) << "the two groups' headings";
  EXPECT_GT(red, 4 * 200) << "the mistaken item's frame";
}

// Material and folder names are text on the sheet, never markup: a word, a group's title and the
// title (the folder) with <, >, &, quotes and an apostrophe.
TEST(Sheet, WritesTheMaterialsCharactersAsText) {
  TempDir dir;
  // These characters are valid in a Linux file name, and the folder's name becomes the page's
  // title, so the title is put to the same trial as the words.
  const fs::path folder = dir / "m<i>&'";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  // The new group has no pictures for its words. The sheet is still written, and the missing file
  // names derived from those words have to be escaped as well.
  Append(folder / kLevels, "POZIOM 2 <b>\"ptaki\" & ryby</b>\n1 # k<o>t p&s \"ab\" o'k\n");
  const std::string page = dir / "sheet.html";
  const PackRun run = Pack({"sheet", folder, "--out", page});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string html = ReadWholeFile(page);
  // The raw forms may stand nowhere in the page, attributes included. This also means that the
  // page's own markup must not use plain b or i tags, or the check would fail without any fault in
  // the escaping.
  for (const char* raw : {"<o>", "<b>", "<i>", "p&s", "\"ab\"", "o'k"})
    EXPECT_EQ(html.find(raw), std::string::npos) << raw;
  for (const char* text :
       {"&lt;b&gt;&quot;ptaki&quot; &amp; ryby&lt;/b&gt;", "<li class=\"right\">k&lt;o&gt;t</li>",
        "<li>p&amp;s</li>", "<li>&quot;ab&quot;</li>", "<li>o&#39;k</li>", "m&lt;i&gt;&amp;&#39;"})
    EXPECT_NE(html.find(text), std::string::npos) << text;
}

}  // namespace

namespace {

// create --speak: the speech synthesizer records every word that has none, create packs the
// recordings and lists them as synthetic; check then names the words left without one, and a
// recording put in place of a synthetic one is the therapist's own.
TEST(Recordings, SpeakMakesTheMissingOnesAndCheckNamesWhatIsLeft) {
  // The shell's command -v gives a non-zero status when the program is not found, and the test is
  // then skipped rather than failed.
  if (std::system("command -v espeak-ng > /dev/null") != 0)
    GTEST_SKIP() << "no espeak-ng (scripts/setup installs it)";
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  // Without any recording check says nothing of them.
  const PackRun plain = Pack({"check", folder});
  EXPECT_EQ(plain.out.find("nagrani"), std::string::npos) << plain.out;

  fs::create_directories(folder / "glos");
  // A sound of the starter serves as the therapist's recording: it is a valid WAVE, and its bytes
  // can be compared later to see whether anything replaced it.
  const std::string own = ReadWholeFile(folder / "_ping_dobrze.wav");
  archive_test::WriteFile(folder / "glos" / "kot.wav", own);
  // With --speak create also writes into the material folder: the new recordings and their list
  // appear in glos beside kot.wav, so a later run finds them there.
  const PackRun speak = Pack({"create", "--speak", dir / "a.dat", folder});
  ASSERT_EQ(speak.status, 0) << speak.out << speak.err;
  EXPECT_EQ(speak.out.find("słowa kot\n"), std::string::npos) << "kot has its own";
  EXPECT_NE(speak.out.find("create --speak: nagranie syntetyczne słowa dom\n"), std::string::npos)
      << speak.out;
  ASSERT_TRUE(fs::exists(folder / "glos" / "dom.wav"));
  EXPECT_EQ(ReadWholeFile(folder / "glos" / "kot.wav"), own);
  RESDATFILE archive(dir / "a.dat");
  const int dom = archive.Find("glos\\dom.wav");
  ASSERT_GE(dom, 0);
  // Each ReadEntry result lasts to the end of the whole expression, so the pointer from the first
  // call is still valid while CheckWave reads.
  EXPECT_TRUE(trv::sound::CheckWave(archive.ReadEntry(dom).data(), archive.ReadEntry(dom).size()));
  const std::string list = ReadWholeFile(folder / "glos" / "synteza.txt");
  // The list has one line for each synthetic recording: the word, a tab and the size of its file
  // in bytes.
  EXPECT_NE(list.find("dom\t" + std::to_string(fs::file_size(folder / "glos" / "dom.wav")) + "\n"),
            std::string::npos)
      << list;

  // The therapist records dom herself and removes ser's recording; dziadek gets a broken one.
  archive_test::WriteFile(folder / "glos" / "dom.wav", own);
  fs::remove(folder / "glos" / "ser.wav");
  archive_test::WriteFile(folder / "glos" / "dziadek.wav", "RIFF\x04\0\0\0WAVE");
  const PackRun check = Pack({"check", folder});
  EXPECT_NE(check.out.find("trv_ZirwantelosPoziomy.txt:4: uwaga: słowo „ser” nie ma nagrania"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("glos\\dziadek.wav: uwaga: nagranie słowa „dziadek” nie nadaje się na podpowiedź"),
            std::string::npos)
      << check.out;
  const std::size_t note = check.out.find("glos\\synteza.txt: info: nagrania syntetyczne (espeak-ng) słów: ");
  ASSERT_NE(note, std::string::npos) << check.out;
  // Only the rest of this one line is examined, because the words also occur in other findings of
  // the same output.
  const std::string noteLine = check.out.substr(note, check.out.find('\n', note) - note);
  // synteza.txt was not touched since create wrote it and still names dom. check must therefore
  // notice by itself that the file in glos is no longer the one listed.
  EXPECT_EQ(noteLine.find("dom"), std::string::npos) << "dom is her own now: " << noteLine;
  EXPECT_EQ(noteLine.find("kot"), std::string::npos) << noteLine;
  EXPECT_EQ(noteLine.find("dziadek"), std::string::npos) << noteLine;
  // Of the starter's six words kot and dom now have the therapist's recording, ser has none and
  // dziadek's is broken, which leaves two.
  EXPECT_NE(noteLine.find("słów: 2 (niemowlę, babcia)"), std::string::npos) << noteLine;
  // The sheet says which recording is whose.
  const PackRun sheet = Pack({"sheet", folder, "--out", dir / "s.html"});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  const std::string page = ReadWholeFile(dir / "s.html");
  EXPECT_NE(page.find("nagranie: własne"), std::string::npos);
  EXPECT_NE(page.find("nagranie: syntetyczne (espeak-ng)"), std::string::npos);
}

}  // namespace

namespace {

// Recordings brought as FLAC or OGG are packed as WAVE under the .wav name the module asks for;
// one that is no recording, or too long for a cue, is refused with its file named.
TEST(Recordings, FlacAndOggBecomeWaveAndBrokenOnesAreRefused) {
  if (std::system("command -v sox > /dev/null") != 0) GTEST_SKIP() << "no sox (scripts/setup installs it)";
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  fs::create_directories(folder / "glos");
  const std::string ping = (folder / "_ping_dobrze.wav").string();
  // sox chooses the output format by the file's extension. The single quotes keep the shell from
  // splitting the paths.
  ASSERT_EQ(std::system(("sox '" + ping + "' '" + (folder / "glos" / "kot.flac").string() + "'").c_str()), 0);
  ASSERT_EQ(std::system(("sox '" + ping + "' '" + (folder / "glos" / "dom.ogg").string() + "'").c_str()), 0);
  const PackRun create = Pack({"create", dir / "a.dat", folder});
  ASSERT_EQ(create.status, 0) << create.out << create.err;
  RESDATFILE archive(dir / "a.dat");
  for (const char* name : {"glos\\kot.wav", "glos\\dom.wav"}) {
    const int at = archive.Find(name);
    ASSERT_GE(at, 0) << name;
    const std::string wave = archive.ReadEntry(at);
    EXPECT_TRUE(trv::sound::CheckWave(wave.data(), wave.size())) << name;
  }
  // The source file must not be packed beside the WAVE made from it.
  EXPECT_LT(archive.Find("glos\\kot.flac"), 0);

  const struct {
    const char* file;
    std::string bytes;
    const char* expected;
  } bad[] = {
      {"ser.ogg", "OggS to nie jest nagranie",
       "glos/ser.ogg: błąd: to nie jest nagranie, które da się odczytać"},
      {"ser.flac", "", "glos/ser.flac: błąd: to nie jest nagranie, które da się odczytać"},
  };
  // Each bad file goes into a fresh copy of the folder that was just packed without complaint, so
  // the refusal can only come from that file. ser has no other recording there.
  for (const auto& c : bad) {
    TempDir one;
    const fs::path f = one / "material";
    fs::copy(folder, f, fs::copy_options::recursive);
    archive_test::WriteFile(f / "glos" / c.file, c.bytes);
    const PackRun refused = Pack({"create", one / "a.dat", f});
    EXPECT_EQ(refused.status, 1) << c.file;
    EXPECT_NE(refused.err.find(c.expected), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(one / "a.dat")) << c.file;
  }
  // Ten minutes of silence: too long to be a cue.
  TempDir longOne;
  const fs::path f = longOne / "material";
  fs::copy(folder, f, fs::copy_options::recursive);
  // sox makes silence without an input file: 600 s at 8000 Hz in one channel. The file itself
  // stays small in FLAC, so what has to be noticed is the length of the sound, not the size of the
  // file.
  ASSERT_EQ(
      std::system(("sox -n -r 8000 -c 1 '" + (f / "glos" / "ser.flac").string() + "' trim 0 600").c_str()),
      0);
  const PackRun tooLong = Pack({"create", longOne / "a.dat", f});
  EXPECT_EQ(tooLong.status, 1);
  // The finding gives the length, the rate and the channels of the sound, so they must have been
  // read from the file; a mere "cannot be read" would not pass.
  EXPECT_NE(tooLong.err.find("glos/ser.flac: błąd: nagranie trwa 600 s (8000 Hz, kanałów: 1)"),
            std::string::npos)
      << tooLong.err;
}

}  // namespace
