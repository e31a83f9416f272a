// trv-pack sheet: one self-contained HTML page of an archive's material, for a therapist to look
// over or print: every item as the patient sees it, grouped by level and by category (the
// picture, the question, the before-text, the four words with the right one marked) and every
// finding of the check beside its item. The page has no script and loads nothing: the pictures
// are in it as data URIs (scaled down to the size the window shows them at 1024 x 768).
#pragma once

#include <string>

#include "tools/PackCheck.h"

class RESDATFILE;

namespace trv::pack {

// The page for archive and its check.
std::string MakeSheet(RESDATFILE& archive, const CheckReport& report, const std::string& title);

}  // namespace trv::pack
