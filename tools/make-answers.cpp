// make-answers: the answers list of a material for trv-host's robot patient: the right word of
// every item of the levels file and the sets file, as the module reads them, one per line,
// sorted, UTF-8.
//
//   make-answers OUT LEVELS SETS
//
// LEVELS and SETS are the UTF-8 sources of the material files (Windows-1250 in the archive);
// they are read with the module's own material reader, so that the list holds exactly the words
// the module will ask for. Refuses (exit status 1, nothing written) a file it cannot read, one
// that is not UTF-8 text Windows-1250 can hold, or an output it cannot write. Exit status 2 on
// bad usage.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/Cp1250.h"
#include "scenario/MaterialLoader.h"

namespace {

bool ReadNames(const char* path, int index, std::set<std::string>& names) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream utf8;
  utf8 << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "make-answers: cannot read %s\n", path);
    return false;
  }
  bool ok = false;
  std::istringstream text(trv::Utf8ToCp1250(utf8.str(), &ok));
  if (!ok) {
    std::fprintf(stderr, "make-answers: %s is not UTF-8 text that Windows-1250 can hold\n", path);
    return false;
  }
  trv::MaterialList groups;
  trv::ReadMaterial(text, trv::MaterialKeyword(index), groups);
  for (const trv::CPoziomZirwantelos& group : groups)
    for (const CCwZirwantelos& item : group.m_vItems)
      if (!item.m_sName.empty()) names.insert(trv::Cp1250ToUtf8(item.m_sName));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: make-answers OUT LEVELS SETS\n", stderr);
    return 2;
  }
  std::set<std::string> names;  // UTF-8, in byte order
  if (!ReadNames(argv[2], 0, names) || !ReadNames(argv[3], 1, names)) return 1;
  std::string out;
  for (const std::string& name : names) out += name + "\n";
  std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::fprintf(stderr, "make-answers: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
