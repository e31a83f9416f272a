// TZirwantelosMainForm: the exercise window, in which a training session runs from the
// instruction to the closing figures.
//
// The module creates it once (InitializeScriptForms) with the module's own application object as
// owner, and destroys it explicitly (FinalizeScriptForms). Creating it builds the scenario, which
// opens the archive next to the host executable and starts the log; the window then loads the
// material. When that fails both the material-unusable and the text-data-missing flags are set and
// no session can run; otherwise the window makes its lasting controls (the task area PCenter with
// the picture, the question and the hidden ready button; the message line; the hidden pause
// summary), writes the missing-pictures report and seeds the module's random source.
//
// A session is one modal showing. FormShow builds the session's controls (the answer slot, the
// four word tiles, their highlight frames, the divider) and a new control bar, reads the settings
// panel, resets the scenario, lays the window out and shows the instruction. From then on the
// one-second TimerSec drives the current task through its states (the state field of the
// scenario's current task):
//    0 answering   1 paused      2 judged        4 message     5 confirmed   6 answer shown
//    7 time over   9 correcting  10 restart      12 ending     15 level message
//    20 demonstration (driven by the 500 ms TimerTics)
// Waiting states count their countdown down by one per tick and act once it is negative; every
// wait is divided by the tempo (1 slow, 2 normal, 3 fast). Keys arrive as virtual-key codes
// through FormKeyDown and FormKeyUp; clicks on the tiles, the slot, the invisible shapes under
// the tiles and the bar's three buttons arrive through their handlers. FormClose aggregates the
// results, writes the two closing log entries, calls the host's callback and resets the record,
// then destroys the session's controls, so the next session starts clean with one bar.
//
// An error escaping a handler or a timer during a session ends it: the error is logged, the window
// closes as at any end (the host still gets the figures so far), and SessionError() holds the
// message, which ShowExerForm shows and answers with -1.
//
// Ownership: the window owns its scenario (embedded), the controls it creates (with the window as
// owner; the session's ones are destroyed at every close) and, through its parent link, the
// control bar, whose owner is the window's owner. The settings link (SetSettingsLink) and the
// results callback are the host's and are not owned. Every text is Windows-1250 bytes.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "records/ScriptRecords.h"
#include "scenario/Cthisscenario.h"
#include "ui/Cursor.h"
#include "ui/Form.h"

namespace trv {
class CSettingsLink;
}
class ControlPanel;
class InfoPanel;
class TCleverLabel;
class TGotowe;
class TLInfo;
class TLabel;
class TMyImage;
class TPanel;
class TShape;
class TTimer;

class TZirwantelosMainForm : public TForm {
 public:
  using ResultsCallback = void (*)(TRN_RESULTS&);

  // The task states.
  enum State {
    kAnswering = 0,
    kPaused = 1,
    kJudged = 2,
    kMessage = 4,
    kConfirmed = 5,
    kAnswerShown = 6,
    kTimeOver = 7,
    kCorrecting = 9,
    kRestart = 10,
    kEnding = 12,
    kLevelMessage = 15,
    kDemonstration = 20,
  };

  explicit TZirwantelosMainForm(TComponent* owner);
  ~TZirwantelosMainForm() override;

  const char* ClassName() const override { return "TZirwantelosMainForm"; }

  CThisScenario& Scenario() { return scenario_; }
  bool MaterialUnusable() const { return materialUnusable_; }
  bool TextDataMissing() const { return textDataMissing_; }

  void SetResultsCallback(ResultsCallback callback) { callback_ = callback; }
  ResultsCallback Callback() const { return callback_; }
  // The settings panel the scenario reads at the session's start and snapshots at its end.
  void SetSettingsLink(trv::CSettingsLink* link) { scenario_.settingsPanel = link; }

  // Set when the session was ended by the user (Esc).
  bool UserBreak() const { return userBreak; }
  int State() { return scenario_.Task().state; }
  // The message of the error that ended the last session, or empty when it ended normally.
  const std::string& SessionError() const { return sessionError_; }

  // The dots that stand for word in the empty slot: one more than the word has characters, with
  // the word's spaces kept in place among the first ones; "..." for a word of fewer than three.
  static std::string DotsPattern(const std::string& word);

  // Operations the window's own events use; public so the window's logic can be driven and
  // inspected as the events would.
  // Hides the task area and shows text on the message line for ticks / tempo + 1 seconds.
  void ShowInfo(const std::string& text, int ticks);
  // Hands the scenario the record of the task on screen.
  void RecordTask();
  // Presents the next task; when none can be drawn, shows "KONIEC TRENINGU" and ends the
  // session. True when a task was presented.
  bool NextTask();
  // The patient's ready signal: judged only when the slot is highlighted.
  void Confirm();
  void TogglePause();
  void EndByUser();
  void InsertWord();
  void TakeBack();
  void HighlightNext();
  void HighlightPrevious();
  void StartDemonstration();
  void FormResize();
  void FormKeyDown(unsigned short& key, TShiftState shift);
  void FormKeyUp(unsigned short& key, TShiftState shift);
  void TimerSecTimer();
  void TimerTicsTimer();

  // Designed components.
  TPanel* PCenter = nullptr;
  TTimer* TimerSec = nullptr;
  TTimer* TimerOpoznienie = nullptr;
  TLabel* LQuestion = nullptr;
  TLabel* LSecQuestion = nullptr;
  TLabel* LInitDescr = nullptr;
  TLabel* LBackDescr = nullptr;
  TShape* Shape101 = nullptr;
  TShape* Shape102 = nullptr;
  TShape* Shape103 = nullptr;
  TShape* Shape104 = nullptr;
  TTimer* TimerTics = nullptr;

  bool userBreak = false;
  InfoPanel* summaryPanel = nullptr;
  bool keysBlocked = false;
  int startLevel = 0;
  std::string dotsPattern;
  ControlPanel* controlBar = nullptr;
  int tempo = 1;
  trv::TDateTime shownAt = 0;  // monotonic clock
  int demoStep = 0;
  float demoFraction = 0;
  // For the task file: the word last confirmed in the slot, and how the task's answer came (the
  // handlers that forward a confirmation set it; a task the demonstration drew keeps kDemonstration).
  std::string givenWord;
  trv::AnswerWay answerWay = trv::AnswerWay::kNone;

  // The session's controls (FormShow to FormClose) and the lasting ones.
  TShape* slotFrame = nullptr;
  std::array<TShape*, 4> tileFrames{};
  TCleverLabel* answerSlot = nullptr;
  std::array<TCleverLabel*, 4> wordTiles{};
  TShape* divider = nullptr;
  TShape* wordFrame = nullptr;
  TGotowe* readyButton = nullptr;
  TLInfo* infoLabel = nullptr;
  TMyImage* picture = nullptr;

 private:
  void FormShow();
  void FormClose();
  void CreateDesignedComponents();
  void CreateLastingControls();
  bool CreateSessionControls();
  void DestroySessionControls();
  void BuildControlBar();
  void DestroyControlBar();

  void PTakClick();
  void PNieClick();
  void PGotoweClick();
  void PWordClick(int k);
  void PSentenceClick();
  void CofnijElement();
  void TimerOpoznienieTimer();

  void AnsweringTick();
  void EnterTimeOver();
  void TimeOverTick();
  void Judge();
  void LeaveJudgement();
  void BackToAnswering();
  void EndOfMessage();
  void ShowRightAnswer(int wait);
  void EndTraining(const std::string& text);
  void PlaceMessage();
  void ApplyTaskLayout();
  void Navigate(bool forward);

  // Items: 0 the slot, 1 to 4 the tiles.
  TShape* FrameOf(int item) const;
  bool Present(int item) const;
  bool SlotHoldsWord() const;
  // The tile (1 to 4) whose frame is highlighted, or 0 when none is.
  int HighlightedTile() const;
  // Hides tile k and its frame and shows its word in the slot's gap.
  void MoveTileIntoSlot(int k);
  void MoveHighlight(int from, int to);
  int Wait(int n) const { return n / tempo; }
  trv::TDateTime SessionTime() const;
  trv::TDateTime TrainingTime();
  void Play(const std::string& name);
  CThisCwiczenie& Task() { return scenario_.Task(); }
  CThisProperties& Settings() { return scenario_.Settings(); }

  // Runs fn, the work of one event (a timer, a key, a click, a resize); an error escaping it
  // ends the session (see the class comment). Once the window's close is due no event runs:
  // a dialog or message box opened from a handler may keep the modal run going after the
  // session has ended, and nothing may move the session on then.
  void Guarded(const std::function<void()>& fn);
  void FailSession(const std::string& message);
  // Ends the session: stops the window's timers at once, notes the moment (the session's
  // figures end there, however long a dialog left open keeps the window from closing) and
  // closes the window.
  void CloseSession();
  void StopTimers();

  CThisScenario scenario_;
  bool materialUnusable_ = false;
  bool textDataMissing_ = false;
  ResultsCallback callback_ = nullptr;
  std::weak_ptr<int> controlBarToken_;
  bool pointerHidden_ = false;
  TCursor savedScreenCursor_ = 0;
  bool inSession_ = false;
  bool failing_ = false;
  trv::TDateTime endDueAt_ = 0;  // when CloseSession ran in this session (monotonic); 0 before
  std::string sessionError_;
};
