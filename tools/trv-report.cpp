// trv-report: the progress report of one patient's sessions as an HTML page (see
// report/ReportRun.h for the command line), from the module's log folder or from a patient's ZIP. Notes on
// damaged input go to standard error; the exit status is 0 when the page was written, 2 for a wrong command
// line, 1 when no page could be made.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Files.h"
#include "report/PatientZip.h"
#include "report/ReportRun.h"

namespace {

// A patient's ZIP (trv-host --export) in the log folder's place: its files are unpacked into a
// fresh folder of this run's own, and the report reads them there; the patient's name heads the
// page unless --patient gives another. False, with error, when the archive is refused.
bool UnpackPatientZip(trv::report::ReportRequest& request, std::string& folder, std::string& error) {
  trv::report::PatientZip zip;
  if (!trv::report::ReadPatientZipFile(request.logFolder, zip, error)) return false;
  std::string base = trv::GetEnv("TMPDIR");
  if (base.empty() || base[0] != '/') base = "/tmp";
  folder = base + "/trv-report-XXXXXX";
  if (!mkdtemp(folder.data())) {
    folder.clear();
    error = "nie można utworzyć folderu tymczasowego";
    return false;
  }
  const std::string logs = folder + "/Log";
  std::filesystem::create_directories(logs);
  auto write = [&error](const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wbx");
    const bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if ((file && std::fclose(file) != 0) || !ok) error = "nie można zapisać " + path;
    return ok && error.empty();
  };
  for (const auto& [name, bytes] : zip.logFiles)
    if (!write(logs + "/" + name, bytes)) return false;
  if (!zip.history.empty()) {
    if (!write(folder + "/history.jsonl", zip.history)) return false;
    request.results.insert(request.results.begin(), folder + "/history.jsonl");
  }
  request.logFolder = logs;
  if (request.page.patient.empty()) request.page.patient = zip.name;
  request.noSessionsYetIsEmpty = true;
  return true;
}

bool IsZip(const std::string& path) {
  struct stat st {};
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".zip") == 0 && stat(path.c_str(), &st) == 0 &&
         !S_ISDIR(st.st_mode);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(trv::report::ReportUsage().c_str(), stdout);
    return 0;
  }
  trv::report::ReportRequest request;
  std::string error;
  if (!trv::report::ParseReportArguments(args, request, error)) {
    std::fprintf(stderr, "trv-report: %s\n%s", error.c_str(), trv::report::ReportUsage().c_str());
    return 2;
  }
  request.page.made = trv::Now();
  std::string unpacked;
  if (IsZip(request.logFolder) && !UnpackPatientZip(request, unpacked, error)) {
    if (!unpacked.empty()) std::filesystem::remove_all(unpacked);
    std::fprintf(stderr, "trv-report: %s\n", error.c_str());
    return 1;
  }
  trv::report::Notes notes;
  const bool ok = trv::report::MakeReport(request, notes, error);
  if (!unpacked.empty()) std::filesystem::remove_all(unpacked);
  for (const std::string& note : notes.Lines()) std::fprintf(stderr, "trv-report: %s\n", note.c_str());
  if (notes.Dropped() > 0) std::fprintf(stderr, "trv-report: … i %zu dalszych uwag\n", notes.Dropped());
  if (!ok) {
    std::fprintf(stderr, "trv-report: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
