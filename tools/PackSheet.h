// trv-pack sheet: one self-contained HTML page of an archive's material, for a therapist to look
// over or print: every item as the patient sees it, grouped by level and by category (the
// picture, the question, the before-text, the four words with the right one marked) and every
// finding of the check beside its item. The page has no script and loads nothing: the pictures
// are in it as data URIs (scaled down to the size the window shows them at 1024 x 768).
#pragma once

#include <QImage>
#include <map>
#include <string>

#include "tools/PackCheck.h"

class RESDATFILE;

namespace trv::pack {

// One picture as the page holds it: a JPEG of about kSheetPictureSide pixels a side, shown at
// the size the window shows it, the square's side on the page standing for the window's square
// (so a small picture is enlarged, and blurred, as the patient sees it).
struct SheetPicture {
  std::string base64;  // empty when the picture cannot be coded
  int width = 0, height = 0;
};
// The side of the picture square at 1024 x 768: trunc(0.45 x 768).
inline constexpr int kSheetPictureSide = 345;
// A picture decoded for kSheetPictureSide, as the page holds it.
SheetPicture MakeSheetPicture(const QImage& decoded);

// The page for archive and its check. pictures holds the pictures the check decoded already (by
// entry); any other is decoded here.
std::string MakeSheet(RESDATFILE& archive, const CheckReport& report, const std::string& title,
                      const std::map<int, SheetPicture>& pictures = {});

}  // namespace trv::pack
