// The check of an archive's material as a therapist needs it: what the module would load from
// the two material files, line by line, and everything else it asks the archive for (the items'
// pictures, the clock's bitmaps, the six sounds). The material is read with the module's own
// reader (ReadMaterial), so the check and the module cannot disagree on what a line means.
//
// Each finding names a file (an entry of the archive) and, where it has one, a line (from 1, as
// an editor counts), says what is wrong and what to do, in Polish. Errors are what the patient
// would see broken (a missing picture, an empty tile, a lost item); warnings are what works but
// may not be meant (a word wider than its tile, fewer categories than the panel offers); notes
// only tell (a conversion made by create).
#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "scenario/MaterialLoader.h"

class RESDATFILE;

namespace trv::pack {

enum class Severity { kError, kWarning, kNote };

struct Finding {
  Severity severity = Severity::kError;
  std::string file;  // UTF-8, as shown
  int line = 0;      // from 1; 0 when the finding is about the whole file
  std::string what;  // UTF-8
  std::string todo;  // UTF-8
};

// "file:line: błąd: what: todo" (the line left out when it is 0; "uwaga" for a warning, "info"
// for a note).
std::string FormatFinding(const Finding& finding);
bool HasErrors(const std::vector<Finding>& findings);

// What the check measures against: how the window fits an item's words to its boxes at the screen
// size checked (the font size in points the tiles of an item, and its slot, end up with, from
// wordFontSize down), the size below which a word is hard to read there, and what the settings
// panel and the task drawing can use.
struct CheckRules {
  std::function<int(const std::vector<std::string>& words)> tileFontSize;
  std::function<int(const CCwZirwantelos& item)> slotFontSize;
  int wordFontSize = 0;
  int smallFontSize = 0;
  std::string screen;                   // "1024 x 768", for the messages
  int levels = 0;                       // the panel's highest starting level
  std::vector<std::string> categories;  // the panel's categories, Windows-1250
  int largestGroup = 0;                 // items of a group the drawing shows each once
  int drawnItems = 0;                   // the most items of a group the drawing ever shows (the first)
  int pictureSide = 0;                  // the side of the picture's square at the screen size checked
  int lowerThreshold = 0;               // the panel's default level thresholds, in percent: a group
  int higherThreshold = 0;  // shown through with a share below lower moves down, above higher - 1 up
};

// The material as read, with the line each group and item came from.
struct CheckedMaterial {
  MaterialList lists[2];
  std::vector<std::string> groupTitles[2];     // the keyword line of each group, Windows-1250
  std::vector<int> groupLines[2];              // its line number
  std::vector<std::vector<int>> itemLines[2];  // the line of each item of each group
};

struct CheckReport {
  std::vector<Finding> findings;  // in file order, then line order
  CheckedMaterial material;
};

// The name of the picture format of a file (a path, by its extension) that phones, cameras or
// editors write and no Qt plugin here reads ("HEIC"); empty for any other.
std::string UnreadFormat(const std::string& path);

// The clock's 80 bitmap names and the six sounds, as the archive stores them (Windows-1250).
const std::vector<std::string>& ClockBitmapNames();
const std::vector<std::string>& SoundNames();

// What a look at one entry found: RESDATFILE::Inspect's result and, for a picture that decodes,
// its size as decoded.
struct EntryLook {
  std::string damage;
  QSize size;
};

// What the check shares, so that no picture is decoded twice: the entries looked at already
// (trv-pack check looks at every entry first), and whoever wants each item's picture as the
// check decodes it (the sheet), decoded for pictureSide (see RESDATFILE::LoadJpg).
struct Inspection {
  std::map<int, EntryLook> known;
  int pictureSide = 0;
  std::function<void(int entry, const QImage& picture)> onPicture;
};
// The recordings of the words (the cue that speaks the word), and the list of those create
// --speak made with the speech synthesizer: a line per word, UTF-8, the word, a tab and the
// recording's size in bytes.
inline constexpr const char* kRecordingFolder = "glos\\";
inline constexpr const char* kSyntheticList = "glos\\synteza.txt";
// The words (Windows-1250) of the archive's synthetic recordings that are still the ones made (of
// the size listed).
std::set<std::string> SyntheticWords(RESDATFILE& archive);

// Checks archive (its index problems and damaged entries are for trv-pack's archive check).
CheckReport CheckMaterial(RESDATFILE& archive, const CheckRules& rules, const Inspection& inspection = {});

}  // namespace trv::pack
