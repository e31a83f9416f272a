// Fuzzer of the reader of a patient's ZIP (what trv-host --import and trv-report take from a
// patient's home computer): whatever the input, the reader either refuses it with a reason or
// gives back a name and only entries of the names and within the sizes it allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "report/PatientZip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  trv::report::PatientZip zip;
  std::string error;
  if (!trv::report::ReadPatientZip(data, size, zip, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::size_t total = zip.name.size() + zip.history.size() + zip.settings.size();
  if (zip.name.empty() || zip.history.size() > trv::report::kMaxZipEntryBytes) std::abort();
  for (const auto& [name, bytes] : zip.logFiles) {
    if (!trv::report::IsLogFileName(name) || bytes.size() > trv::report::kMaxZipEntryBytes) std::abort();
    total += bytes.size();
  }
  if (total > trv::report::kMaxZipTotalBytes + 1024) std::abort();
  return 0;
}
