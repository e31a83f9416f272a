// Fuzzer of trv-host's remembered settings: the input is the settings file of a data folder, read
// as a start reads it. A file that is taken gives at most the file's limit of settings, each a
// name without '=' and texts without control characters but tab, and what it gives is written
// and read back the same; a file that is refused always says why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "host/RememberedSettings.h"

namespace {

bool Clean(const std::string& text) {
  for (const unsigned char c : text)
    if ((c < 0x20 && c != '\t') || c == 0x7F || c == '\n') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string file = trv::fuzz::Scratch().Put("trv-host-settings.txt", input);
  std::vector<trv::PanelSetting> settings;
  std::string error;
  const trv::SettingsRead read = trv::ReadSettingsFile(file, settings, &error);
  if (read == trv::SettingsRead::kMissing) std::abort();
  if (read == trv::SettingsRead::kRefused) {
    if (error.empty() || !settings.empty()) std::abort();
    return 0;
  }
  if (input.size() > trv::kMaxSettingsBytes || settings.size() > trv::kMaxSettingsLines) std::abort();
  std::size_t bytes = 0;
  for (const auto& [name, value] : settings) {
    if (name.empty() || name.find('=') != std::string::npos || !Clean(name) || !Clean(value)) std::abort();
    bytes += name.size() + value.size() + 1;
  }
  if (bytes > input.size()) std::abort();

  // What was read is written back and reads the same (the written file has a comment line more).
  if (settings.size() >= trv::kMaxSettingsLines) return 0;
  const std::string again = trv::FormatSettings(settings);
  if (again.size() > trv::kMaxSettingsBytes) return 0;
  std::vector<trv::PanelSetting> reread;
  if (!trv::ParseSettings(again, reread, &error) || reread != settings) std::abort();
  return 0;
}
