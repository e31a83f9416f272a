// TaskBoard: what the task area and the message line show, as the task model keeps it; the
// window draws it onto its controls after every event. Items: the answer slot and the four word
// tiles (1 to 4). Texts are Windows-1250.
#pragma once

#include <array>
#include <string>

struct TaskBoard {
  enum FrameColour { kYellow, kGreen, kRed };

  bool area = false;     // the task area (picture, question, slot, tiles) shows
  bool divider = false;  // the line between the picture and the tiles
  bool slotShown = false;
  bool slotFrameShown = false;
  FrameColour slotFrameColour = kYellow;
  std::array<std::string, 4> tiles;  // each tile's word
  std::array<bool, 4> tileShown{};
  std::array<bool, 4> tileFrameShown{};  // a shown frame highlights its tile (always yellow)

  // The slot: the sentence with the right word (fullText), the pattern with the gap ("...", or
  // the dots while the slot is empty) and the caption shown. slotTile is the tile whose word
  // fills the gap (linked into the slot), 0 when none.
  std::string slotFullText;
  std::string slotPattern;
  std::string slotCaption;
  int slotTile = 0;

  std::string question;
  std::string message;  // the message line's caption
  // The hint of the next step, below the slot, while a task awaits its answer (TaskModel says
  // when). hintText names the ways the settings switch on.
  bool hint = false;
  std::string hintText;
  // The mark beside the slot while a confirmed answer is judged.
  enum Mark { kNoMark, kRightMark, kWrongMark };
  Mark mark = kNoMark;
  // The help screen (F1) covers the window; the task stands still behind it.
  bool help = false;
  // The button "Podpowiedź" shows with the task while the settings switch cues on and a pointer
  // can press it.
  bool cueButton = false;
};
