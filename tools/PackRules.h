// What trv-pack checks material against, taken from the parts of the module that decide it: the
// word boxes' font and room from the exercise window's layout at 1024 x 768, measured by the
// component layer; the level range and the categories from the settings panel; the largest group
// the task drawing shows each item of.
#pragma once

#include "tools/PackCheck.h"

namespace trv::pack {

inline constexpr int kCheckedWidth = 1024;
inline constexpr int kCheckedHeight = 768;

// Needs a QApplication (the word boxes are the window's own labels).
CheckRules WindowRules();

}  // namespace trv::pack
