// Fuzzer of trv-pack's reading of a material file that a therapist wrote: the input is the file's
// bytes, converted as create converts them. The text comes out as one line for each line of the
// input, each ending in CR LF; UTF-8 text comes out as the same characters in Windows-1250, every
// refused character is an error naming its line, and any other text is kept byte for byte, but
// on a line that a warning names as repaired (other spaces, invisible or decomposed characters).
// UTF-16 text is checked for its lines' endings and findings only.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Cp1250.h"
#include "tools/PackFolder.h"

namespace {

// The lines of text split at LF, each without the CR before its LF; a last LF ends the last line.
std::vector<std::string_view> Lines(std::string_view text, bool crlf) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      if (crlf) std::abort();  // the converted text ends every line
      end = text.size();
    }
    std::string_view row = text.substr(start, end - start);
    if (!row.empty() && row.back() == '\r') {
      row.remove_suffix(1);
    } else if (crlf) {
      std::abort();
    }
    out.push_back(row);
    start = end + 1;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string text;
  std::vector<trv::pack::Finding> findings;
  const bool ok = trv::pack::ConvertMaterial("trv_ZirwantelosPoziomy.txt", input, text, findings);

  const std::vector<std::string_view> out = Lines(text, true);
  std::string_view source = input;
  const bool utf16 = source.substr(0, 2) == "\xFF\xFE" || source.substr(0, 2) == "\xFE\xFF";
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  const std::vector<std::string_view> in = Lines(source, false);
  if (!utf16 && in.size() != out.size()) std::abort();

  bool converted = false;
  std::set<int> repaired;
  for (const auto& f : findings) {
    if (f.severity != trv::pack::Severity::kNote &&
        (f.line < 1 || static_cast<std::size_t>(f.line) > out.size()))
      std::abort();
    if (f.severity == trv::pack::Severity::kNote) converted = true;
    if (f.severity == trv::pack::Severity::kWarning) repaired.insert(f.line);
  }
  if (!ok && (findings.empty() || converted)) std::abort();
  if (findings.size() > source.size() + 1) std::abort();
  if (utf16) return 0;
  // Converted text reads back as the characters written; unconverted text is the same bytes.
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (repaired.count(static_cast<int>(i) + 1)) continue;
    if (converted ? trv::Cp1250ToUtf8(out[i]) != in[i] : ok && out[i] != in[i]) std::abort();
  }
  return 0;
}
