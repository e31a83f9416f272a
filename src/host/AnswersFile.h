// The robot's answers list (--answers): UTF-8, one word per line; blanks around a word, empty
// lines and a byte-order mark at the start are ignored. The words come back in Windows-1250, as
// the module shows them.
//
// The file is outside input: only a regular file is read (never a FIFO or a device, which could
// block or never end), of at most kAnswersFileLimit bytes, with lines of at most
// kAnswersLineLimit bytes; a line that is not text (invalid UTF-8, control characters, letters
// Windows-1250 cannot hold) is refused. Every refusal names the limit or the line it met, with
// the line's bytes escaped (EscapedText) so that nothing raw reaches the terminal.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace trv {

inline constexpr std::size_t kAnswersFileLimit = 4 * 1024 * 1024;
inline constexpr std::size_t kAnswersLineLimit = 256;

// False with *error when the file cannot be read, meets a limit, holds a line that is not text or
// lists no word.
bool ReadAnswers(const std::string& path, std::set<std::string>& answers, std::string* error);

// UTF-8 text as it may be shown on a terminal: every control character (C0, DEL, C1) written as
// \t, \n, \r or \xHH of its bytes, and every byte that is not part of valid UTF-8 as \xHH.
std::string EscapedText(std::string_view utf8);

}  // namespace trv
