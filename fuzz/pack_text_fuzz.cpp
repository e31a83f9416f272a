// Fuzzer of trv-pack's reading of a material file that a therapist wrote: the input is the file's
// bytes, converted as create converts them. The text comes out as one line for each line of the
// input, each ending in CR LF; UTF-8 text comes out as the same characters in Windows-1250, every
// refused character is an error naming its line, and any other text is kept byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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

  std::string_view source = input;
  if (source.substr(0, 3) == "\xEF\xBB\xBF") source.remove_prefix(3);
  const std::vector<std::string_view> in = Lines(source, false);
  const std::vector<std::string_view> out = Lines(text, true);
  if (in.size() != out.size()) std::abort();

  bool utf8 = false;
  for (const auto& f : findings) {
    if (f.severity == trv::pack::Severity::kError &&
        (f.line < 1 || static_cast<std::size_t>(f.line) > in.size()))
      std::abort();
    if (f.severity == trv::pack::Severity::kNote) utf8 = true;
  }
  if (!ok && (findings.empty() || utf8)) std::abort();
  if (findings.size() > source.size()) std::abort();
  // Converted text reads back as the characters written; unconverted text is the same bytes.
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (utf8 ? trv::Cp1250ToUtf8(out[i]) != in[i] : ok && out[i] != in[i]) std::abort();
  }
  return 0;
}
