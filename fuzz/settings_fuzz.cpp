// Fuzzer of trv-host's remembered settings: the input is the settings file of a data folder, read
// as a start reads it. A file that is taken gives at most the file's limit of lines, each line
// taken or refused alone: a taken line has a name without '=' and texts without control
// characters but tab, a refused one a sentence naming its line. What is taken is written and read
// back the same; a file that is refused as a whole always says why.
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

std::vector<trv::PanelSetting> Settings(const trv::SettingsText& text) {
  std::vector<trv::PanelSetting> settings;
  for (const trv::SettingsLine& line : text.lines) settings.push_back({line.name, line.value});
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string file = trv::fuzz::Scratch().Put("trv-host-settings.txt", input);
  trv::SettingsText text;
  std::string error;
  const trv::SettingsRead read = trv::ReadSettingsFile(file, text, &error);
  if (read == trv::SettingsRead::kMissing) std::abort();
  if (read == trv::SettingsRead::kRefused) {
    if (error.empty() || !text.lines.empty()) std::abort();
    return 0;
  }
  if (input.size() > trv::kMaxSettingsBytes || text.lines.size() > trv::kMaxSettingsLines) std::abort();
  std::size_t bytes = 0, previous = 0;
  for (const trv::SettingsLine& line : text.lines) {
    if (line.name.empty() || line.name.find('=') != std::string::npos || !Clean(line.name) ||
        !Clean(line.value))
      std::abort();
    if (line.number <= previous || line.number > trv::kMaxSettingsLines) std::abort();
    previous = line.number;
    bytes += line.name.size() + line.value.size() + 1;
  }
  if (bytes > input.size()) std::abort();
  for (const std::string& why : text.refused)
    if (why.rfind("wiersz ", 0) != 0) std::abort();

  // What was taken is written back and reads the same, with nothing refused (the written file has
  // a comment line more).
  if (text.lines.size() >= trv::kMaxSettingsLines) return 0;
  const std::vector<trv::PanelSetting> settings = Settings(text);
  const std::string again = trv::FormatSettings(settings);
  if (again.size() > trv::kMaxSettingsBytes) return 0;
  const trv::SettingsText reread = trv::ParseSettings(again);
  if (!reread.refused.empty() || Settings(reread) != settings) std::abort();
  return 0;
}
