// Reading the material files: the levels file "trv_ZirwantelosPoziomy.txt" and the sets file
// "trv_ZirwantelosZestawy.txt" inside the archive. Both are Windows-1250 text in lines ending
// with a line feed (a carriage return before it is ignored, a missing one at the end of the file
// is fine). Each line is cut to its first 998 bytes while it is read (the rest of an over-long
// line, up to its line feed, is skipped without being held), and at a zero byte; carriage
// returns are deleted, tabs become spaces, and the line is split into tokens at spaces.
//
//   - A line with no tokens is skipped.
//   - A line holding the keyword as one of its tokens ("POZIOM" in the levels file, "ZESTAWY" in
//     the sets file; case matters) opens a new, empty group. Nothing else on it is used.
//   - A line of fewer than 5 tokens is skipped without a word.
//   - Any other line is an item of the last group opened:
//       t0 t1 ... "#" w1 w2 w3 w4 ["/" picture]
//     t0 is not used. The tokens before the first "#" form the before-text (each with a space in
//     front). The (at most four) tokens right after the first "#" are the words, each cleaned by
//     CLiterowanyWyraz; the first word is the correct name. The picture name is the first word,
//     or, when two or more tokens precede the "#", the before-text, a space and the first word,
//     trimmed. The first "/" followed by a token makes that token (cleaned) the picture name.
//     The picture's archive name is "fot\" + picture name + ".jpg".
//
// Lines that cannot be used are skipped and reported (MaterialProblem): an item line before the
// first keyword line (it has no group), an item line with no token after its first "#" (it has
// neither words nor a picture), and an over-long line (cut, then used).
#pragma once

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "scenario/CCwZirwantelos.h"
#include "scenario/Cpoziom.h"

namespace trv {

using CPoziomZirwantelos = CPoziom<CCwZirwantelos>;
using MaterialList = std::vector<CPoziomZirwantelos>;

inline constexpr int kMaxMaterialLine = 998;

struct MaterialProblem {
  enum class Kind { BeforeFirstGroup, NoWords, TooLong };
  int line;  // from 1
  Kind kind;
};

// The keyword of material list index (0 levels, 1 sets).
const std::string& MaterialKeyword(int index);
// The archive name of the file of material list index: "trv_ZirwantelosPoziomy.txt" (0) or
// "trv_ZirwantelosZestawy.txt" (1).
const std::string& MaterialFileName(int index);

// Builds the item of an item line's tokens (at least 5). False, with item cleared, when no token
// follows the first "#".
bool BuildItem(const std::vector<std::string>& tokens, CCwZirwantelos& item);

// What ReadMaterial made of one line, for a reader that reports by line (trv-pack's check). The
// pointed-to text and tokens live only for the length of the call.
struct MaterialLine {
  enum class Kind {
    kBlank,    // no tokens
    kKeyword,  // opened group `group`
    kShort,    // fewer than 5 tokens: skipped
    kItem,     // became item `item` of group `group`
    kSkipped,  // an item line that could not be used (a MaterialProblem says why)
  };
  int number = 0;  // from 1
  Kind kind = Kind::kBlank;
  const std::string* text = nullptr;  // the line as cut, carriage returns gone, tabs as spaces
  const std::vector<std::string>* tokens = nullptr;
  int group = -1;
  int item = -1;
};
using MaterialLineObserver = std::function<void(const MaterialLine&)>;

// Reads the lines of in to its end, appending groups and items to groups as described above.
// Returns the problems met, in line order. observe, when given, hears of every line as it is
// used; it changes nothing of what is read.
std::vector<MaterialProblem> ReadMaterial(std::istream& in, const std::string& keyword, MaterialList& groups,
                                          const MaterialLineObserver& observe = {});

// The log text for a problem of the file of material list index.
std::string DescribeMaterialProblem(const MaterialProblem& problem, int index);

}  // namespace trv
