#include "support/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/AppendWhole.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "platform/Files.h"
#include "support/Text.h"

namespace {

std::string LogFolder(const std::string& name) { return GetAppDataDir() + "/Log/" + name; }

using trv::ReplaceAll;

// Removes every occurrence of word from text, left to right, letter case aside.
std::string RemoveIgnoringCase(const std::string& text, const std::string& word) {
  if (word.empty()) return text;
  const std::string lowerText = trv::Cp1250Lower(text);
  const std::string lowerWord = trv::Cp1250Lower(word);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  for (std::size_t at; (at = lowerText.find(lowerWord, start)) != std::string::npos; start = at + word.size())
    out.append(text, start, at - start);
  out.append(text, start, std::string::npos);
  return out;
}

}  // namespace

std::string GetAppDataDir() {
  bool set = false;
  std::string appData = trv::GetEnv("APPDATA", &set);
  // The whole value, however long: a path cut short names a folder that does not exist.
  if (set && !appData.empty()) return appData + "/Kestu/Teloruvan";
  return trv::ExecutableDir();
}

void CreateLogDir(const std::string& name) {
  const std::string base = GetAppDataDir();
  if (!trv::DirectoryExists(base)) return;
  const std::string root = base + "/Log";
  if (!trv::DirectoryExists(root)) trv::CreateDir(root);
  const std::string folder = root + "/" + name;
  if (!trv::DirectoryExists(folder)) trv::CreateDir(folder);
}

void DeleteOldLogs(const std::string& name) {
  const std::string folder = LogFolder(name);
  const trv::TDateTime today = trv::Date();
  for (const char* pattern : {"*.log", "*.tasks.tsv"}) {
    for (const std::string& file : trv::ListFiles(folder, pattern)) {
      const std::string path = folder + "/" + file;
      trv::TDateTime written = 0;
      if (trv::LastWriteTime(path, written) && today - written > 92.0) trv::DeleteFile(path);
    }
  }
}

void WriteLog(const std::string& name, const std::string& text) {
  const std::string folder = LogFolder(name);
  const trv::TDateTime now = trv::Now();
  const std::string day = trv::FormatShortDate(now);
  const std::string file = folder + "/" + day + ".log";

  std::string entry = ReplaceAll(text, "; ", ";");
  if (name.size() > 4) entry = RemoveIgnoringCase(entry, name.substr(4));

  if (!trv::DirectoryExists(folder)) return;
  // Never through a link planted at the day file, and never waiting on a FIFO there.
  const int out = trv::OpenForAppending(file, true);
  if (out < 0) return;
  const std::string line = ReplaceAll(trv::FormatLongTime(now) + " > " + entry + "\n", "\n", "\r\n");
  // A full disk drops the entry whole; it never leaves half of one.
  trv::AppendWhole(out, line, "\r\n");
  ::close(out);
}
