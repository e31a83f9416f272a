// trv-pack new: a starter folder for a therapist's own material. It holds everything the module
// needs besides the therapist's words and pictures, taken from an archive (the sample one): the
// clock's bitmaps under std, the six sounds, the two material files with a short example of
// one level and one category (in UTF-8; create converts them) with the example's pictures under
// fot, and a README.txt in Polish that says what goes where.
#pragma once

#include <string>

namespace trv::pack {

// Makes folder (which must not exist, or be empty) from the archive at from (empty: the sample
// archive beside trv-pack or installed with it). Returns the exit status (0, or 1 with a message
// on standard error).
int NewFolder(const std::string& folder, const std::string& from);

}  // namespace trv::pack
