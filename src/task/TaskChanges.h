// TaskChanges: what one operation of the task model changed beyond its board, for the window to
// carry out: the control bar's changes in order, the sounds to play, the task record handed to
// the scenario, and the window's own steps (a new task's picture, the pause summary, the tempo
// dialog, the timers, closing).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "records/ScriptRecords.h"
#include "scenario/Cwyniki.h"
#include "task/FeedbackKind.h"
#include "task/TaskSound.h"

// One change of the control bar.
struct BarChange {
  enum Kind {
    kFeedback,       // ShowFeedback(feedback)
    kAnswerButtons,  // TAK, NIE, GOTOWE shown (on) or hidden
    kClock,          // the reaction-time clock shown (on) or hidden
    kClockFraction,  // the clock's share of time left
    kRestore,        // RestoreControls(on): all elements, or those not hidden on purpose
    kInfoText,       // information row row gets text
    kNotice,         // a notice beside the buttons that leaves them in place (text; empty: none)
  };
  Kind kind;
  FeedbackKind feedback = fkNone;
  bool on = false;
  float fraction = 0;
  int row = 0;
  std::string text{};
  bool operator==(const BarChange&) const = default;
};

struct TaskChanges {
  std::vector<BarChange> bar;
  std::vector<TaskSound> sounds;
  // The record of the task just finished, already handed to the scenario.
  std::optional<CWyniki> record;

  bool pictureFreed = false;   // the picture goes (before a new task, at the instruction)
  bool taskPresented = false;  // a new task is on the board: its picture and layout
  bool relayout = false;       // the task on the board is laid out again for the new size
  bool placeMessage = false;   // the message line goes to where messages show
  // The pause summary shows these figures (the training time given as its limit) or hides.
  std::optional<TRN_RESULTS> summary;
  trv::TDateTime summaryLimit = 0;
  bool summaryHidden = false;
  bool askTempo = false;     // the tempo dialog: its answer goes to SetTempo
  bool keyDelay = false;     // the key-repeat delay starts: KeyDelayOver when it has passed
  int demoInterval = 0;      // the demonstration's steps come every demoInterval ms (0: unchanged)
  bool demoStopped = false;  // the demonstration's steps stop
  bool close = false;        // the session ends: the window closes
  // The cue that speaks the word: the archive entry of its recording to play (empty: none).
  std::string cueRecording;
  // No task could be drawn because the material lacks what the settings ask for: the window
  // says so in a message box (Polish, Windows-1250). Empty otherwise.
  std::string missingMaterial;
};
