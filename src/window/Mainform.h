// TZirwantelosMainForm: the exercise window, in which a training session runs from the
// instruction to the closing figures. It is the view of the task model (task/TaskModel.h): it
// makes the controls, forwards keys, clicks and timer ticks to the model, draws the model's
// board and carries out the changes the model returns (the bar's changes, sounds, the pause
// summary, the tempo dialog, the timers, closing). It decides no rule of the task.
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
// four word tiles, their highlight frames, the divider) and a new control bar, has the model
// open the session, lays the window out and shows the instruction. From then on the one-second
// TimerSec ticks the model, the 500 ms TimerTics steps its demonstration and the 200 ms
// TimerOpoznienie ends its key-repeat delay. Keys arrive as virtual-key codes through
// FormKeyDown and FormKeyUp and go to the model as task keys; clicks on the tiles, the slot, the
// invisible shapes under the tiles and the bar's three buttons arrive through their handlers.
// FormClose aggregates the results, writes the two closing log entries, calls the host's
// callback and resets the record, then destroys the session's controls, so the next session
// starts clean with one bar.
//
// An error escaping a handler or a timer during a session ends it: the error is logged, the window
// closes as at any end (the host still gets the figures so far), and SessionError() holds the
// message, which ShowExerForm shows and answers with -1.
//
// Ownership: the window owns its scenario and its task model (embedded), the controls it creates
// (with the window as owner; the session's ones are destroyed at every close) and, through its
// parent link, the control bar, whose owner is the window's owner. The settings link
// (SetSettingsLink) and the results callback are the host's and are not owned. Every text is
// Windows-1250 bytes.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "records/ScriptRecords.h"
#include "scenario/Cthisscenario.h"
#include "task/TaskModel.h"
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
class THelpScreen;
class TWordDrag;
class TAnswerMark;
class ControlButton;

// The task key of a key of the window pressed with shift, by the key table.
TaskKey KeyOf(unsigned short key, TShiftState shift);

class TZirwantelosMainForm : public TForm {
 public:
  using ResultsCallback = void (*)(TRN_RESULTS&);

  // The task states (TaskState): TZirwantelosMainForm::kAnswering and so on.
  using enum TaskState;

  explicit TZirwantelosMainForm(TComponent* owner);
  ~TZirwantelosMainForm() override;

  const char* ClassName() const override { return "TZirwantelosMainForm"; }

  CThisScenario& Scenario() { return scenario_; }
  const TaskModel& Model() const { return model_; }
  bool MaterialUnusable() const { return materialUnusable_; }
  bool TextDataMissing() const { return textDataMissing_; }

  void SetResultsCallback(ResultsCallback callback) { callback_ = callback; }
  ResultsCallback Callback() const { return callback_; }
  // The settings panel the scenario reads at the session's start and snapshots at its end.
  void SetSettingsLink(trv::CSettingsLink* link) { scenario_.settingsPanel = link; }

  // Set when the session was ended by the user (Esc).
  bool UserBreak() const { return model_.UserBreak(); }
  int State() const { return model_.State(); }
  int Tempo() const { return model_.Tempo(); }
  // The message of the error that ended the last session, or empty when it ended normally.
  const std::string& SessionError() const { return sessionError_; }

  // The model's operations as the window's events call them, each followed by drawing.
  bool NextTask();
  void Confirm();
  void EndByUser();
  void InsertWord();
  void HighlightNext();
  void FormKeyDown(unsigned short& key, TShiftState shift);
  void FormKeyUp(unsigned short& key, TShiftState shift);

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

  // The controls a host reads (the session's from FormShow to FormClose, and the lasting ones).
  TCleverLabel* answerSlot = nullptr;
  std::array<TCleverLabel*, 4> wordTiles{};
  TLInfo* infoLabel = nullptr;
  TMyImage* picture = nullptr;
  // The help screen (F1) and its button ("?", in the task area's top right corner, for a mouse or
  // a finger), the hint of the next step below the slot, the mark of a judged answer beside the
  // slot, and the words' dragging.
  THelpScreen* helpScreen = nullptr;
  ControlButton* helpButton = nullptr;
  ControlButton* cueButton = nullptr;
  TLabel* hintLabel = nullptr;
  TAnswerMark* answerMark = nullptr;
  std::unique_ptr<TWordDrag> wordDrag;

 private:
  void FormShow();
  void FormClose();
  void FormResize();
  void CreateDesignedComponents();
  void CreateLastingControls();
  bool CreateSessionControls();
  void DestroySessionControls();
  void BuildControlBar();
  void DestroyControlBar();

  // Carries out what a model operation returned, then draws the board.
  void Apply(TaskChanges changes);
  void ApplyBar(const BarChange& change);
  void Draw();
  void StartPicture();
  void PresentPicture();
  void PlaceMessage();
  void ApplyTaskLayout();
  // The picture's square and the question above it.
  void PlacePicture();
  // The hint in the left part between the slot and the bar, its font the words' size or as near
  // it as fits.
  void PlaceHint();
  // The help button in the top right corner, the answer mark left of the picture above the slot.
  void PlaceAids();
  void WordDropped(int from, bool onSlot, bool touch);
  // Sizes the words of the tiles and the slot to their boxes (margin pixels free on each side).
  void FitWords(int margin);

  // Runs fn, the work of one event (a timer, a key, a click, a resize); an error escaping it
  // ends the session (see the class comment). Once the window's close is due no event runs:
  // a dialog or message box opened from a handler may keep the modal run going after the
  // session has ended, and nothing may move the session on then.
  void Guarded(const std::function<void()>& fn);
  void FailSession(const std::string& message);
  // Ends the session: stops the window's timers at once (the one-second one ticks on, idle, while
  // the window's modal run has not ended), notes the moment (the session's
  // figures end there, however long a dialog left open keeps the window from closing) and
  // closes the window.
  void CloseSession();
  void StopTimers();

  CThisScenario scenario_;
  TaskModel model_{scenario_};
  bool materialUnusable_ = false;
  bool textDataMissing_ = false;
  ResultsCallback callback_ = nullptr;

  ControlPanel* controlBar = nullptr;
  std::weak_ptr<int> controlBarToken_;
  InfoPanel* summaryPanel = nullptr;
  TGotowe* readyButton = nullptr;
  TShape* slotFrame = nullptr;
  std::array<TShape*, 4> tileFrames{};
  // The tiles' column: the picture's top and the window's unit (a twelfth of its height) at the
  // last resize, from which PlaceTilesDown sets the tiles' tops for the task's number of words.
  int tileTop_ = 0;
  int tileUnit_ = 0;
  void PlaceTilesDown();
  TShape* divider = nullptr;
  TShape* wordFrame = nullptr;

  bool pointerHidden_ = false;
  TCursor savedScreenCursor_ = 0;
  bool inSession_ = false;
  bool failing_ = false;
  trv::TDateTime endDueAt_ = 0;  // when CloseSession ran in this session (monotonic); 0 before
  std::string sessionError_;
  // The archive file was deleted, renamed or replaced while the module holds it open: it reads on
  // from the open file, and the log says so once a session ("Brak zasobu: <path>"), when the
  // session starts or ends.
  void NoteArchiveGone();
  bool archiveGoneNoted_ = false;
};
