// The ZIP of one patient's practice: written and read back, and the hostile archives a reader
// meets (links, names outside the folder, unknown names, sizes a header only claims, bombs, too
// many entries), each made here with libarchive. (A ZIP cannot hold a hard link or a FIFO.)
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/TestFiles.h"
#include "report/PatientZip.h"

namespace {

// An archive in memory, its entries added by the callback.
std::string MakeZip(const std::function<void(archive*)>& add) {
  std::vector<char> buffer(4u << 20);
  std::string bytes;
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  // Keeps libarchive from padding the last block, so the bytes end where the archive ends. The cut
  // case depends on this: it keeps half of the size, and with padding a small archive could still
  // be whole in that half.
  archive_write_set_bytes_in_last_block(a, 1);
  struct Sink {
    std::string* out;
  } sink{&bytes};
  // The callbacks are plain C function pointers, so the lambda can capture nothing and reaches the
  // string through the data pointer. Sink and bytes must therefore outlive the close below.
  archive_write_open(
      a, &sink, nullptr,
      [](archive*, void* data, const void* chunk, size_t n) -> la_ssize_t {
        static_cast<Sink*>(data)->out->append(static_cast<const char*>(chunk), n);
        // Returning the full count tells libarchive that the chunk was taken whole; a negative
        // value would mean a failed write.
        return static_cast<la_ssize_t>(n);
      },
      nullptr);
  add(a);
  // Closing writes the ZIP's central directory through the callback, so bytes is complete only
  // after this call.
  archive_write_close(a);
  archive_write_free(a);
  return bytes;
}

// Adds one entry whose header and data can disagree: claimed replaces the size in the header,
// while a negative value means the real size of bytes. The link is used for AE_IFLNK only.
void Entry(archive* a, const std::string& name, const std::string& bytes, mode_t type = AE_IFREG,
           const char* link = nullptr, la_int64_t claimed = -1) {
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, name.c_str());
  archive_entry_set_filetype(e, type);
  archive_entry_set_perm(e, 0644);
  if (type == AE_IFLNK) archive_entry_set_symlink(e, link);
  archive_entry_set_size(e, claimed >= 0 ? claimed : static_cast<la_int64_t>(bytes.size()));
  archive_write_header(a, e);
  if (!bytes.empty()) archive_write_data(a, bytes.data(), bytes.size());
  archive_write_finish_entry(a);
  // The writer does not take the entry over, so it is freed here once the entry is finished.
  archive_entry_free(e);
}

// Put first in most archives, so that a missing patient name cannot be the reason for the refusal.
// It is also why the bad entry after it is reported as position 2.
void Named(archive* a) { Entry(a, "trv-host-patient.txt", "Anna K.\n"); }

TEST(PatientZip, WrittenArchiveReadsBackTheSame) {
  const test_support::TempDir dir("trv-zip");
  trv::report::PatientZip zip;
  zip.name = "Józef Żółć";
  zip.history = "{\"DateTime\":46391.5}\n{\"DateTime\":46392.5}\n";
  zip.settings = "CBSzybkosc=wolne\n";
  zip.hasSettings = true;
  // Both names and bytes are compared after reading, so the CR LF must survive unchanged, and so
  // must a file of 100000 bytes.
  zip.logFiles = {{"2027-01-04.log", "9:00:00 > Start\r\n"},
                  {"2027-01-04.tasks.tsv", std::string(100000, 'x')}};
  std::string error;
  const std::string path = dir.path() + "/j.zip";
  ASSERT_TRUE(trv::report::WritePatientZip(zip, path, error)) << error;
  trv::report::PatientZip read;
  ASSERT_TRUE(trv::report::ReadPatientZipFile(path, read, error)) << error;
  EXPECT_EQ(read.name, zip.name);
  EXPECT_EQ(read.history, zip.history);
  EXPECT_EQ(read.settings, zip.settings);
  EXPECT_TRUE(read.hasSettings);
  EXPECT_EQ(read.logFiles, zip.logFiles);
  // Nothing else is left beside it; a folder in the way fails without leaving a part.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // The count after the failed write is 2, j.zip and this folder; a part left behind would make it
  // 3.
  std::filesystem::create_directory(dir.path() + "/in-the-way.zip");
  EXPECT_FALSE(trv::report::WritePatientZip(zip, dir.path() + "/in-the-way.zip", error));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// The archive is held as a function, so the big ones are built only when their own test runs. The
// name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct HostileCase {
  const char* name;
  std::function<std::string()> make;
  const char* error;  // a part of the error
};

// GoogleTest finds this by the type's namespace and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

class HostileZipTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileZipTest, IsRefusedWithTheReason) {
  const std::string bytes = GetParam().make();
  trv::report::PatientZip zip;
  // The reader is handed a used object on purpose: in the no_name case an earlier name must not
  // pass for the file the archive lacks.
  zip.name = "left over";
  std::string error;
  EXPECT_FALSE(trv::report::ReadPatientZip(bytes.data(), bytes.size(), zip, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

const char kLog[] = "Kestu/Teloruvan/Log/trv_Zirwantelos/";

INSTANTIATE_TEST_SUITE_P(
    Archives, HostileZipTest,
    testing::Values(
        HostileCase{"symbolic_link",
                    [] {
                      return MakeZip([](archive* a) {
                        Named(a);
                        // The name is a valid day log, so only the entry's type can get it
                        // refused.
                        Entry(a, std::string(kLog) + "2027-01-04.log", "", AE_IFLNK, "/etc/passwd");
                      });
                    },
                    "to nie jest zwykły plik ani folder"},
        HostileCase{"dot_dot",
                    [] {
                      return MakeZip([](archive* a) {
                        Named(a);
                        // The prefix is four folders deep and five steps lead up, so the path ends
                        // one level above the folder it starts in.
                        Entry(a, std::string(kLog) + "../../../../../.bashrc", "rm -rf ~\n");
                      });
                    },
                    "pozycja 2: nazwa wychodzi poza folder (..)"},
        HostileCase{"absolute",
                    [] { return MakeZip([](archive* a) { Entry(a, "/tmp/trv-host-patient.txt", "A\n"); }); },
                    "pozycja 1: nazwa bezwzględna"},
        HostileCase{"unknown_file",
                    [] {
                      return MakeZip([](archive* a) {
                        Named(a);
                        Entry(a, std::string(kLog) + "notes.txt", "x");
                      });
                    },
                    "pozycja 2 (Kestu/Teloruvan/Log/trv_Zirwantelos/notes.txt): nieznany plik"},
        HostileCase{"unknown_folder",
                    [] {
                      return MakeZip([](archive* a) {
                        Named(a);
                        Entry(a, "Kestu/.ssh/", "", AE_IFDIR);
                      });
                    },
                    "nieznany folder"},
        HostileCase{"twice",
                    [] {
                      return MakeZip([](archive* a) {
                        Named(a);
                        // The same name with the same bytes is still refused; equal content is no
                        // excuse.
                        Named(a);
                      });
                    },
                    "ten sam plik drugi raz"},
        HostileCase{"no_name",
                    [] { return MakeZip([](archive* a) { Entry(a, "trv-host-history.jsonl", "{}\n"); }); },
                    "brak w nim pliku trv-host-patient.txt"},
        HostileCase{"empty_name",
                    [] { return MakeZip([](archive* a) { Entry(a, "trv-host-patient.txt", "\n"); }); },
                    "nie zawiera nazwy pacjenta"},
        // 65 MB of zeros in a few kilobytes: read no further than the limit.
        HostileCase{"bomb",
                    [] {
                      return MakeZip([](archive* a) {
                        Named(a);
                        // 65 << 20 is 68157440 bytes, one megabyte over the limit of 67108864.
                        Entry(a, "trv-host-history.jsonl", std::string(65u << 20, '\0'));
                      });
                    },
                    "plik większy niż 64 MB"},
        HostileCase{"many_entries",
                    [] {
                      return MakeZip([](archive* a) {
                        Named(a);
                        // The folder is a known one and may repeat, unlike a file, so the count of
                        // entries has to be what stops the reader.
                        for (int i = 0; i < 100000; ++i) Entry(a, "Kestu/", "", AE_IFDIR);
                      });
                    },
                    "plik ma więcej niż 2000 pozycji"},
        HostileCase{"not_a_zip", [] { return std::string("PK\x03\x04 this is no archive at all"); },
                    "to nie jest poprawny plik ZIP"},
        HostileCase{"empty", [] { return std::string(); }, "to nie jest poprawny plik ZIP"},
        HostileCase{"cut",
                    [] {
                      const std::string whole = MakeZip([](archive* a) {
                        Named(a);
                        Entry(a, "trv-host-history.jsonl", std::string(5000, 'h'));
                      });
                      // A ZIP's central directory stands at its end, so the front half still
                      // begins like an archive but has lost its index.
                      return whole.substr(0, whole.size() / 2);
                    },
                    ""}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// A header that claims more than an entry may hold is refused before anything is read.
TEST(PatientZip, ClaimedSizeIsBounded) {
  std::string error;
  trv::report::PatientZip zip;
  // One claim just over the limit and one of a terabyte, too big for 32 bits. The cast comes
  // before the shift because a plain int cannot hold 1 << 40.
  for (const la_int64_t claimed : {la_int64_t(65) << 20, la_int64_t(1) << 40}) {
    const std::string bytes = MakeZip([claimed](archive* a) {
      Named(a);
      // The data is only three bytes, well within the limit, so the refusal must come from the
      // claimed size.
      Entry(a, "trv-host-history.jsonl", "{}\n", AE_IFREG, nullptr, claimed);
    });
    EXPECT_FALSE(trv::report::ReadPatientZip(bytes.data(), bytes.size(), zip, error));
    EXPECT_NE(error.find("większy niż 64 MB"), std::string::npos) << error;
  }
}

TEST(PatientZip, DayAndTaskFileNames) {
  // The day may also be written day first and without leading zeros, as in 5-1-2027.
  for (const char* good : {"2027-01-04.log", "2027-01-04.tasks.tsv", "5-1-2027.log"})
    EXPECT_TRUE(trv::report::IsLogFileName(good)) << good;
  // Each name fails in its own way: no day, letters for a day, another ending, a slash, dots only,
  // and text after a valid ending.
  for (const char* bad :
       {".log", "x.log", "2027-01-04.txt", "2027/01.log", "..log", "2027-01-04.tasks.tsv.log2"})
    EXPECT_FALSE(trv::report::IsLogFileName(bad)) << bad;
}

}  // namespace
