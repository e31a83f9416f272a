// AppendWhole: adds bytes at the end of an open file as one piece. Either every byte lands, or
// the file is cut back to the length it had before, so that a reader never meets a half-written
// line: a full disk, a file-size limit or an I/O error drops the piece and leaves what was there.
//
// Files of lines use it (the results file, the session history, the day log and what sits beside
// it). When lineEnd is given and the file's last byte is not '\n' (a line that some other writer
// left unfinished), lineEnd goes first, so the new line never glues onto the old one.
//
// The caller owns fd: opened with O_APPEND, and for reading too (O_RDWR) where the last byte is
// to be looked at; a write-only descriptor gets no lineEnd. Appends from several processes to one
// file take an exclusive flock(2) for the time of the write, so that a cut never removes
// another writer's line. Safe to call from a signal handler's path (only system calls).
#pragma once

#include <string>
#include <string_view>

namespace trv {

// Opens (creating, mode 0666 less the umask) a regular file for AppendWhole, through
// OpenRegularFile (never waiting on a FIFO; nothing but a regular file): for reading and
// appending, or for appending alone where reading is not allowed. noFollow refuses a symbolic
// link at path (ELOOP). The caller owns the descriptor; -1 with errno on failure.
int OpenForAppending(const std::string& path, bool noFollow);

// 0 when every byte was written; otherwise the errno of the failure (ENOSPC, EFBIG, EIO, ...),
// after the file was cut back.
int AppendWhole(int fd, std::string_view bytes, std::string_view lineEnd = {});

}  // namespace trv
