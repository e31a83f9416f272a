// RobotPatient: a patient without a person. It looks at the exercise window twice a second (a
// beat) and, as a person would, reads the word tiles, moves the highlight with the arrow keys,
// puts a word into the slot with Insert and confirms with Enter, at most one key per beat.
//
// The policy is a string of letters, one per answer attempt, used in turn and repeated, from its
// first letter in every session:
//   r  a right word: a shown tile whose word the answers list holds
//   w  a wrong word: a shown tile other than the right one
//   t  nothing, until the reaction time runs out and the window shows the right answer
//   p  Pause, 10 seconds, Pause again; then the next letter, on the same task
//   e  Esc: the session ends
//   h, l, f  H: asks for a cue (which one comes is the settings' order: h hear, l letter, f one
//      word fewer name what the robot means to ask for); then the next letter, on the same task
//
// Pace: when a task (or a second attempt after a correction) appears, the robot reads it for one
// beat, then presses one key per beat, and confirms on the fifth beat after it saw the task. The
// host starts the beats 250 ms after each session's start, so that they fall between the
// window's one-second ticks: on the virtual clock every answer in time then has a reaction time
// of exactly 2 seconds (the ticks counted while the task waits for the patient).
//
// Several listed words among the tiles: the robot keeps those that fit the dots in the slot (one
// more dot than the word has letters, spaces in place), and if that still leaves several, it
// asks pickByPicture, which compares the picture shown with the pictures of those words.
//
// A t waits as long as the window can leave a task waiting: its reaction time, and once the
// training's time is over, as long again from then on (SetReactionLimit; the panel's longest
// reaction time until it is called), and a minute more. One that still does not end gives up, says
// so, and ends the session with Esc; so does a robot whose answers the window ignores three times
// in a row.
//
// Texts: the answers, the views and the words handed to the hooks are Windows-1250; the lines
// handed to progress and note are UTF-8.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "host/TaskView.h"

namespace trv {

class RobotPatient {
 public:
  struct Hooks {
    std::function<void(unsigned short vk)> press;  // a real key press on the exercise window
    std::function<int()> level;                    // the level of the task on screen
    // The index among words whose picture is the one shown, or -1 when it cannot tell.
    std::function<int(const std::vector<std::string>& words)> pickByPicture;
    std::function<void(const std::string& line)> progress;  // one line per task
    std::function<void(const std::string& line)> note;      // what went unexpectedly
  };

  RobotPatient(std::string policy, std::set<std::string> answers, Hooks hooks);

  // The session's reaction time in minutes, which sets how long a t waits (see above).
  void SetReactionLimit(int minutes);
  // The minutes a t waits before it gives up.
  int GiveUpMinutes() const { return static_cast<int>(giveUpBeats_ / 120); }

  // Starts a session: the policy from its first letter, task numbers from 1.
  void BeginSession();
  // Ends it: a task still open gets its progress line.
  void EndSession();
  // One beat: looks at view and presses at most one key. Returns the key's name ("Down",
  // "Insert", "Enter", ...) or an empty text when it pressed nothing.
  std::string Beat(const TaskView& view);

 private:
  enum Phase { kIdle, kAnswer, kJudging, kAfterWrong, kWaitTimeout, kPaused, kCue, kDone };

  std::string Step(const TaskView& view);
  std::string Press(unsigned short vk, const char* name);
  void StartAttempt(const TaskView& view);
  std::string Act(const TaskView& view);
  void FinishTask(const std::string& last);
  int RightTile(const TaskView& view);
  bool Listed(const std::string& word) const;

  std::string policy_;
  std::set<std::string> answers_;
  Hooks hooks_;

  Phase phase_ = kIdle;
  std::size_t nextLetter_ = 0;
  long beat_ = 0;
  long sawAt_ = 0;      // the beat at which the attempt's task appeared
  long waitUntil_ = 0;  // the beat of the next timed step (pause end, give-up)
  long giveUpBeats_ = 0;
  int target_ = 0;        // the tile the attempt puts in (1 to 4)
  int tilesAtStart_ = 4;  // tiles shown when the attempt began (the slot empty)
  bool rightTarget_ = false;
  int judgingBeats_ = 0;
  int ignoredAnswers_ = 0;

  bool inTask_ = false;
  int taskNumber_ = 0;
  int taskLevel_ = 0;
  std::vector<std::string> attempts_;
};

}  // namespace trv
