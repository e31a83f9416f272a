// trv-pack of a folder as real devices and editors leave it: phone photos with an Exif turn, a
// print shop's CMYK picture, WebP, a format nothing here reads, text from Notepad (UTF-16), from
// LibreOffice (non-breaking spaces), from a Mac (decomposed letters in words and file names), and
// links out of the folder. Each gives its finding on its line, and what create packs is what the
// module shows as the therapist meant it.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "PackRun.h"
#include "archive/ArchiveTestUtil.h"
#include "archive/RESDATFILE.h"
#include "common/TestPictures.h"
#include "platform/Cp1250.h"
#include "platform/JpegHeader.h"

namespace {

namespace fs = std::filesystem;
using archive_test::ReadWholeFile;
using archive_test::TempDir;
using archive_test::WriteFile;
using pack_test::Pack;
using pack_test::PackRun;
using test_support::QuarteredImage;
using test_support::WithExifOrientation;

const char kLevels[] = "trv_ZirwantelosPoziomy.txt";

// The static lambda runs trv-pack new on the first call only; later calls return the same path.
// The folder is therefore shared by all tests of the program, and a test must copy it before
// changing anything in it.
const fs::path& Starter() {
  static TempDir dir;
  static const fs::path folder = [] {
    const fs::path f = dir / "starter";
    // The sample archive is looked for beside the trv-pack program itself, so both come from the
    // same build folder.
    const std::string sample =
        (fs::path(pack_test::PackPath()).parent_path() / "trv_Zirwantelos.dat").string();
    const PackRun run = Pack({"new", f.string(), "--from", sample});
    EXPECT_EQ(run.status, 0) << run.err;
    return f;
  }();
  return folder;
}

// Binary mode keeps the bytes as given, which matters for the cases that bring their own line ends
// and odd spaces. Nothing is put before the text: it becomes a line of its own only because the
// file already ends with a line feed.
void Append(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << text;
}

// Encodes in memory through Qt. When Qt has no writer for the format the expectation fails with
// the format's name, instead of a later check failing on an empty picture.
std::string Encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, format)) << format;
  return bytes.toStdString();
}

// The quartered picture as a phone stores it with the given Exif orientation.
std::string PhonePhoto(int orientation, int width = 80, int height = 40) {
  // The pixels are stored lying down and only the tag tells of the turn: 80 x 40 with orientation
  // 6 is shown as 40 x 80. Quality 95 without colour subsampling keeps the quarters' colours
  // distinct. The same arguments must give the same bytes, since one case compares the packed file
  // with a second call.
  return WithExifOrientation(trv::EncodeJpeg(QuarteredImage(width, height), 95, trv::JpegSubsampling::k444),
                             orientation);
}

// The colours of a picture's four corners, rounded to full or no red, green and blue.
std::string Corners(const QImage& image) {
  // The corners are written in reading order, so a turn or a mirroring shows as a different order
  // of the groups. A red corner stored by JPEG as 250, 6, 3 gives "R-- ", the same as pure red.
  std::string out;
  // The samples lie two pixels inside the edges and are counted from each edge, so pictures of
  // different sizes can be compared with each other.
  for (const QPoint p : {QPoint(2, 2), QPoint(image.width() - 3, 2), QPoint(2, image.height() - 3),
                         QPoint(image.width() - 3, image.height() - 3)}) {
    const QRgb c = image.pixel(p);
    out += std::string(qRed(c) > 128 ? "R" : "-") + (qGreen(c) > 128 ? "G" : "-") +
           (qBlue(c) > 128 ? "B" : "-") + " ";
  }
  return out;
}

// The picture as a photo viewer shows it (Qt's reader turning it by its Exif tag).
QImage AsViewerShows(const std::string& bytes) {
  // The buffer reads from this array without owning it, so the array has to outlive the reader.
  QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // Qt's reader ignores the Exif tag unless told otherwise. Turning it on makes Qt the reference
  // for the right turn, independent of the code that trv-pack uses.
  reader.setAutoTransform(true);
  return reader.read();
}

// A Mac's "żółw": z and o followed by their combining accents (ł has no decomposition).
const std::string kDecomposedTurtle = "z\xCC\x87o\xCC\x81\xC5\x82w";

// One row of the table: a change made to a fresh copy of the starter folder, what check must then
// say, and what create must have packed. The label also becomes the test's name, so two labels
// must still differ once their punctuation is replaced by underscores.
struct Case {
  const char* label;
  std::function<void(const fs::path&)> change;
  std::vector<std::string> expected;  // the starts of lines of check's output
  // The exit status demanded of both check and create. An archive must exist exactly when it is 0.
  int status;
  std::function<void(RESDATFILE&)> packed;  // what create put in the archive (create must then succeed)
};

// An empty list of expected lines asks for no particular finding; it does not demand that check
// stay silent. An empty last member means that the archive's content is not looked at.
const Case kCases[] = {
    {"a portrait phone photo",
     [](const fs::path& d) { WriteFile(d / "fot/kot.jpg", PhonePhoto(6)); },
     {"fot/kot.jpg: info: obrócony tak, jak pokazuje go telefon (znacznik EXIF: orientacja 6)"},
     0,
     [](RESDATFILE& a) {
       const std::string stored = a.ReadEntry(a.Find("fot\\kot.jpg"));
       // Orientation 1 means upright. Had the 6 stayed on pixels already turned, a viewer that
       // follows the tag would turn them a second time.
       EXPECT_EQ(trv::ReadJpegHeader(stored.data(), stored.size()).orientation, 1) << "no tag left";
       QImage kot;
       a.LoadJpg(a.Find("fot\\kot.jpg"), kot);
       EXPECT_EQ(kot.size(), QSize(40, 80));
       EXPECT_EQ(Corners(kot), Corners(AsViewerShows(PhonePhoto(6))));
     }},
    {"a large portrait phone photo, scaled down",
     [](const fs::path& d) { WriteFile(d / "fot/kot.jpg", PhonePhoto(8, 3000, 2000)); },
     {"fot/kot.jpg: info: obrócony", "fot/kot.jpg: info: zmniejszony z 2000 x 3000 do 682 x 1024 pikseli"},
     0,
     [](RESDATFILE& a) {
       QImage kot;
       a.LoadJpg(a.Find("fot\\kot.jpg"), kot);
       // The turn comes before the scaling: 3000 x 2000 stands up as 2000 x 3000, then the longer
       // side shrinks to 1024 and the shorter to 2000 * 1024 / 3000 = 682.67, cut to 682.
       EXPECT_EQ(kot.size(), QSize(682, 1024));
       EXPECT_EQ(Corners(kot), Corners(AsViewerShows(PhonePhoto(8, 3000, 2000))));
     }},
    {"a photo without a turn is copied as it is",
     [](const fs::path& d) { WriteFile(d / "fot/kot.jpg", PhonePhoto(1)); },
     {},
     0,
     [](RESDATFILE& a) { EXPECT_EQ(a.ReadEntry(a.Find("fot\\kot.jpg")), PhonePhoto(1)); }},
    {"a 64 x 64 picture",
     [](const fs::path& d) { WriteFile(d / "fot/kot.jpg", test_support::SolidJpeg(64, 64, Qt::green)); },
     {"trv_ZirwantelosPoziomy.txt:2: uwaga: obrazek mały: będzie rozmyty („fot\\kot.jpg” ma 64 x 64 pikseli, "
      "a okno przy 1024 x 768 pokazuje go w kwadracie o boku 345)"},
     0,
     {}},
    {"a CMYK picture",
     [](const fs::path& d) { WriteFile(d / "fot/kot.jpg", test_support::CmykJpeg(32, 32, 0, 255, 255, 0)); },
     {"fot/kot.jpg: info: zapisany w barwach drukarskich CMYK"},
     0,
     [](RESDATFILE& a) {
       QImage kot;
       a.LoadJpg(a.Find("fot\\kot.jpg"), kot);
       // No cyan, full magenta and yellow and no black make red. Reading the inks inverted would
       // give cyan instead, which these limits tell apart, while they leave room for colour
       // conversion and JPEG loss.
       const QColor c = kot.pixelColor(16, 16);
       EXPECT_GT(c.red(), 200);
       EXPECT_LT(c.green(), 60);
       EXPECT_LT(c.blue(), 60);
     }},
    {"a WebP picture",
     [](const fs::path& d) {
       // The starter's own kot.jpg has to go first, or the entry fot\kot.jpg could come from it
       // and prove nothing about the WebP.
       fs::remove(d / "fot/kot.jpg");
       WriteFile(d / "fot/kot.webp", Encoded(QuarteredImage(64, 48), "WEBP"));
     },
     {},
     0,
     [](RESDATFILE& a) {
       QImage kot;
       // Find gives a negative number for a missing entry. The assertion leaves only this lambda,
       // before the number is used to load a picture.
       ASSERT_GE(a.Find("fot\\kot.jpg"), 0);
       a.LoadJpg(a.Find("fot\\kot.jpg"), kot);
       EXPECT_EQ(Corners(kot), Corners(QuarteredImage(64, 48)));
     }},
    {"a format nothing here reads",
     [](const fs::path& d) {
       fs::remove(d / "fot/kot.jpg");
       // The length 12 is given because the text starts with zero bytes, at which a plain literal
       // would end. The literal is split after \x18 because the f that follows is a hexadecimal
       // digit and would be taken into the escape.
       WriteFile(d / "fot/kot.heic", std::string("\0\0\0\x18"
                                                 "ftypheic",
                                                 12) +
                                         std::string(64, '\0'));
     },
     {"fot/kot.heic: błąd: obrazek w formacie HEIC, którego trv-pack nie czyta: zapisz go"},
     1,
     {}},
    {"Notepad's Unicode (UTF-16 LE with its mark)",
     [](const fs::path& d) {
       const QString text = QString::fromStdString(ReadWholeFile(d / kLevels)).replace("\n", "\r\n");
       std::string bytes = "\xFF\xFE";
       for (const QChar c : text) {
         // Little-endian puts the low byte first: ł, U+0142, is written as 42 01.
         bytes += static_cast<char>(c.unicode() & 0xff);
         bytes += static_cast<char>(c.unicode() >> 8);
       }
       WriteFile(d / kLevels, bytes);
     },
     {"trv_ZirwantelosPoziomy.txt: info: zapisany w UTF-16 LE: zamieniony na Windows-1250"},
     0,
     [](RESDATFILE& a) { EXPECT_EQ(a.ReadEntry(a.Find(kLevels)).substr(0, 12), "POZIOM 1: pr"); }},
    {"UTF-16 BE",
     [](const fs::path& d) {
       const QString text = QString::fromStdString(ReadWholeFile(d / kLevels));
       std::string bytes = "\xFE\xFF";
       for (const QChar c : text) {
         // Big-endian puts the high byte first: ł, U+0142, is written as 01 42.
         bytes += static_cast<char>(c.unicode() >> 8);
         bytes += static_cast<char>(c.unicode() & 0xff);
       }
       WriteFile(d / kLevels, bytes);
     },
     {"trv_ZirwantelosPoziomy.txt: info: zapisany w UTF-16 BE"},
     0,
     {}},
    {"a non-breaking space around #",
     [](const fs::path& d) { Append(d / kLevels, "4\xC2\xA0#\xC2\xA0kot pies koń mysz\n"); },
     {"trv_ZirwantelosPoziomy.txt:5: uwaga: spacja innego rodzaju niż zwykła (U+00A0"},
     0,
     [](RESDATFILE& a) {
       // Both non-breaking spaces must have become plain ones, ń the single byte F1 of
       // Windows-1250, and the line feed CR LF.
       EXPECT_NE(a.ReadEntry(a.Find(kLevels)).find("4 # kot pies ko\xF1 mysz\r\n"), std::string::npos);
     }},
    {"a thin space in the word list and a zero-width space in a word",
     [](const fs::path& d) { Append(d / kLevels, "4 # kot pies\xE2\x80\x89koń mys\xE2\x80\x8Bz\n"); },
     {"trv_ZirwantelosPoziomy.txt:5: uwaga: spacja innego rodzaju niż zwykła (U+2009",
      "trv_ZirwantelosPoziomy.txt:5: uwaga: niewidoczny znak (U+200B): usunięty"},
     0,
     [](RESDATFILE& a) {
       // The two characters are treated differently: the thin space separates words and becomes a
       // plain space, while the zero-width space goes without a trace, so that "mys" and "z" join
       // into mysz.
       EXPECT_NE(a.ReadEntry(a.Find(kLevels)).find("4 # kot pies ko\xF1 mysz\r\n"), std::string::npos);
     }},
    {"a Mac's decomposed letters in a word and a file name",
     [](const fs::path& d) {
       // The file name and the word carry the same decomposed letters. Both have to be composed
       // alike, or the word would no longer lead to its picture.
       WriteFile(d / ("fot/" + kDecomposedTurtle + ".jpg"), test_support::SolidJpeg(40, 40, Qt::green));
       Append(d / kLevels, "4 # " + kDecomposedTurtle + " pies koń mysz\n");
     },
     {"trv_ZirwantelosPoziomy.txt:5: uwaga: litery zapisane jako litera i osobny znak akcentu"},
     0,
     [](RESDATFILE& a) {
       EXPECT_GE(a.Find("fot\\żółw.jpg"_cp), 0);
       EXPECT_NE(a.ReadEntry(a.Find(kLevels)).find("4 # \xBF\xF3\xB3w pies"), std::string::npos);
     }},
    {"a file-name mistake beside material mistakes",
     [](const fs::path& d) {
       // On Linux a backslash is an ordinary character of a file name, but the archive's names use
       // it between folder and file.
       WriteFile(d / "fot/kot\\2.jpg", test_support::SolidJpeg(40, 40, Qt::green));
       Append(d / kLevels, "4 # lis pies koń mysz\n5 # kot pies\n");
     },
     {"fot/kot\\2.jpg: błąd: tej nazwy nie da się zapisać w archiwum",
      "trv_ZirwantelosPoziomy.txt:5: błąd: brak obrazka „fot\\lis.jpg”",
      "trv_ZirwantelosPoziomy.txt:6: błąd: wiersz z # ma tylko 4"},
     1,
     {}},
    {"a link to a file outside the folder, deep inside",
     [](const fs::path& d) {
       // The parent is this test's own temporary folder, so the file lies outside the material yet
       // belongs to no other test.
       WriteFile(d.parent_path() / "private.txt", "hers");
       fs::create_directories(d / "std/a/b");
       fs::create_symlink(d.parent_path() / "private.txt", d / "std/a/b/notes.txt");
     },
     {"std/a/b/notes.txt: błąd: to link do pliku spoza folderu"},
     1,
     {}},
    {"a link inside the folder is packed as its target",
     [](const fs::path& d) {
       fs::rename(d / "fot/kot.jpg", d / "fot/kot-original.jpg");
       // The target is relative and is resolved from the link's own folder, fot, so the link stays
       // inside the material.
       fs::create_symlink("kot-original.jpg", d / "fot/kot.jpg");
     },
     {},
     0,
     [](RESDATFILE& a) {
       EXPECT_EQ(a.ReadEntry(a.Find("fot\\kot.jpg")), a.ReadEntry(a.Find("fot\\kot-original.jpg")));
     }},
};

// GoogleTest finds this overload through the type's namespace and prints the label of a failing
// case instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.label; }

class FolderInputs : public testing::TestWithParam<Case> {};

TEST_P(FolderInputs, GiveTheirFindingsAndPackAsMeant) {
  const Case& c = GetParam();
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  c.change(folder);
  const PackRun run = Pack({"check", folder});
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  for (const std::string& expected : c.expected) {
    bool found = false;
    std::istringstream lines(run.out);
    // Searching backwards from position 0 can match only at position 0, so this asks whether the
    // line starts with the text. A finding quoted in the middle of a line does not count.
    for (std::string line; std::getline(lines, line);) found = found || line.rfind(expected, 0) == 0;
    EXPECT_TRUE(found) << "no line starting with\n  " << expected << "\nin\n" << run.out << run.err;
  }
  // No case may end in a bare "cannot" error. The refused file name does not trip this, because
  // its line reads "błąd: tej nazwy nie da się", with words in between.
  EXPECT_EQ(run.out.find("błąd: nie da się"), std::string::npos) << run.out;
  const PackRun create = Pack({"create", dir / "a.dat", folder});
  EXPECT_EQ(create.status, c.status) << create.err;
  EXPECT_EQ(fs::exists(dir / "a.dat"), c.status == 0);
  // The expectation above does not stop the test, so the existence is asked again before the
  // archive is opened.
  if (c.packed && fs::exists(dir / "a.dat")) {
    RESDATFILE archive(dir / "a.dat");
    c.packed(archive);
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, FolderInputs, testing::ValuesIn(kCases), [](const auto& info) {
  // Test names allow only letters, digits and underscores: "UTF-16 BE" becomes UTF_16_BE. The cast
  // is needed because isalnum is undefined for negative values, which char can hold.
  std::string name;
  for (const char* p = info.param.label; *p != '\0'; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Every orientation a camera writes gives upright pixels in the archive, without a tag.
TEST(FolderInputs, EveryOrientationIsPackedUpright) {
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  // Orientations 2 to 6 replace five pictures the starter already uses, at index orientation - 2.
  // For 7 and 8 new files o7 and o8 are made, each with an item line that uses it.
  const char* names[] = {"kot", "dom", "ser", "niemowlę", "dziadek"};
  for (int orientation = 2; orientation <= 6; ++orientation)
    WriteFile(folder / "fot" / (std::string(names[orientation - 2]) + ".jpg"), PhonePhoto(orientation));
  for (int orientation = 7; orientation <= 8; ++orientation) {
    WriteFile(folder / "fot" / ("o" + std::to_string(orientation) + ".jpg"), PhonePhoto(orientation));
    Append(folder / kLevels, std::to_string(orientation) + " # o" + std::to_string(orientation) + " a b c\n");
  }
  const PackRun create = Pack({"create", dir / "a.dat", folder});
  ASSERT_EQ(create.status, 0) << create.err;
  RESDATFILE archive(dir / "a.dat");
  for (int orientation = 2; orientation <= 8; ++orientation) {
    // Entry names are in Windows-1250, so niemowlę must be converted from this source's UTF-8
    // before the search; o7 and o8 are the same bytes in both.
    const std::string name =
        "fot\\" +
        (orientation <= 6 ? trv::Utf8ToCp1250(names[orientation - 2]) : "o" + std::to_string(orientation)) +
        ".jpg";
    SCOPED_TRACE(name);
    const std::string stored = archive.ReadEntry(archive.Find(name));
    EXPECT_EQ(trv::ReadJpegHeader(stored.data(), stored.size()).orientation, 1);
    const QImage shown = AsViewerShows(PhonePhoto(orientation));
    QImage packed;
    archive.LoadJpg(archive.Find(name), packed);
    // Orientations 5 to 8 swap the sides, 80 x 40 to 40 x 80, and 2 to 4 keep them. Corners alone
    // would not notice a wrong size.
    EXPECT_EQ(packed.size(), shown.size());
    EXPECT_EQ(Corners(packed), Corners(shown));
  }
}

// The sheet shows each picture as the window does: upright, and fitted to its square, a small one
// enlarged (blurred as the patient will see it) rather than left small.
TEST(FolderInputs, TheSheetShowsPicturesAsTheWindowDoes) {
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  WriteFile(folder / "fot/kot.jpg", test_support::SolidJpeg(64, 64, Qt::green));
  // Stored as 800 x 400 and shown as 400 x 800, so in the sheet's square of 180 it must measure 90
  // x 180.
  WriteFile(folder / "fot/dom.jpg", PhonePhoto(6, 800, 400));
  const PackRun run = Pack({"sheet", folder, "--out", dir / "sheet.html"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string html = ReadWholeFile(dir / "sheet.html");
  EXPECT_NE(html.find("<img alt=\"kot\" width=\"180\" height=\"180\""), std::string::npos);
  EXPECT_NE(html.find("<img alt=\"dom\" width=\"90\" height=\"180\""), std::string::npos) << "standing";
  EXPECT_NE(html.find("obrazek mały: będzie rozmyty"), std::string::npos);
  // The search starts from dom's own tag, since other pictures are embedded too. The 7 used below
  // is the length of "base64,", and the data run to the closing quote.
  const std::size_t at = html.find("base64,", html.find("<img alt=\"dom\""));
  ASSERT_NE(at, std::string::npos);
  const QImage dom = QImage::fromData(
      QByteArray::fromBase64(QByteArray::fromStdString(html.substr(at + 7, html.find('"', at) - at - 7))));
  EXPECT_EQ(Corners(dom), Corners(AsViewerShows(PhonePhoto(6, 800, 400))));
}

// --force packs past a mistake, never past a link to a file outside the folder.
TEST(FolderInputs, ForceDoesNotPackALinkToOutside) {
  TempDir dir;
  const fs::path folder = dir / "material";
  fs::copy(Starter(), folder, fs::copy_options::recursive);
  WriteFile(dir / "private.txt", "hers");
  fs::create_symlink(dir / "private.txt", folder / "notes.txt");
  const PackRun forced = Pack({"create", "--force", dir / "a.dat", folder});
  // A forced archive with a mere mistake also ends with status 1, so the status does not tell the
  // two apart; the missing archive below does.
  EXPECT_EQ(forced.status, 1);
  EXPECT_NE(forced.err.find("notes.txt: błąd: to link do pliku spoza folderu"), std::string::npos)
      << forced.err;
  EXPECT_FALSE(fs::exists(dir / "a.dat"));
}

}  // namespace
