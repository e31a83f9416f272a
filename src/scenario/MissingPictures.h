// The missing-pictures report: which items of the loaded material have no picture in the
// archive. A picture counts as present under its own archive name or under the same name with
// every space replaced by an underscore (the archive compares names lower-cased).
#pragma once

#include <string>

#include "scenario/MaterialLoader.h"

class RESDATFILE;

namespace trv {

// One line per item whose picture is missing, levels list first, then the sets list; group and
// item numbers count from 1 and restart for the sets list:
//   "\nPoziom: " group "\t" item ":\t" underscore spelling "\t>> " name
// Empty when nothing is missing.
std::string ListMissingPictures(const RESDATFILE& archive, const MaterialList& levels,
                                const MaterialList& sets);

}  // namespace trv
