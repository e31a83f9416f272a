// make-cp1250: turns a UTF-8 text file into the Windows-1250 text the module reads.
//
//   make-cp1250 IN OUT
//
// Every line feed becomes a carriage return and a line feed. Refuses (exit status 1, nothing
// written) a file with a character that Windows-1250 cannot hold, or one that is not UTF-8,
// naming the first such line. Exit status 2 on bad usage.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Cp1250.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: make-cp1250 IN OUT\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make-cp1250: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string out, line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool ok = false;
    out += trv::Utf8ToCp1250(line, &ok);
    if (!ok) {
      std::fprintf(stderr, "make-cp1250: %s:%d: a character that Windows-1250 cannot hold\n", argv[1],
                   number);
      return 1;
    }
    out += "\r\n";
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file) {
    std::fprintf(stderr, "make-cp1250: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
