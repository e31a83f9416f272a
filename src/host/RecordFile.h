// RecordFile: a file of records, one line each, that trv-host only ever appends to (the results
// file; the session history). A record lands whole or not at all: on a short write the file is
// cut back to its old length (AppendWhole), so a reader never meets half a line, and the failure
// comes back with the system's reason for the caller to say.
//
// Only a regular file, or a name where nothing exists yet (it is created, mode 0666 less the
// umask), is taken; anything else (a FIFO, a device, a socket, a folder) is refused at once,
// without ever waiting on it. A symbolic link to a regular file is followed, except below the
// data folder, where every link is refused (even a dangling one).
//
// A stream file (the results file, which may be /dev/null or a pipe to another program) also
// takes a FIFO that a reader holds open (one without a reader is refused at once: nothing waits
// for one to come) and a character device, which is written without ever blocking (a device
// that would block fails the write instead). Folders, sockets and block devices stay refused.
#pragma once

#include <string>

namespace trv {

class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens (or creates) path for appending; false with *error ("nie można otworzyć pliku wyników
  // ...: reason") when it cannot. what names the file in messages, in the genitive ("pliku
  // wyników"). kind says which files beside a regular one are taken, as above.
  enum class Kind { kFile, kBelowDataFolder, kStream };
  bool Open(const std::string& path, const std::string& what, std::string* error, Kind kind = Kind::kFile);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends line, which must end in '\n'; false with *error ("nie można zapisać pliku wyników
  // ...: brak miejsca na dysku") when it did not land whole.
  bool Append(const std::string& line, std::string* error);
  void Close();

 private:
  int fd_ = -1;
  bool stream_ = false;
  std::string path_;
  std::string what_;
};

// Opens (never through a link), appends one record line and closes: for a caller that writes
// rarely, below the data folder.
bool AppendRecordLine(const std::string& path, const std::string& what, const std::string& line,
                      std::string* error);

}  // namespace trv
