// trv-pack: makes and inspects the module's resource archives (format in src/archive/RESDATFILE.h).
//
//   trv-pack new FOLDER            a starter folder: the clock's bitmaps and the sounds (taken from
//                                  the sample archive next to trv-pack or installed with it, or
//                                  --from ARCHIVE), the two material files with a short example, a
//                                  README.txt
//   trv-pack create [--force] [--raw] ARCHIVE DIR
//                                  every regular file under DIR becomes an entry named by its
//                                  path relative to DIR, folders separated by backslashes. The
//                                  material text is converted to Windows-1250 and the pictures
//                                  under fot to JPEG (tools/PackFolder.h); then the archive is
//                                  checked as check does, and it is put in place only when
//                                  nothing could not be packed and the check found no error,
//                                  unless --force (a link to a file outside DIR is never
//                                  packed, even forced). --raw copies every file as it is and checks
//                                  nothing. Only a regular file at ARCHIVE is replaced, a
//                                  read-only one only with --force, and it keeps its mode.
//   trv-pack list ARCHIVE          one line per entry in file order: name, size, offset, type
//   trv-pack extract ARCHIVE DIR   every entry written back as a file under DIR, never through a
//                                  link and never outside DIR
//   trv-pack check ARCHIVE|DIR     what a reader of the archive would have to skip or cut, every
//                                  entry that would not load as its type, and the material as the
//                                  module reads it (tools/PackCheck.h), one finding a line
//                                  "file:line: what is wrong: what to do"; a folder is checked as
//                                  create would pack it
//   trv-pack sheet ARCHIVE|DIR --out FILE.html
//                                  one printable page of every item as the patient sees it
//
// Exit status: 0 success, 1 a bad archive, a failed operation or an error in the material
// (warnings do not count), 2 bad usage. Names are taken in UTF-8 and stored in Windows-1250; they
// are shown in UTF-8 with control characters escaped (DisplayName). Every message is Polish: the
// archive's go to standard error; the material's findings go to standard output for check and to
// standard error for create.
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "archive/ArchiveIndex.h"
#include "archive/ArchiveWriter.h"
#include "archive/RESDATFILE.h"
#include "archive/memistream.h"
#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/Jpeg.h"
#include "platform/Sound.h"
#include "platform/SystemError.h"
#include "scenario/Cthisscenario.h"
#include "tools/PackCheck.h"
#include "tools/PackExtract.h"
#include "tools/PackFolder.h"
#include "tools/PackNew.h"
#include "tools/PackRules.h"
#include "tools/PackSheet.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOk = 0;
constexpr int kBad = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "użycie: trv-pack new FOLDER [--from ARCHIWUM]\n"
    "           folder startowy na własny materiał\n"
    "       trv-pack create [--force] [--raw] [--speak] ARCHIWUM FOLDER\n"
    "           pakuje FOLDER do ARCHIWUM: materiał zamienia na Windows-1250, obrazki na JPEG,\n"
    "           potem sprawdza archiwum; --force zapisuje je mimo błędów (i zastępuje ARCHIWUM\n"
    "           tylko do odczytu), --raw kopiuje każdy plik bez zmian; --speak nagrywa\n"
    "           głosem syntezatora espeak-ng brakujące nagrania słów (FOLDER/glos/SŁOWO.wav,\n"
    "           podpowiedź „usłysz słowo”) i zapisuje je w FOLDER/glos/synteza.txt\n"
    "       trv-pack list ARCHIWUM\n"
    "           nazwa, rozmiar, położenie i typ każdego wpisu, w kolejności w pliku\n"
    "       trv-pack extract ARCHIWUM FOLDER\n"
    "           zapisuje każdy wpis z powrotem jako plik w FOLDERZE\n"
    "       trv-pack check ARCHIWUM|FOLDER\n"
    "           co czytnik archiwum musiałby pominąć albo uciąć i każdy błąd w materiale,\n"
    "           jako plik:wiersz: co jest źle: co zrobić\n"
    "       trv-pack sheet ARCHIWUM|FOLDER --out PLIK.html\n"
    "           jedna strona do wydruku: każda pozycja tak, jak widzi ją pacjent\n"
    "kod wyjścia: 0 gdy się udało; 1 przy uszkodzonym archiwum, nieudanej operacji albo błędzie\n"
    "w materiale (uwagi się nie liczą); 2 przy błędnym wywołaniu\n";

void Message(const std::string& text) { std::fprintf(stderr, "trv-pack: %s\n", text.c_str()); }

void CannotOpen(const char* command, const std::string& archive) {
  Message(std::string(command) + ": nie można otworzyć archiwum " + archive);
}

int ReportProblems(const std::vector<trv::IndexProblem>& problems) {
  for (const trv::IndexProblem& p : problems) Message(p.message);
  return problems.empty() ? kOk : kBad;
}

void PrintFindings(const std::vector<trv::pack::Finding>& findings, std::FILE* to) {
  for (const trv::pack::Finding& f : findings) std::fprintf(to, "%s\n", trv::pack::FormatFinding(f).c_str());
}

std::string Counts(const std::vector<trv::pack::Finding>& findings) {
  std::size_t errors = 0, warnings = 0;
  for (const trv::pack::Finding& f : findings) {
    errors += f.severity == trv::pack::Severity::kError;
    warnings += f.severity == trv::pack::Severity::kWarning;
  }
  return "błędów: " + std::to_string(errors) + ", uwag: " + std::to_string(warnings);
}

std::string ScratchArchive();

// Runs espeak-ng with its Polish voice, reading text from the file textPath and writing the WAVE
// at wavePath; no shell, so nothing in the word can become a command. True when it succeeded.
bool Synthesize(const std::string& textPath, const std::string& wavePath) {
  const char* argv[] = {"espeak-ng", "-v", "pl", "-w", wavePath.c_str(), "-f", textPath.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed =
      posix_spawnp(&pid, "espeak-ng", &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// create --speak: the first word of every item of dir that has no recording under glos\ gets
// one from the speech synthesizer, written into dir's glos folder and listed in its synteza.txt.
// False when the synthesizer cannot be run.
bool SpeakMissing(const std::string& dir) {
  std::set<std::string> missing;  // Windows-1250
  trv::pack::PackOptions look;
  look.keep = false;
  const std::string scratch = ScratchArchive();
  trv::pack::PackFolder(
      dir, scratch, look, trv::pack::WindowRules(),
      [&](RESDATFILE& archive, const trv::pack::CheckReport& report) {
        for (const trv::MaterialList& list : report.material.lists)
          for (const auto& group : list)
            for (const CCwZirwantelos& item : group.m_vItems)
              if (!item.m_sName.empty() && archive.Find(CThisScenario::RecordingEntry(item.m_sName)) < 0)
                missing.insert(item.m_sName);
      });
  if (missing.empty()) {
    std::printf("create --speak: każde słowo ma już nagranie\n");
    return true;
  }
  const fs::path voices = fs::path(dir) / "glos";
  std::error_code ec;
  fs::create_directories(voices, ec);
  const std::string text = scratch + ".txt";
  std::string made;
  for (const std::string& word : missing) {
    const std::string utf8 = trv::Cp1250ToUtf8(word);
    std::string why;
    const fs::path rel = trv::pack::SafeRelativePath("glos\\" + word + ".wav", &why);
    if (rel.empty() || word.find('\\') != std::string::npos) {
      Message("create --speak: pominięto słowo „" + utf8 + "”: nazwa nagrania " +
              (why.empty() ? "zawiera \\" : why));
      continue;
    }
    {
      std::ofstream out(text, std::ios::binary | std::ios::trunc);
      out << utf8 << "\n";
    }
    if (!Synthesize(text, (fs::path(dir) / rel).string())) {
      fs::remove(text, ec);
      Message("create --speak: nie udało się uruchomić espeak-ng (czy jest zainstalowany?)");
      return false;
    }
    made += utf8 + "\t" + std::to_string(fs::file_size(fs::path(dir) / rel, ec)) + "\n";
    std::printf("create --speak: nagranie syntetyczne słowa %s\n", utf8.c_str());
  }
  fs::remove(text, ec);
  std::ofstream list(voices / "synteza.txt", std::ios::binary | std::ios::app);
  list << made;
  return static_cast<bool>(list);
}

int Create(const std::string& archive, const std::string& dir, bool force, bool raw, bool speak) {
  if (speak && !SpeakMissing(dir)) return kBad;
  trv::pack::PackOptions options;
  options.force = force;
  options.raw = raw;
  const trv::pack::PackResult result = trv::pack::PackFolder(dir, archive, options, trv::pack::WindowRules());
  PrintFindings(result.findings, stderr);
  if (!result.written) {
    Message("create: archiwum nie zapisano (" + Counts(result.findings) + ")");
    return kBad;
  }
  if (trv::pack::HasErrors(result.findings)) {
    Message("create: zapisano " + archive + " mimo błędów (--force)");
    return kBad;
  }
  std::printf("%s: zapisano (%s)\n", archive.c_str(), Counts(result.findings).c_str());
  return kOk;
}

// A temporary archive path for checking a folder.
std::string ScratchArchive() {
  std::error_code ec;
  fs::path dir = fs::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  return (dir / ("trv-pack-" + std::to_string(::getpid()) + ".dat")).string();
}

// Opens an archive and walks its index as stored; null (after a message) when it cannot be opened.
std::FILE* OpenRaw(const std::string& archive, const char* command, trv::RawIndex& index,
                   std::int64_t& size) {
  std::FILE* file = trv::OpenArchiveFile(archive, &size);
  if (file == nullptr) {
    CannotOpen(command, archive);
    return nullptr;
  }
  index = trv::ReadIndexFrom(file, size);
  return file;
}

int List(const std::string& archive) {
  trv::RawIndex index;
  std::int64_t size = 0;
  std::FILE* file = OpenRaw(archive, "list", index, size);
  if (file == nullptr) return kBad;
  std::fclose(file);
  for (const trv::RawIndexEntry& e : index.entries)
    std::printf("%s\t%d\t%d\t%u\n", trv::DisplayName(index.Name(e)).c_str(), e.size, e.offset,
                unsigned{e.type});
  return ReportProblems(index.problems);
}

int Extract(const std::string& archive, const std::string& dir) {
  trv::RawIndex index;
  std::int64_t size = 0;
  std::FILE* file = OpenRaw(archive, "extract", index, size);
  if (file == nullptr) return kBad;
  std::vector<fs::path> paths;
  bool refused = false;
  auto refuse = [&](std::size_t i, const std::string& why) {
    Message("extract: wpis " + std::to_string(i) + " „" + trv::DisplayName(index.Name(index.entries[i])) +
            "” odrzucony: " + why);
    refused = true;
  };
  // Equal names (as lookups see them) and a name used both as a file and as a folder are refused
  // here, before anything is written: the module serves the first of two equal names.
  std::map<std::string, std::size_t> files;
  std::map<std::string, std::size_t> folders;
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    std::string why;
    const std::string name(index.Name(index.entries[i]));
    paths.push_back(trv::pack::SafeRelativePath(name, &why));
    if (paths.back().empty()) {
      refuse(i, why);
      continue;
    }
    const std::string key = trv::Cp1250Lower(name);
    if (auto [at, fresh] = files.emplace(key, i); !fresh) {
      refuse(i, "powtarza nazwę wpisu " + std::to_string(at->second) + " (bez względu na wielkość liter)");
      continue;
    }
    for (std::size_t slash = key.find('\\'); slash != std::string::npos; slash = key.find('\\', slash + 1))
      folders.emplace(key.substr(0, slash), i);
  }
  for (const auto& [key, i] : files) {
    if (auto at = folders.find(key); at != folders.end())
      refuse(i, "wpis " + std::to_string(at->second) + " używa tej nazwy jako folderu");
  }
  if (refused) {
    std::fclose(file);
    Message("extract: nic nie zapisano");
    return kBad;
  }
  int result = ReportProblems(index.problems);
  std::error_code ec;
  fs::create_directories(dir, ec);
  const int root = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) {
    Message("extract: nie można otworzyć folderu " + dir + ": " + trv::SystemErrorText(errno));
    std::fclose(file);
    return kBad;
  }
  trv::pack::SafeWriter writer(root);
  std::vector<char> data;
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    const trv::RawIndexEntry& e = index.entries[i];
    trv::ReadEntryData(file, size, e.offset, e.size, data);
    std::string why;
    if (!writer.Write(paths[i], data, &why)) {
      Message("extract: nie można zapisać wpisu " + std::to_string(i) + " „" +
              trv::DisplayName(index.Name(e)) + "” w folderze " + dir + ": " + why);
      result = kBad;
    }
  }
  ::close(root);
  std::fclose(file);
  return result;
}

int Check(const std::string& target) {
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    trv::pack::PackOptions options;
    options.keep = false;
    const trv::pack::PackResult result =
        trv::pack::PackFolder(target, ScratchArchive(), options, trv::pack::WindowRules());
    PrintFindings(result.findings, stdout);
    std::printf("%s\n", Counts(result.findings).c_str());
    return trv::pack::HasErrors(result.findings) ? kBad : kOk;
  }
  RESDATFILE reader(target);
  if (reader.status != 0) {
    CannotOpen("check", target);
    return kBad;
  }
  // Every entry is looked at once, here: the material's check takes what this found.
  std::vector<std::string> damage;
  trv::pack::Inspection inspection;
  for (std::size_t i = 0; i < reader.Entries().size(); ++i) {
    QImage picture;
    const std::string why = reader.Inspect(static_cast<int>(i), &picture);
    inspection.known[static_cast<int>(i)] = {why, picture.size()};
    if (!why.empty())
      damage.push_back("wpis „" + trv::DisplayName(reader.Entries()[i].name) + "” jest uszkodzony: " + why);
  }
  std::printf("wpisów: %zu, usterek: %zu\n", reader.Entries().size(),
              reader.Problems().size() + damage.size());
  int result = ReportProblems(reader.Problems());
  for (const std::string& d : damage) Message(d);
  if (!damage.empty()) result = kBad;
  const trv::pack::CheckReport report =
      trv::pack::CheckMaterial(reader, trv::pack::WindowRules(), inspection);
  PrintFindings(report.findings, stdout);
  std::printf("%s\n", Counts(report.findings).c_str());
  return trv::pack::HasErrors(report.findings) ? kBad : result;
}

int Sheet(const std::string& target, const std::string& out) {
  std::string page;
  const std::string title = "Materiał: " + fs::path(target).filename().string();
  // The check decodes each item's picture for the page's size and hands it over.
  std::map<int, trv::pack::SheetPicture> pictures;
  trv::pack::Inspection inspection;
  inspection.pictureSide = trv::pack::kSheetPictureSide;
  inspection.onPicture = [&pictures](int entry, const QImage& picture) {
    pictures[entry] = trv::pack::MakeSheetPicture(picture);
  };
  std::error_code ec;
  if (fs::is_directory(target, ec)) {
    trv::pack::PackOptions options;
    options.keep = false;
    options.inspection = inspection;
    const trv::pack::PackResult result =
        trv::pack::PackFolder(target, ScratchArchive(), options, trv::pack::WindowRules(),
                              [&](RESDATFILE& archive, const trv::pack::CheckReport& report) {
                                page = trv::pack::MakeSheet(archive, report, title, pictures);
                              });
    if (page.empty()) {
      PrintFindings(result.findings, stderr);
      Message("sheet: nie udało się spakować " + target + "; strony nie zapisano");
      return kBad;
    }
  } else {
    RESDATFILE reader(target);
    if (reader.status != 0) {
      CannotOpen("sheet", target);
      return kBad;
    }
    const trv::pack::CheckReport report =
        trv::pack::CheckMaterial(reader, trv::pack::WindowRules(), inspection);
    page = trv::pack::MakeSheet(reader, report, title, pictures);
  }
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(page.data(), static_cast<std::streamsize>(page.size()));
  if (!file) {
    Message("sheet: nie można zapisać " + out);
    return kBad;
  }
  std::printf("%s: zapisano\n", out.c_str());
  return kOk;
}

int New(const std::string& folder, const std::string& from) { return trv::pack::NewFolder(folder, from); }

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    std::fputs(kUsageText, stdout);
    return kOk;
  }
  // A file size limit then fails a write with a message instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
  if (args.size() == 2 && args[0] == "list") return List(args[1]);
  if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
  // The other commands measure text in the window's word boxes and read pictures with Qt, which
  // never shows a window here.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
      std::fprintf(stderr, "trv-pack: Qt: %s\n", qPrintable(text));
  });
  int qtArgc = 1;
  QApplication qt(qtArgc, argv);
  if (!args.empty() && args[0] == "create") {
    bool force = false, raw = false, speak = false;
    std::vector<std::string> rest;
    for (std::size_t i = 1; i < args.size(); ++i) {
      if (args[i] == "--force")
        force = true;
      else if (args[i] == "--raw")
        raw = true;
      else if (args[i] == "--speak")
        speak = true;
      else
        rest.push_back(args[i]);
    }
    if (rest.size() == 2 && !(raw && speak)) return Create(rest[0], rest[1], force, raw, speak);
  }
  if (args.size() == 2 && args[0] == "check") return Check(args[1]);
  if (args.size() == 4 && args[0] == "sheet" && args[2] == "--out") return Sheet(args[1], args[3]);
  if (args.size() == 2 && args[0] == "new") return New(args[1], "");
  if (args.size() == 4 && args[0] == "new" && args[2] == "--from") return New(args[1], args[3]);
  std::fputs(kUsageText, stderr);
  return kUsage;
}
