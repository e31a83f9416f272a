/*
 * Builds the entry names a picture may have and picks one with a single search of the archive.
 */
#include "archive/PictureNames.h"

#include <algorithm>

#include "archive/RESDATFILE.h"

namespace trv {

std::string PictureEntry(const std::string& name) { return "fot\\" + name + ".jpg"; }

std::string UnderscoredEntry(std::string entry) {
  std::replace(entry.begin(), entry.end(), ' ', '_');
  return entry;
}

// The result refers to one of the two arguments, so both strings must outlive its use.
const std::string& ChoosePicture(const RESDATFILE& archive, const std::string& first,
                                 const std::string& second) {
  return archive.Find(first) >= 0 ? first : second;
}

}  // namespace trv
