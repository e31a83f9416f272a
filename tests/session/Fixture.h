// The fixture archive of the session tests: three levels of two items, two sets (the second with
// a before-text and a two-letter word), a small JPEG picture for every item and the instruction's
// sound (two seconds of silence). The right names are
// RightWords(); the distractors begin with "x".
#pragma once

#include <string>
#include <vector>

#include "archive/ArchiveWriter.h"

namespace session_test {

std::vector<trv::ArchiveItem> FixtureArchive();
// A JPEG of width x height in one colour, as a camera would store it.
std::string MakeJpeg(int width, int height, unsigned char r, unsigned char g, unsigned char b);
// A WAVE image of that many milliseconds of silence.
std::string SilentWave(int milliseconds);
// Writes the fixture archive next to this program, once for all the programs that run at the
// same time (a lock serialises them; an archive with the same bytes is left as it is).
void InstallFixtureArchive();

}  // namespace session_test
