/*
 * Walks the levels and then the sets, looks up the picture name that ChoosePicture settles on for
 * each item, and appends a line to one shared string when the archive has no such entry.
 */
#include "scenario/MissingPictures.h"

#include <algorithm>

#include "archive/PictureNames.h"
#include "archive/RESDATFILE.h"

namespace trv {

namespace {

void ListGroups(const RESDATFILE& archive, const MaterialList& groups, std::string& out) {
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const CPoziomZirwantelos& group = groups[g];
    for (int j = 0; j < group.Count(); ++j) {
      const CCwZirwantelos& item = group.Item(j);
      const std::string& alt = item.m_sPicture2;
      // Index 0 is a valid entry, so only a negative result counts as missing.
      if (archive.Find(ChoosePicture(archive, item.m_sPicture, alt)) >= 0) continue;
      out += "\nPoziom: ";
      out += std::to_string(g + 1);
      out += '\t';
      out += std::to_string(j + 1);
      out += ":\t";
      out += alt;
      out += "\t>> ";
      out += item.m_sName;
    }
  }
}

}  // namespace

std::string ListMissingPictures(const RESDATFILE& archive, const MaterialList& levels,
                                const MaterialList& sets) {
  std::string out;
  ListGroups(archive, levels, out);
  ListGroups(archive, sets, out);
  return out;
}

}  // namespace trv
