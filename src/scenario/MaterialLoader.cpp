/*
 * Turns a text stream into groups of word items. ReadMaterial takes capped lines from ReadLine,
 * splits them at spaces, and then opens a group, hands the tokens to BuildItem or passes the line
 * over. Groups are appended to the caller's list, and items go into the last group opened in the
 * same call. Problems are gathered as a line number and a kind, which DescribeMaterialProblem
 * turns into log text.
 */
#include "scenario/MaterialLoader.h"

#include <algorithm>

#include "platform/Cp1250.h"
#include "scenario/Cliterowanywyraz.h"
#include "support/Cstringmanipulator.h"
#include "support/Text.h"

namespace trv {

namespace {

const std::string kSeparator = "#";
const std::string kPictureMark = "/";

std::string Clean(const std::string& token) { return CLiterowanyWyraz(token).m_sWord; }

// One line of at most kMaxMaterialLine bytes; *cut tells whether more bytes were dropped. The
// bytes beyond the limit are skipped as they are read, never held.
bool ReadLine(std::istream& in, std::string& line, bool& cut) {
  line.clear();
  cut = false;
  // Bytes come straight from the stream buffer, which does not update the stream's state, so the
  // end of input is flagged by hand below.
  std::streambuf* bytes = in.rdbuf();
  using Traits = std::istream::traits_type;
  Traits::int_type c = bytes == nullptr ? Traits::eof() : bytes->sbumpc();
  // Only an end before the first byte means there is no line; an empty line, or a last one without
  // a line feed, still returns true.
  if (Traits::eq_int_type(c, Traits::eof())) {
    in.setstate(std::ios::eofbit | std::ios::failbit);
    return false;
  }
  for (; !Traits::eq_int_type(c, Traits::eof()) && Traits::to_char_type(c) != '\n'; c = bytes->sbumpc()) {
    if (line.size() < static_cast<std::size_t>(kMaxMaterialLine))
      line += Traits::to_char_type(c);
    else
      cut = true;
  }
  // The limit was applied to raw bytes, so carriage returns deleted here have already counted
  // towards it, and cut stays set even if a zero byte shortens the line further.
  const std::size_t zero = line.find('\0');
  if (zero != std::string::npos) line.resize(zero);
  line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
  std::replace(line.begin(), line.end(), '\t', ' ');
  return true;
}

}  // namespace

const std::string& MaterialKeyword(int index) {
  static const std::string kLevels = "POZIOM";
  static const std::string kSets = "ZESTAWY";
  return index == 1 ? kSets : kLevels;
}

const std::string& MaterialFileName(int index) {
  static const std::string kLevels = "trv_ZirwantelosPoziomy.txt";
  static const std::string kSets = "trv_ZirwantelosZestawy.txt";
  return index == 1 ? kSets : kLevels;
}

bool BuildItem(const std::vector<std::string>& tokens, CCwZirwantelos& item) {
  item.Clear();
  const std::size_t n = tokens.size();
  std::size_t s = n;
  // Starting at 1 skips the unused first token, so a "#" standing there is not taken as the
  // separator.
  for (std::size_t k = 1; k < n; ++k) {
    if (tokens[k] == kSeparator) {
      s = k + 1;
      break;
    }
    item.AppendToBefore(tokens[k]);
  }
  // Covers both failures: s is still n when no "#" was found, and k + 1 equals n when "#" is the
  // last token.
  if (s >= n) {
    item.Clear();
    return false;
  }
  for (std::size_t k = s; k < n && k < s + 4; ++k) item.AddWord(Clean(tokens[k]));

  std::string picture = Clean(tokens[s]);
  // s > 3 means at least two before-text tokens: in "1 a b # c d" s is 4 and the picture is "a b
  // c", while "1 a # c d" has s = 3 and keeps "c".
  if (s > 3) picture = TrimBlanks(item.m_sBefore + " " + picture);
  for (std::size_t k = 1; k + 1 < n; ++k) {
    if (tokens[k] == kPictureMark) {
      picture = Clean(tokens[k + 1]);
      break;
    }
  }
  item.m_sPicture = picture;
  item.Complete();
  item.m_sQuestion = "Co to jest?";
  return true;
}

std::vector<MaterialProblem> ReadMaterial(std::istream& in, const std::string& keyword, MaterialList& groups,
                                          const MaterialLineObserver& observe) {
  std::vector<MaterialProblem> problems;
  const CStringManipulator splitter;
  std::vector<std::string> tokens;
  std::string line;
  bool cut = false;
  // Tracks groups opened by this call rather than whether the list is empty, so items never land
  // in a group the caller already had.
  bool haveGroup = false;
  for (int number = 1; ReadLine(in, line, cut); ++number) {
    MaterialLine seen{number, MaterialLine::Kind::kBlank, &line, &tokens};
    auto tell = [&](MaterialLine::Kind kind) {
      seen.kind = kind;
      if (observe) observe(seen);
    };
    // Noted before the line is judged, so an over-long line that also proves unusable yields two
    // problems, this one first.
    if (cut) problems.push_back({number, MaterialProblem::Kind::TooLong});
    tokens.clear();
    splitter.Tokenize(line, " ", tokens);
    if (tokens.empty()) {
      tell(MaterialLine::Kind::kBlank);
      continue;
    }
    // Must come before the length test, since a keyword line may hold a single token.
    if (std::find(tokens.begin(), tokens.end(), keyword) != tokens.end()) {
      groups.emplace_back();
      haveGroup = true;
      seen.group = static_cast<int>(groups.size()) - 1;
      tell(MaterialLine::Kind::kKeyword);
      continue;
    }
    if (tokens.size() < 5) {
      tell(MaterialLine::Kind::kShort);
      continue;
    }
    CCwZirwantelos item;
    if (!BuildItem(tokens, item)) {
      problems.push_back({number, MaterialProblem::Kind::NoWords});
      tell(MaterialLine::Kind::kSkipped);
      continue;
    }
    if (!haveGroup) {
      problems.push_back({number, MaterialProblem::Kind::BeforeFirstGroup});
      tell(MaterialLine::Kind::kSkipped);
      continue;
    }
    groups.back().AddItem(item);
    seen.group = static_cast<int>(groups.size()) - 1;
    seen.item = groups.back().Count() - 1;
    tell(MaterialLine::Kind::kItem);
  }
  return problems;
}

std::string DescribeMaterialProblem(const MaterialProblem& problem, int index) {
  std::string text = (index == 1 ? "Plik zestawów, wiersz "_cp : "Plik poziomów, wiersz "_cp);
  text += std::to_string(problem.line);
  switch (problem.kind) {
    case MaterialProblem::Kind::BeforeFirstGroup:
      text += ": pozycja przed pierwszym wierszem "_cp + MaterialKeyword(index) + " pominięta."_cp;
      break;
    case MaterialProblem::Kind::NoWords:
      text += ": brak słów po znaku #, pozycja pominięta."_cp;
      break;
    case MaterialProblem::Kind::TooLong:
      text += ": wiersz dłuższy niż 998 znaków, nadmiar pominięty."_cp;
      break;
  }
  return text;
}

}  // namespace trv
