/*
 * Reads a file of accepted answers, one per line, into a set of Windows-1250 words, and makes
 * arbitrary bytes printable for error messages. ReadAnswers checks size, line length and encoding
 * in turn and stops at the first line that fails, naming path and line number. Its text check and
 * EscapedText share the same UTF-8 decoder, so a byte the check rejects is also one the message
 * shows in escaped form.
 */
#include "host/AnswersFile.h"

#include <cerrno>
#include <cstring>

#include "platform/Cp1250.h"
#include "platform/Files.h"
#include "platform/SystemError.h"

namespace trv {

namespace {

// The length of the valid UTF-8 sequence at text[at], or 0 when none starts there.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto b = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  unsigned least = 0;
  if (b < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, and bytes above F4 only codes beyond 10FFFF, so
  // neither is accepted as a start.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
    least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  // The shift leaves the payload bits of the first byte: 1F, 0F or 07 for lengths 2, 3 and 4. For
  // C5 82 this gives 5, then 5 << 6 | 2 = 0x142, the letter ł.
  unsigned code = b & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[at + i]);
    if ((c & 0xC0) != 0x80) return 0;
    code = code << 6 | (c & 0x3F);
  }
  // Rejects overlong forms, such as E0 80 80 for code 0, as well as surrogates and codes past the
  // Unicode range.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsControl(std::string_view sequence) {
  const auto b = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return b < 0x20 || b == 0x7F;
  // U+0080 to U+009F: C2 80 to C2 9F.
  return sequence.size() == 2 && b == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

std::string Hex(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
  }
  return out;
}

// Whether the line is text: valid UTF-8 without control characters (a tab aside).
bool IsText(std::string_view line) {
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t n = SequenceLength(line, at);
    if (n == 0 || (IsControl(line.substr(at, n)) && line[at] != '\t')) return false;
    at += n;
  }
  return true;
}

}  // namespace

std::string EscapedText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t n = SequenceLength(utf8, at);
    // An invalid byte is taken alone, so the loop always advances and decoding resumes at the very
    // next byte.
    const std::string_view piece = utf8.substr(at, n == 0 ? 1 : n);
    out += n == 0 || IsControl(piece) ? Hex(piece) : std::string(piece);
    at += piece.size();
  }
  return out;
}

bool ReadAnswers(const std::string& path, std::set<std::string>& answers, std::string* error) {
  std::string text;
  // Cleared beforehand so that a failure with errno still 0 can be told apart as a file over the
  // size limit.
  errno = 0;
  if (!ReadFile(path, text, kAnswersFileLimit)) {
    if (errno == 0)
      *error = "plik odpowiedzi " + path + " ma więcej niż " + std::to_string(kAnswersFileLimit) + " bajtów";
    else
      *error = "nie można odczytać pliku odpowiedzi " + path + ": " + FileErrorText(errno);
    return false;
  }
  // A leading UTF-8 byte order mark would otherwise become part of the first word.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  std::size_t start = 0;
  // Blank lines are counted too, so the number matches what an editor shows. A final line break
  // adds no extra line.
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    // Measured before trimming, so surrounding blanks count towards the limit. The message quotes
    // only the first 40 bytes.
    if (line.size() > kAnswersLineLimit) {
      *error = where + "wiersz dłuższy niż " + std::to_string(kAnswersLineLimit) + " bajtów ('" +
               EscapedText(line.substr(0, 40)) + "...')";
      return false;
    }
    // Trimming the carriage return lets files with Windows line ends give the same words.
    const std::size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) continue;
    line = line.substr(b, line.find_last_not_of(" \t\r") - b + 1);
    bool ok = IsText(line);
    // Valid UTF-8 may still hold characters Windows-1250 lacks; the conversion reports that
    // through ok, and both cases share one message.
    const std::string word = ok ? Utf8ToCp1250(line, &ok) : std::string();
    if (!ok) {
      *error =
          where + "'" + EscapedText(line) + "' nie jest tekstem UTF-8, który da się zapisać w Windows-1250";
      return false;
    }
    // Repeated words collapse in the set. Words from earlier lines remain in it when a later line
    // fails.
    answers.insert(word);
  }
  if (answers.empty()) {
    *error = "plik odpowiedzi " + path + " nie zawiera żadnego słowa";
    return false;
  }
  return true;
}

}  // namespace trv
