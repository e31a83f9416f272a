// TaskView: what a patient sees of the exercise window at one moment, read from the window's
// controls by the names the window gives them (answerSlot, wordTile1 to 4, slotFrame, tileFrame1
// to 4, PCenter, summaryPanel, infoLabel, and the bar's PGotowe), through the layer's child lists
// and virtual methods. Texts are Windows-1250, as the controls hold them.
//
// ReadTaskView works on any form: a control the window lacks reads as hidden, so a window that is
// not in a session reads as showing no task.
#pragma once

#include <QImage>
#include <array>
#include <map>
#include <memory>
#include <string>

class TControl;
class TCustomForm;
class TWinControl;

namespace trv {

struct TaskView {
  enum Colour { kNone, kYellow, kGreen, kRed, kOther };

  bool taskArea = false;  // the task area is shown
  bool ready = false;     // the bar's GOTOWE button is shown
  bool summary = false;   // the pause summary is shown
  std::array<bool, 4> tileShown{};
  std::array<std::string, 4> tiles;
  std::array<Colour, 4> tileFrame{};  // kNone while hidden
  Colour slotFrame = kNone;           // kNone while hidden
  std::string slot;                   // the answer slot's caption
  std::string message;                // the message line's caption

  int ShownTiles() const;
  // The highlighted box: 0 the slot, 1 to 4 a tile, -1 none.
  int Highlighted() const;
  // A task waits for the patient: the task area and GOTOWE shown and a box highlighted.
  bool Answering() const { return taskArea && ready && Highlighted() >= 0; }
  // The slot framed green (right) or red (wrong) while tiles are still shown: the judgement.
  bool Judged() const { return taskArea && ShownTiles() > 0 && (slotFrame == kGreen || slotFrame == kRed); }
  // The right answer shown in the slot after a wrong answer or a time out: tiles gone, slot green.
  bool AnswerShown() const { return taskArea && ShownTiles() == 0 && slotFrame == kGreen; }
};

TaskView ReadTaskView(TCustomForm* window);

// Reads task views of one window beat after beat without searching the window's child lists
// every time: each control is looked up by name once and kept while it lives (a control the
// window destroys is looked up again; one it lacks, on every read until it appears). Gives what
// ReadTaskView gives. What it keeps of a control is a weak reference made by the control's own
// copy of the layer: call Forget before the module that made the window is unloaded.
class TaskViewReader {
 public:
  TaskView Read(TCustomForm* window);
  void Forget();

 private:
  struct Found {
    TControl* control = nullptr;
    std::weak_ptr<int> life;
  };
  TControl* Get(const std::string& name);

  TCustomForm* window_ = nullptr;
  std::weak_ptr<int> windowLife_;
  std::map<std::string, Found> found_;
};

// The picture the task shows (empty when none is shown).
QImage ShownPicture(TCustomForm* window);

// The level of the task on screen as the settings panel holds it (the module writes it back at
// every draw): the starting-level edit when levels are chosen, else the category's index + 1.
// 0 when the panel cannot tell.
int PanelLevel(TWinControl* panel);

}  // namespace trv
