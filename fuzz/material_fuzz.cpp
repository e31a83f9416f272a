// Fuzzer of the material reader: the input's first byte picks the file (levels or sets), the rest
// is the file's text. Whatever the text, every item lands in a group, has at most four words, is
// named by its first word, and has a picture name of the archive's form; the line observer hears
// of every line in order, and of every group and item exactly where the reader put them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "scenario/MaterialLoader.h"

namespace {

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int index = data[0] & 1;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  trv::MaterialList groups;
  int heard = 0;
  int items = 0;
  int opened = 0;
  const std::vector<trv::MaterialProblem> problems =
      trv::ReadMaterial(in, trv::MaterialKeyword(index), groups, [&](const trv::MaterialLine& line) {
        if (line.number != ++heard || line.text == nullptr || line.tokens == nullptr) std::abort();
        if (line.kind == trv::MaterialLine::Kind::kKeyword && line.group != opened++) std::abort();
        if (line.kind == trv::MaterialLine::Kind::kItem) {
          if (line.group != static_cast<int>(groups.size()) - 1) std::abort();
          if (line.item != groups.back().Count() - 1) std::abort();
          ++items;
        }
        if (line.kind == trv::MaterialLine::Kind::kBlank && !line.tokens->empty()) std::abort();
      });
  if (opened != static_cast<int>(groups.size())) std::abort();

  int lastLine = 0;
  for (const trv::MaterialProblem& p : problems) {
    if (p.line < lastLine || p.line < 1) std::abort();  // in line order
    lastLine = p.line;
  }
  int stored = 0;
  for (trv::CPoziomZirwantelos& group : groups) {
    stored += group.Count();
    for (int i = 0; i < group.Count(); ++i) {
      const CCwZirwantelos& item = group.Item(i);
      if (item.m_vsWord.empty() || item.m_vsWord.size() > 4) std::abort();
      if (item.m_sName != item.m_vsWord.front()) std::abort();
      if (item.m_sPicture.rfind("fot\\", 0) != 0 || !EndsWith(item.m_sPicture, ".jpg")) std::abort();
      if (item.m_sPicture2.size() != item.m_sPicture.size()) std::abort();
      if (item.m_sPicture2.find(' ') != std::string::npos) std::abort();
    }
  }
  if (stored != items) std::abort();
  return 0;
}
