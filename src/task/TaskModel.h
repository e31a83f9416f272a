// TaskModel: the current task as the patient works on it, free of widgets. It drives the
// scenario's current task through its states (TaskState), keeps what the task area shows
// (TaskBoard) and decides every rule of answering: the highlight and its moves, putting a word
// into the slot and taking it back, confirming and judging, corrections, the time limits, the
// pause, the level messages, the end of the training and the demonstration. The window makes
// the controls, forwards keys, clicks and timer ticks to the operations below and, after each,
// draws Board() and carries out the TaskChanges returned.
//
// Time: the one-second tick (Tick) drives the waiting states; each counts its countdown down by
// one per tick and acts once it is negative. Every wait is divided by the tempo (1 slow,
// 2 normal, 3 fast). The demonstration moves on DemoTick, at the interval the changes give. Spans
// (the session's time, deadlines, reaction times) are read from trv::Monotonic(), which neither
// summer time nor a clock set by hand moves.
//
// The scenario (with its settings record and current task) is the window's and outlives the
// model. Texts are Windows-1250.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scenario/Cthisscenario.h"
#include "support/TaskLog.h"
#include "task/AnswerHint.h"
#include "task/TaskBoard.h"
#include "task/TaskChanges.h"
#include "task/TaskKey.h"
#include "task/TaskState.h"

class TaskModel {
 public:
  explicit TaskModel(CThisScenario& scenario);

  // A session's start, in two steps around the building of the control bar: OpenSession reads
  // the settings panel, starts the scenario's session and makes the tempo valid;
  // ShowInstruction then shows the instruction, after which the first task comes.
  TaskChanges OpenSession();
  TaskChanges ShowInstruction();
  // The window took a new size: a task in a waiting or answering state starts afresh; a paused
  // or demonstrated one stays on the board.
  TaskChanges Resized();

  TaskChanges Tick();
  TaskChanges DemoTick();
  TaskChanges KeyDown(TaskKey key);
  TaskChanges KeyUp(TaskKey key);
  TaskChanges KeyDelayOver();
  // The tempo dialog's answer (a tempo outside 1 to 3 counts as normal).
  TaskChanges SetTempo(int tempo);

  // Clicks: the bar's TAK, NIE and GOTOWE, a word tile (1 to 4), the slot, the place of a tile.
  TaskChanges ClickTak();
  TaskChanges ClickNie();
  TaskChanges ClickGotowe();
  TaskChanges ClickTile(int k);
  TaskChanges ClickSlot();
  TaskChanges ClickUnderTile();
  // A click on the picture or the question: nothing to do there, so the hint names the step.
  TaskChanges ClickPicture();
  // The help button (a mouse or a finger): opens the help over a task awaiting its answer, or
  // closes it (a click on the help screen).
  TaskChanges ClickHelp();
  // Drag and drop, with the mouse or on a touch screen (each where the settings allow that
  // device): tile k dropped on the slot goes in (a word already there goes back first); the
  // slot's word dragged out of it goes back to its tile. Only while a task awaits its answer.
  enum class Device { kMouse, kTouch };
  TaskChanges DropTileOnSlot(int k, Device device);
  // Whether a word can be picked up now with device.
  bool DragAllowed(Device device);
  TaskChanges DragOutOfSlot(Device device);

  // The operations the keys and clicks lead to, as they act in any state.
  // Presents the next task; when none can be drawn, shows "KONIEC TRENINGU" and ends the
  // session (Drawn() false then).
  TaskChanges NextTask();
  // The patient's ready signal: judged only when the slot is highlighted.
  TaskChanges Confirm();
  TaskChanges TogglePause();
  TaskChanges EndByUser();
  TaskChanges InsertWord();
  TaskChanges TakeBack();
  TaskChanges HighlightNext();
  TaskChanges HighlightPrevious();
  TaskChanges StartDemonstration();
  // F1: the help screen shows over a task awaiting its answer, or goes (F1 or Esc). While it
  // shows the task is held (nothing moves on, its seconds are no reaction time) but the session
  // goes on: its seconds are working time, not pause time, and it is no pause of the task's
  // record. It closes itself after the reaction time (5 minutes without one).
  TaskChanges ToggleHelp();
  // A cue (H, the button "Podpowiedź", or the therapist's Ctrl+H) while a task awaits its answer:
  // the next of the cues the settings switch on, in their order, that the task can still give
  // (h the word's recording, while it has one; l one more letter of the word in the slot's dots,
  // never the whole word; f one wrong word's tile taken away, never below two words), going
  // round. A word in the slot goes back to its tile first. Nothing when no cue is left.
  TaskChanges AskCue();
  TaskChanges ClickCue();
  // The cues given in the task on the board: which (h, l, f) and at which second of its
  // reaction time.
  struct CueUse {
    char cue = 0;
    int second = 0;
    bool operator==(const CueUse&) const = default;
  };
  const std::vector<CueUse>& CuesGiven() const { return cuesGiven_; }
  // The letters of word shown for letters cues: the dots with the first letters in place.
  static std::string DotsWithLetters(const std::string& word, int letters);
  // Hides the task area and shows text on the message line for ticks / tempo + 1 seconds.
  TaskChanges ShowInfo(const std::string& text, int ticks);

  const TaskBoard& Board() const { return board_; }
  int State() const { return task().state; }
  int Tempo() const { return tempo; }
  bool UserBreak() const { return userBreak; }
  // Why the session is ending (kNone while it runs), and the detail for the task file
  // (Windows-1250): the material that was missing.
  trv::SessionEnd SessionEnding() const { return sessionEnd_; }
  const std::string& SessionEndDetail() const { return sessionEndDetail_; }
  bool KeysBlocked() const { return keysBlocked; }
  int StartLevel() const { return startLevel; }
  int DemoStep() const { return demoStep; }
  bool Drawn() const { return drawn_; }
  // When the session's window showed (the bar's working time counts from it).
  trv::TDateTime ShownAt() const { return shownAt; }

  // The slot's pattern for the full text (before-text, two blanks, the answer, two blanks, the
  // after-text): the answer's place holds dots.
  static std::string SlotPattern(const std::string& full, const std::string& answer, const std::string& dots);
  // The dots of the task on the board.
  const std::string& Dots() const { return dotsPattern; }
  // A tempo outside 1 to 3 (an unreadable combo box gives 0) counts as normal (2).
  static int ValidTempo(int tempo);

 private:
  TaskChanges Run(const std::function<void()>& operation);

  CThisCwiczenie& task() { return scenario_.Task(); }
  const CThisCwiczenie& task() const { return scenario_.Task(); }
  CThisProperties& settings() { return scenario_.Settings(); }
  int Wait(int n) const { return n / tempo; }
  trv::TDateTime SessionTime() const;
  trv::TDateTime TrainingTime();

  void Bar(BarChange change) { out_.bar.push_back(std::move(change)); }
  void Feedback(FeedbackKind kind);
  void AnswerButtons(bool shown);
  void ClockFraction(float fraction);
  void Play(TaskSound sound) { out_.sounds.push_back(sound); }

  // The steps, acting on out_.
  void DoNextTask();
  void DoConfirm();
  void DoTogglePause();
  void DoEndByUser();
  void DoInsertWord();
  void DoTakeBack();
  void DoHighlight(bool forward);
  void DoStartDemonstration();
  void DoShowInfo(const std::string& text, int ticks);
  void AnsweringTick();
  // The bar's information rows 2 to 7: working time, time to the end, level, right and wrong
  // answers, and the level again for the big number.
  void InfoRows();
  void EnterTimeOver();
  void TimeOverTick();
  void Judge();
  void LeaveJudgement();
  void BackToAnswering();
  void EndOfMessage();
  void ShowRightAnswer(int wait);
  void EndTraining(const std::string& text);
  void RecordTask();
  void Navigate(bool forward);
  void LeaveDemonstration();
  void DoToggleHelp();
  void DoAskCue();
  bool CueAvailable(char cue);
  void GiveCue(char cue);
  // Tiles still offering a word (shown, or linked into the slot).
  int WordsLeft() const;
  // The help's own tick: the reaction clock stands, the help closes once its time is up.
  void HelpTick();
  // The hint: it names the next step while the patient has not yet answered right in this
  // session, after 20 s (divided by the tempo) without an action, and after an action that did
  // nothing; an action takes back the last two.
  void Acted();
  void CallHint(trv::AnswerStep step);
  trv::AnswerStep NextStep() const;
  void UpdateHint();
  // A pause and the help hold the task alike: the state and countdown saved, the state paused
  // (its seconds pause time), the task area hidden and message on the message line; resuming
  // puts them back.
  void HoldTask(const std::string& message);
  void ResumeTask();
  bool DeviceAllowed(Device device);
  // After the training time has run out in the middle of a task: the bar says so in place of
  // the clock; once the grace (the reaction time, or 5 minutes without one) is over too, the
  // session ends as at the training's end. True when it ended.
  bool TrainingOverTick();
  void ShowTrainingOverNotice();
  // The training time is over: "MINĄŁ CZAS TRENINGU" and the session ends.
  void EndAtTrainingTime();

  // Items: 0 the slot, 1 to 4 the tiles.
  bool FrameShown(int item) const;
  void SetFrameShown(int item, bool shown);
  bool Present(int item) const;
  bool SlotHoldsWord() const { return board_.slotTile != 0; }
  // The tile (1 to 4) whose frame is highlighted, or 0 when none is.
  int HighlightedTile() const;
  // Hides tile k and its frame and shows its word in the slot's gap.
  void MoveTileIntoSlot(int k);
  void MoveHighlight(int from, int to);

  CThisScenario& scenario_;
  TaskBoard board_;
  TaskChanges out_;
  int tempo = 1;
  bool userBreak = false;
  bool keysBlocked = false;
  bool keyDelay_ = false;
  int startLevel = 0;
  std::string dotsPattern;
  trv::TDateTime shownAt = 0;  // monotonic clock
  int demoStep = 0;
  float demoFraction = 0;
  bool drawn_ = false;
  bool rightOnce_ = false;   // the patient answered right once in this session
  bool picked_ = false;      // the patient chose a word in this task (a click, a key, a drag)
  bool hintCalled_ = false;  // the hint shows until the next action (idle, or an action in vain)
  trv::AnswerStep calledStep_ = trv::AnswerStep::kPickWord;
  int idleTicks_ = 0;          // answering ticks since the patient's last action
  int helpTicks_ = 0;          // seconds the help has shown
  bool trainingOver_ = false;  // the training time ran out while the task on the board waits
  // For the task file: the word last confirmed in the slot, and how the task's answer came (a
  // confirmation by key or click sets it; a task the demonstration drew keeps kDemonstration).
  std::string givenWord;
  std::vector<CueUse> cuesGiven_;
  std::size_t nextCue_ = 0;  // where in the settings' order the next cue is looked for
  int lettersShown_ = 0;     // letters of the word in the slot's dots
  trv::AnswerWay answerWay = trv::AnswerWay::kNone;
  // Every answer confirmed in the current task, timed from taskBegan_ (the task's start on the
  // task's clock: its startTime before any correction moved it).
  std::vector<trv::TaskAttempt> attempts_;
  trv::TDateTime taskBegan_ = 0;
  trv::SessionEnd sessionEnd_ = trv::SessionEnd::kNone;
  std::string sessionEndDetail_;
};
