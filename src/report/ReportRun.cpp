/*
 * Turns a command line into a request, reads the log folder and results files it names into one
 * set of figures, and writes the page made from them. MakeReport runs the chain: GatherFigures
 * feeds a ProgressBuilder from the readers, ReportPage renders the result, and WriteReportPage
 * puts it in place. Input oddities collect in one Notes object along the way, so the reading has
 * to be finished before the page is rendered. Fatal failures come back as false with a Polish
 * sentence in error. ReadSessionTasks is a separate, smaller path that works out a single session
 * from the task files alone.
 */
#include "report/ReportRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

#include "platform/Files.h"
#include "platform/SystemError.h"
#include "report/DayLogReader.h"
#include "report/LineReader.h"
#include "report/Progress.h"
#include "report/ResultsReader.h"
#include "report/TaskFileReader.h"
#include "report/TextTools.h"

namespace trv::report {

std::string ReportUsage() {
  return "Użycie: trv-report [--patient NAZWA] [--from RRRR-MM-DD] [--to RRRR-MM-DD] [--with-robot]\n"
         "                   FOLDER_DZIENNIKA\n"
         "                   [WYNIKI.jsonl ...] --out RAPORT.html\n"
         "Raport postępów pacjenta: jedna strona HTML do wydruku na A4.\n"
         "\n"
         "  FOLDER_DZIENNIKA    folder dziennika modułu (…/Log/trv_Zirwantelos) albo folder danych\n"
         "                      programu nad nim, albo plik .zip z trv-host --export (historia\n"
         "                      i dziennik jednego pacjenta)\n"
         "  WYNIKI.jsonl        pliki z wynikami sesji (historia trv-host albo pliki z jego --results)\n"
         "  --patient NAZWA     imię i nazwisko pacjenta w nagłówku raportu\n"
         "  --from RRRR-MM-DD   tylko sesje od tego dnia\n"
         "  --to RRRR-MM-DD     tylko sesje do tego dnia (włącznie)\n"
         "  --with-robot        także sesje robota trv-host i trybu pokazu (bez tej opcji osobno,\n"
         "                      poza liczbami)\n"
         "  --out RAPORT.html   plik, do którego trafia raport\n"
         "\n"
         "Kod wyjścia: 0, gdy raport zapisano; 1, gdy nie można go utworzyć; 2 przy błędnym wywołaniu.\n";
}

// Fills r while it walks the arguments, so after false r may be half set. Options and file names
// may be mixed in any order, and a repeated option keeps its last value.
bool ParseReportArguments(const std::vector<std::string>& args, ReportRequest& r, std::string& error) {
  std::vector<std::string> files;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool valued = a == "--patient" || a == "--from" || a == "--to" || a == "--out";
    if (valued && i + 1 >= args.size()) {
      error = "Brak wartości po " + a + ".";
      return false;
    }
    if (a == "--patient") {
      r.page.patient = ValidUtf8(args[++i]);
    } else if (a == "--from" || a == "--to") {
      TDateTime& day = a == "--from" ? r.page.from : r.page.to;
      if (!TryParseDate(args[++i], day)) {
        // a still refers to the option while args[i], after the ++i above, is its value, so the
        // message can quote both.
        error = "Data po " + a + " musi mieć postać RRRR-MM-DD, jest „" + ValidUtf8(args[i]) + "”.";
        return false;
      }
    } else if (a == "--out") {
      // Kept byte for byte because it is a path; only texts meant for reading go through
      // ValidUtf8.
      r.out = args[++i];
    } else if (a == "--with-robot") {
      r.page.withRobot = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      error = "Nieznana opcja " + ValidUtf8(a) + ".";
      return false;
    } else {
      // A lone "-" also lands here, as does an empty argument.
      files.push_back(a);
    }
  }
  if (files.empty()) {
    error = "Brak folderu dziennika.";
    return false;
  }
  if (r.out.empty()) {
    error = "Brak --out z nazwą pliku raportu.";
    return false;
  }
  // 0 means an open end, so the order matters only when both are given. Equal dates pass and ask
  // for a single day.
  if (r.page.from > 0 && r.page.to > 0 && r.page.from > r.page.to) {
    error = "Data --from jest późniejsza niż --to.";
    return false;
  }
  r.logFolder = files.front();
  r.results.assign(files.begin() + 1, files.end());
  return true;
}

std::string ResolveLogFolder(const std::string& folder) {
  if (!ListFiles(folder, "*.log").empty() || !ListFiles(folder, "*.tasks.tsv").empty()) return folder;
  const std::string below = folder + "/Log/trv_Zirwantelos";
  // Without the subfolder the given folder comes back unchanged, so the caller still has to check
  // that it exists.
  return DirectoryExists(below) ? below : folder;
}

bool GatherFigures(const ReportRequest& request, Notes& notes, ProgressFigures& figures, std::string& error) {
  const std::string folder = ResolveLogFolder(request.logFolder);
  if (!DirectoryExists(folder)) {
    if (request.results.empty() && !request.noSessionsYetIsEmpty) {
      error = "Folder dziennika " + ValidUtf8(request.logFolder) + " nie istnieje.";
      return false;
    }
    // With noSessionsYetIsEmpty and no results files, the run goes on without a note.
    if (!request.results.empty())
      notes.Add("Folder dziennika " + ValidUtf8(request.logFolder) +
                " nie istnieje; raport tylko z historii wyników.");
  }
  ProgressBuilder builder(request.page.from, request.page.to);
  builder.CountRobot(request.page.withRobot);
  for (const ClosingEntry& c : ReadDayLogs(folder, notes)) builder.AddClosing(c);
  Notes again;  // the day files' notes are in notes already
  ForEachDayFile(folder, ".log", again,
                 [&](const std::string&, TDateTime day, LineReader&) { builder.AddLogDay(day); });
  std::vector<ResultsLine> results;
  for (const std::string& path : request.results) ReadResultsFile(path, results, notes);
  for (const ResultsLine& r : results) builder.AddResults(r);
  ReadTaskFiles(
      folder, [&](const TaskRow& row) { builder.AddTask(row); }, notes);
  figures = builder.Build();
  return true;
}

bool WriteReportPage(const std::string& out, const std::string& page, std::string& error) {
  // A name in the same folder keeps the rename within one file system; the process id keeps
  // parallel runs apart, as in raport.html.tmp-4321.
  const std::string temporary = out + ".tmp-" + std::to_string(::getpid());
  // O_EXCL makes the open fail if the name is already taken, rather than write into a file this
  // call did not create.
  const int fd = OpenRegularFile(temporary, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  bool ok = fd >= 0;
  // write may take only part: if 4096 of 10000 bytes go out, the next round starts at 4096 with
  // 5904 left. An interrupted call is repeated from the same place.
  for (std::size_t done = 0; ok && done < page.size();) {
    const ssize_t n = ::write(fd, page.data() + done, page.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  // Taken before close, which may change errno.
  const int saved = errno;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  // Reached with ok only after every byte is written and close has succeeded, so an earlier report
  // at out stays whole until then.
  if (ok && std::rename(temporary.c_str(), out.c_str()) != 0) ok = false;
  if (!ok) {
    error = "Nie można zapisać raportu " + ValidUtf8(out) + ": " + FileErrorText(errno ? errno : saved) + ".";
    // Removed only if this call opened it; after a failed open the name may belong to another
    // file.
    if (fd >= 0) ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool MakeReport(const ReportRequest& request, Notes& notes, std::string& error, std::size_t* sessions) {
  ProgressFigures figures;
  if (!GatherFigures(request, notes, figures, error)) return false;
  // Set before the writing, so the count is there even when the page cannot be saved.
  if (sessions) *sessions = figures.sessions.size();
  return WriteReportPage(request.out, ReportPage(figures, request.page, notes), error);
}

bool ReadSessionTasks(const std::string& logFolder, const std::string& id, TDateTime start,
                      Session& session) {
  // Drops the time of day, 45000.75 becoming 45000, so the builder's period is the one day on
  // which the session started.
  const TDateTime day = std::floor(start);
  ProgressBuilder builder(day, day);
  // Local, so what the reader notes here does not reach the caller.
  Notes notes;
  bool found = false;
  ReadTaskFiles(
      logFolder,
      [&](const TaskRow& row) {
        // Rows of other sessions never reach the builder.
        if (row.sessionId != id) return;
        found = true;
        builder.AddTask(row);
      },
      notes);
  if (!found) return false;
  const ProgressFigures figures = builder.Build();
  // session is assigned only on a match; on false the caller's object is untouched.
  for (const Session& s : figures.sessions)
    if (s.id == id) {
      session = s;
      return true;
    }
  return false;
}

}  // namespace trv::report
