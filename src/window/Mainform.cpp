/*
 * Runs the exercise window as a thin shell around model_: timers, clicks, drops and keys call a
 * model method, and the TaskChanges it returns go to Apply, which plays sounds, starts timers,
 * opens dialogs and redraws the controls from the model's board. These handlers go through
 * Guarded, so an exception ends the session instead of escaping into the event loop. Lasting
 * controls are made once in the constructor; the slot, tiles, frames and divider live from
 * FormShow to FormClose, and a null answerSlot or slotFrame marks their absence. FormResize sets
 * their tops and heights, ApplyTaskLayout their final lefts and widths.
 */
#include "window/Mainform.h"

#include <algorithm>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "archive/PictureNames.h"
#include "controlbar/AskTempo.h"
#include "controlbar/ControlButton.h"
#include "controlbar/Infopanel.h"
#include "controlbar/Tgotowe.h"
#include "controlbar/Tlinfo.h"
#include "controlbar/UntControlPanel.h"
#include "platform/Cp1250.h"
#include "platform/DateTime.h"
#include "platform/Sound.h"
#include "scenario/ModuleRandom.h"
#include "support/KeyTable.h"
#include "support/Log.h"
#include "support/Mytime.h"
#include "ui/Label.h"
#include "ui/MessageBoxes.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/Shape.h"
#include "ui/Timer.h"
#include "ui/VirtualKeys.h"
#include "window/AnswerMark.h"
#include "window/Cdisplaypositions.h"
#include "window/HelpPicture.h"
#include "window/HelpScreen.h"
#include "window/Tmyimage.h"
#include "window/UntCleverLabel.h"
#include "window/WordDrag.h"
#include "window/WordFit.h"

namespace {

// The area and highlight colours have the same values as THelpPicture::kArea and kHighlight;
// change them together, or the help's drawings no longer match the window.
constexpr TColor kAreaColor{125, 210, 164};
constexpr TColor kHighlight{241, 248, 7};
constexpr TColor kGreen{23, 198, 19};
constexpr TColor kRed{255, 0, 0};
constexpr TColor kDarkGreen{0, 128, 0};
constexpr int kQuestionHeight = 50;
// The dark edge of the highlight and answer frames: it stands out against the task area and the
// boxes whatever the frame's own colour.
constexpr TColor kFrameEdge{0, 0, 0};
constexpr int kFrameEdgeWidth = 2;
// The help button is never smaller than a fingertip.
constexpr int kHelpButtonMin = 48;

// kYellow leaves the switch for the last return, which therefore also answers for a value outside
// the enumerators.
TColor FrameColour(TaskBoard::FrameColour colour) {
  switch (colour) {
    case TaskBoard::kGreen:
      return kGreen;
    case TaskBoard::kRed:
      return kRed;
    case TaskBoard::kYellow:
      break;
  }
  return kHighlight;
}

}  // namespace

// Without usable material the constructor stops before the lasting controls are made, so
// readyButton, picture, helpScreen and the rest do not exist then. FormShow checks
// materialUnusable_ and closes before it would touch them.
TZirwantelosMainForm::TZirwantelosMainForm(TComponent* owner) : TForm(owner) {
  SetName("ZirwantelosMainForm");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetColor(kAreaColor);
  Font().SetName("Arial");
  SetKeyPreview(true);
  OnShow = [this](TObject*) { FormShow(); };
  OnClose = [this](TObject*, TCloseAction&) { FormClose(); };
  OnResize = [this](TObject*) { Guarded([this] { FormResize(); }); };
  OnKeyDown = [this](TObject*, unsigned short& key, TShiftState shift) {
    Guarded([&] { FormKeyDown(key, shift); });
  };
  OnKeyUp = [this](TObject*, unsigned short& key, TShiftState shift) {
    Guarded([&] { FormKeyUp(key, shift); });
  };
  CreateDesignedComponents();

  if (!scenario_.LoadMaterial()) {
    materialUnusable_ = true;
    textDataMissing_ = true;
    return;
  }
  CreateLastingControls();
  scenario_.ReportMissingPictures();
  TimerSec->SetEnabled(false);
  trv::SeedRandomFromClock();
}

// Gives the pointer back when the form is destroyed while it is still hidden, that is, without
// FormClose having run first.
TZirwantelosMainForm::~TZirwantelosMainForm() {
  if (pointerHidden_ && Screen) Screen->SetCursor(savedScreenCursor_);
}

void TZirwantelosMainForm::CreateDesignedComponents() {
  PCenter = new TPanel(this);
  PCenter->SetName("PCenter");
  PCenter->SetParent(this);
  PCenter->SetCaption("");
  PCenter->SetBevelOuter(bvNone);
  PCenter->SetBevelInner(bvNone);
  PCenter->SetColor(kAreaColor);
  PCenter->SetBounds(0, 0, Width(), Height());

  // Makes a stopped timer whose ticks run through Guarded. The handler holds its own copy of tick,
  // because the parameter is gone by the time the timer fires.
  auto timer = [this](const char* name, int interval, std::function<void()> tick) {
    TTimer* t = new TTimer(this);
    t->SetName(name);
    t->SetEnabled(false);
    t->SetInterval(interval);
    t->OnTimer = [this, tick](TObject*) { Guarded(tick); };
    return t;
  };
  TimerSec = timer("TimerSec", 1000, [this] { Apply(model_.Tick()); });
  TimerOpoznienie = timer("TimerOpoznienie", 200, [this] {
    // Makes the timer a one-shot. It is stopped before Apply, so that a new key delay among the
    // changes can start it again; stopped afterwards, it would cancel that new delay.
    TimerOpoznienie->SetEnabled(false);
    Apply(model_.KeyDelayOver());
  });

  auto label = [this](const char* name) {
    TLabel* l = new TLabel(this);
    l->SetName(name);
    l->SetParent(PCenter);
    l->SetCaption("");
    return l;
  };
  LQuestion = label("LQuestion");
  LQuestion->SetAutoSize(false);
  LQuestion->SetAlignment(taCenter);
  LQuestion->SetLayout(tlBottom);
  LQuestion->SetTransparent(true);
  LQuestion->SetHeight(kQuestionHeight);
  LQuestion->OnClick = [this](TObject*) { Guarded([this] { Apply(model_.ClickPicture()); }); };
  LSecQuestion = label("LSecQuestion");
  LInitDescr = label("LInitDescr");
  LBackDescr = label("LBackDescr");
  for (TLabel* l : {LSecQuestion, LInitDescr, LBackDescr}) l->Hide();

  // The array holds the addresses of the four members, so the loop can fill them by index. Each
  // shape has the area's own colour and cannot be seen; it marks a tile's place, so that a click
  // there still reaches the model once the tile is hidden.
  TShape** shapes[] = {&Shape101, &Shape102, &Shape103, &Shape104};
  for (int i = 0; i < 4; ++i) {
    TShape* s = new TShape(this);
    s->SetName("Shape10" + std::to_string(i + 1));
    s->SetParent(PCenter);
    s->Brush().SetColor(kAreaColor);
    s->Pen().SetColor(kAreaColor);
    s->OnClick = [this](TObject*) { Guarded([this] { Apply(model_.ClickUnderTile()); }); };
    *shapes[i] = s;
  }
  // The 500 ms are a starting value: Apply sets the interval the model asks for before it enables
  // this timer.
  TimerTics = timer("TimerTics", 500, [this] { Apply(model_.DemoTick()); });
}

// Makes the controls that stay from one session to the next. The constructor calls it once, after
// the material has loaded and after CreateDesignedComponents, since PCenter must already exist as
// parent and owner.
void TZirwantelosMainForm::CreateLastingControls() {
  PCenter->SetBounds(0, 0, PCenter->Width(), PCenter->Height());
  readyButton = new TGotowe(PCenter);
  readyButton->SetName("readyButton");
  readyButton->CaptionLabel()->OnClick = [this](TObject*) {
    Guarded([this] { Apply(model_.ClickGotowe()); });
  };
  infoLabel = new TLInfo(this);
  infoLabel->SetName("infoLabel");
  infoLabel->SetParent(this);
  picture = new TMyImage(PCenter);
  picture->SetName("picture");
  // The picture's own parts (its frame and image) take the click, wherever it lands on it.
  picture->OnClick = [this](TObject*) { Guarded([this] { Apply(model_.ClickPicture()); }); };
  for (int i = 0; i < picture->ControlCount(); ++i) picture->Controls(i)->OnClick = picture->OnClick;
  summaryPanel = new InfoPanel(this);
  summaryPanel->SetName("summaryPanel");
  summaryPanel->SetParent(this);
  summaryPanel->Hide();
  hintLabel = new TLabel(this);
  hintLabel->SetName("hintLabel");
  hintLabel->SetParent(PCenter);
  hintLabel->SetAutoSize(false);
  // Opaque, in front: the divider stops above the line.
  hintLabel->SetTransparent(false);
  hintLabel->SetParentColor(false);
  hintLabel->SetColor(kAreaColor);
  hintLabel->SetAlignment(taCenter);
  hintLabel->SetLayout(tlCenter);
  hintLabel->Font().SetName("Arial");
  hintLabel->Hide();
  helpScreen = new THelpScreen(this);
  helpScreen->SetName("helpScreen");
  helpScreen->SetParent(this);
  helpScreen->Hide();
  // A click anywhere on the help gives the task back, as F1 and Esc do.
  auto closeHelp = [this](TObject*) { Guarded([this] { Apply(model_.ClickHelp()); }); };
  helpScreen->OnClick = closeHelp;
  for (TLabel* l : {helpScreen->Title, helpScreen->Body, helpScreen->Footer}) l->OnClick = closeHelp;
  for (THelpPicture* p : helpScreen->Pictures) p->OnClick = closeHelp;
  // The task area's two buttons for a pointer: white, framed and bold as the bar's.
  auto areaButton = [this](const char* name, const std::string& caption) {
    auto* button = new ControlButton(this);
    button->SetName(name);
    button->SetParent(PCenter);
    button->SetCaption(caption);
    button->SetColor(clWhite);
    button->Font().SetName("Arial");
    button->Font().SetStyle(TFontStyles() << fsBold);
    button->Font().SetColor(kFrameEdge);
    button->borderWidth = 3;
    button->borderColor = kFrameEdge;
    button->Hide();
    return button;
  };
  helpButton = areaButton("helpButton", "?");
  // The button sends the same ClickHelp as a click on the open help. Whether the help opens or
  // closes is the model's decision, and Draw follows the board's help flag.
  helpButton->OnClick = closeHelp;
  // "Podpowiedź": the patient's request for a cue, below the words.
  cueButton = areaButton("cueButton", "Podpowiedź"_cp);
  cueButton->OnClick = [this](TObject*) { Guarded([this] { Apply(model_.ClickCue()); }); };
  answerMark = new TAnswerMark(this);
  answerMark->SetName("answerMark");
  answerMark->SetParent(PCenter);
  answerMark->Hide();
}

// Makes the controls that live for one session; DestroySessionControls is its counterpart, and a
// control added here must be deleted and nulled there. Running out of memory is reported here and
// gives false, while other exceptions pass on to Guarded in FormShow.
bool TZirwantelosMainForm::CreateSessionControls() {
  try {
    auto frame = [this](const std::string& name) {
      TShape* s = new TShape(this);
      s->SetName(name);
      s->SetParent(PCenter);
      // Only the outline: the box inside is drawn by the word above it and the area around it.
      s->Brush().SetStyle(bsClear);
      s->Pen().SetWidth(7);
      s->SetEdge(kFrameEdge, kFrameEdgeWidth);
      s->Hide();
      return s;
    };
    slotFrame = frame("slotFrame");
    for (int i = 0; i < 4; ++i) tileFrames[i] = frame("tileFrame" + std::to_string(i + 1));

    auto box = [this](const std::string& name) {
      TCleverLabel* b = new TCleverLabel(this);
      b->SetName(name);
      b->SetParent(PCenter);
      b->Font().SetName(CDisplayPositions::kWordFont);
      b->Font().SetSize(CDisplayPositions::kWordFontSize);
      b->SetOuterWidth(0);
      b->SetInnerWidth(CDisplayPositions::kWordInnerFrame);
      b->SetAutoSize(false);
      b->SetCaption("");
      b->SetFrameState(0);
      return b;
    };
    answerSlot = box("answerSlot");
    answerSlot->OnClick = [this](TObject*) { Guarded([this] { Apply(model_.ClickSlot()); }); };
    for (int i = 0; i < 4; ++i) {
      wordTiles[i] = box("wordTile" + std::to_string(i + 1));
      // The model counts tiles from 1, the array from 0. i is captured by value, because the
      // handler runs long after the loop variable is gone.
      wordTiles[i]->OnClick = [this, i](TObject*) { Guarded([this, i] { Apply(model_.ClickTile(i + 1)); }); };
    }
    divider = new TShape(this);
    divider->SetName("divider");
    divider->SetParent(PCenter);
    divider->Brush().SetColor(kDarkGreen);
    divider->Pen().SetColor(kDarkGreen);
    divider->Hide();
    wordFrame = new TShape(this);
    wordFrame->SetName("wordFrame");
    wordFrame->SetParent(PCenter);
    wordFrame->Brush().SetStyle(bsClear);
    wordFrame->Pen().SetColor(kDarkGreen);
    wordFrame->Pen().SetWidth(7);
    wordFrame->Hide();
    // The first callback asks the model whether a drag by touch or mouse is allowed, the second
    // reports where the word was dropped. The drop changes the task and so goes through Guarded;
    // the question changes nothing on the window.
    wordDrag = std::make_unique<TWordDrag>(
        this, PCenter, answerSlot, wordTiles,
        [this](bool touch) {
          return model_.DragAllowed(touch ? TaskModel::Device::kTouch : TaskModel::Device::kMouse);
        },
        [this](int from, bool onSlot, bool touch) {
          Guarded([=, this] { WordDropped(from, onSlot, touch); });
        });
  } catch (const std::bad_alloc&) {
    ShowMessage("Błąd alokacji pamięci!"_cp);
    return false;
  }
  return true;
}

// from is 0 for the word in the slot and a tile's number otherwise. Two cases count: the slot's
// word let go outside the slot, and a tile's word let go on it. A slot word dropped back on the
// slot, or a tile's word dropped elsewhere, changes nothing.
void TZirwantelosMainForm::WordDropped(int from, bool onSlot, bool touch) {
  const TaskModel::Device device = touch ? TaskModel::Device::kTouch : TaskModel::Device::kMouse;
  if (from == 0 && !onSlot) Apply(model_.DragOutOfSlot(device));
  if (from > 0 && onSlot) Apply(model_.DropTileOnSlot(from, device));
}

void TZirwantelosMainForm::DestroySessionControls() {
  // The drag helper was made from the slot and the tiles, so it goes before they are deleted.
  wordDrag.reset();
  for (TCleverLabel*& tile : wordTiles) {
    delete tile;
    tile = nullptr;
  }
  for (TShape*& f : tileFrames) {
    delete f;
    f = nullptr;
  }
  delete answerSlot;
  delete slotFrame;
  delete divider;
  delete wordFrame;
  // Nulling the pointers is needed beyond avoiding a second delete: Apply tests answerSlot and
  // FormResize tests slotFrame to tell whether the session's controls exist.
  answerSlot = nullptr;
  slotFrame = divider = wordFrame = nullptr;
}

// The bar is created with this form's owner as its owner, so it can be destroyed without this
// form. The life token tells whether the pointer still leads to a living control; deleting without
// asking could free the bar twice.
void TZirwantelosMainForm::DestroyControlBar() {
  if (controlBar && TControl::Alive(controlBarToken_)) delete controlBar;
  controlBar = nullptr;
  controlBarToken_.reset();
}

// Starts a session from a clean state. failing_ must be cleared, or FailSession would ignore
// errors of the new session, and endDueAt_ must be 0, or the new session would be given the
// previous one's end time.
void TZirwantelosMainForm::FormShow() {
  sessionError_.clear();
  failing_ = false;
  endDueAt_ = 0;
  archiveGoneNoted_ = false;
  NoteArchiveGone();
  if (materialUnusable_) {
    CloseSession();
    return;
  }
  // Set before the guarded block, so that an exception during the set-up below makes FailSession
  // close the window and not merely stop the timers.
  inSession_ = true;
  Guarded([this] {
    if (!CreateSessionControls()) {
      CloseSession();
      return;
    }
    // FormClose leaves the bar in place, so one from an earlier session may still exist here.
    DestroyControlBar();
    controlBar = new ControlPanel(Owner(), scenario_.Archive());
    controlBar->SetName("controlBar");
    controlBar->SetParent(this);
    controlBarToken_ = controlBar->LifeToken();
    // Apply drops changes while the bar or the slot is missing, so both are created before the
    // model opens the session.
    Apply(model_.OpenSession());
    if (WindowState() == wsMaximized)
      FormResize();
    else
      SetWindowState(wsMaximized);
    // Built after the window is maximised, because the bar takes its place and height from the
    // client area.
    BuildControlBar();
    LSecQuestion->Hide();
    readyButton->Hide();
    Apply(model_.ShowInstruction());
    TimerSec->SetEnabled(true);
    // With this setting on, the pointer is hidden for the whole application. The old cursor is
    // saved first, and pointerHidden_ tells FormClose and the destructor that it has to be put
    // back.
    if (scenario_.Settings().m_bEkran) {
      savedScreenCursor_ = Screen->Cursor();
      Screen->SetCursor(crNone);
      pointerHidden_ = true;
    }
  });
}

// Sizes the bar to the lowest eighth of the client area (96 of 768 pixels) and fills it. It stays
// hidden until the last line, so that it appears complete.
void TZirwantelosMainForm::BuildControlBar() {
  const CThisProperties& settings = scenario_.Settings();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  controlBar->SetBounds(0, ch - ch / 8, cw, ch / 8);
  controlBar->Hide();
  controlBar->SetInfoMode(settings.m_iInfoPanel);
  // The settings panel's check box decides on the clock when there is such a panel; otherwise the
  // clock is shown when the stored reaction time is anything but kNoLimit.
  const bool clock = scenario_.settingsPanel
                         ? scenario_.settingsPanel->IsChecked(trv::CSettingsLink::Check::CzasReakcji)
                         : settings.m_iCzasReakcji != CBaseProperties::kNoLimit;
  controlBar->Build(10, false, clock, clock ? 40 : 30, true, true);
  controlBar->SetControlsCursor(Cursor());
  controlBar->SetInfoText(1, "Ombrelina, czyt.");
  controlBar->SetCaptionColors(kRed);
  controlBar->SetButtonsColor(clWhite);
  controlBar->SetBorderWidth(3);
  controlBar->SetOnClick(beTak, [this](TObject*) { Guarded([this] { Apply(model_.ClickTak()); }); });
  controlBar->SetOnClick(beNie, [this](TObject*) { Guarded([this] { Apply(model_.ClickNie()); }); });
  controlBar->SetOnClick(beGotowe, [this](TObject*) { Guarded([this] { Apply(model_.ClickGotowe()); }); });
  controlBar->ShowFeedback(fkNone);
  controlBar->Show();
}

// Logs that an archive with status 0 is no longer at its path. It is called at the start and at
// the end of a session; archiveGoneNoted_, cleared in FormShow, keeps this to one line per
// session.
void TZirwantelosMainForm::NoteArchiveGone() {
  const RESDATFILE& archive = scenario_.Archive();
  if (archiveGoneNoted_ || archive.status != 0 || archive.StillAtPath()) return;
  archiveGoneNoted_ = true;
  WriteLog(kLogName, "Brak zasobu: " + trv::Utf8ToCp1250(archive.Path()));
}

// Ends the session in a fixed order: timers off, pointer back, results closed, last log line
// written, host told, results reset, controls deleted. The timers go first, so that no tick
// reaches controls about to be deleted.
void TZirwantelosMainForm::FormClose() {
  StopTimers();
  NoteArchiveGone();
  // The panel is null when the material could not be loaded, and the window is closed by this same
  // path then.
  if (summaryPanel) summaryPanel->Hide();
  if (pointerHidden_) {
    Screen->SetCursor(savedScreenCursor_);
    pointerHidden_ = false;
  }
  // An exception from the results, the log or the host's callback is caught here, so that the
  // controls below are still destroyed. sessionError_ keeps the first error: a later one does not
  // replace it.
  try {
    // The working time ends where the session ended, which is earlier than now only when a
    // dialog left open kept the window from closing.
    const trv::TDateTime end = endDueAt_ != 0 ? endDueAt_ : trv::Monotonic();
    TRN_RESULTS& results = scenario_.CloseSession(end, model_.UserBreak());
    // The task file's last line of the session, before the host hears of it, so that the host
    // finds it there.
    const trv::SessionEnd ending = !sessionError_.empty() ? trv::SessionEnd::kError : model_.SessionEnding();
    // An error outranks the ending the model reports. A model that reports none was still in the
    // middle of things when the window closed, and that is logged as ended by the user.
    scenario_.LogSessionEnd(ending == trv::SessionEnd::kNone ? trv::SessionEnd::kUser : ending,
                            ending == trv::SessionEnd::kError ? sessionError_ : model_.SessionEndDetail());
    if (callback_) callback_(results);
    // results is a reference obtained from the scenario, so the reset waits until the callback has
    // read it.
    scenario_.ResetSessionResults();
  } catch (const std::exception& error) {
    if (sessionError_.empty()) sessionError_ = error.what();
  } catch (...) {
    if (sessionError_.empty()) sessionError_ = "?";
  }
  DestroySessionControls();
  inSession_ = false;
}

// Runs an event's work and turns an exception into the end of the session. Once the close is due,
// the work is not run at all. New handlers that change the task should go through here too.
void TZirwantelosMainForm::Guarded(const std::function<void()>& fn) {
  if (CloseDue()) return;
  try {
    fn();
  } catch (const std::exception& error) {
    FailSession(error.what());
  } catch (...) {
    FailSession("");
  }
}

void TZirwantelosMainForm::FailSession(const std::string& message) {
  // Closing a failed session can itself fail and come back here; the flag stops that loop and
  // keeps the first message, the one that tells the cause.
  if (failing_) return;
  failing_ = true;
  sessionError_ = message.empty() ? "?" : message;
  WriteLog(kLogName, "Błąd w trakcie treningu: "_cp + sessionError_);
  if (inSession_)
    CloseSession();
  else
    StopTimers();
}

void TZirwantelosMainForm::StopTimers() {
  TimerSec->SetEnabled(false);
  TimerTics->SetEnabled(false);
  TimerOpoznienie->SetEnabled(false);
}

// Starts the window's closing; FormClose does the rest. It may be called more than once, for
// example when a dialog held up the first attempt.
void TZirwantelosMainForm::CloseSession() {
  StopTimers();
  // A dialog the session's end falls behind keeps its own run going until it is closed; the
  // one-second timer ticks on through it, its ticks dropped (Guarded), so that a run on the
  // virtual clock always has time to move and never stalls. FormClose stops it.
  if (TimerSec && Modal()) TimerSec->SetEnabled(true);
  // The first call fixes the end time. Later calls leave it, so time spent in an open dialog does
  // not count as work.
  if (endDueAt_ == 0) endDueAt_ = trv::Monotonic();
  Close();
}

// Sizes the message from the window and puts it a third of the way down: 1024 by 768 gives size 32
// and top 256. Of the three heights the largest decides, and a form without a parent counts as 0
// there.
void TZirwantelosMainForm::PlaceMessage() {
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  infoLabel->Font().SetSize(std::min(cw / 32, ch / 24));
  const int parentHeight = Parent() ? Parent()->Height() : 0;
  infoLabel->SetTop(std::max({Height() / 3, ch / 3, parentHeight / 3}));
}

// Needs the divider in its place, since the picture is centred left of it. At 1024 by 768 the
// divider is at 665, the picture 345 wide at left 160 and top 153, and the question, 50 high, at
// top 53.
void TZirwantelosMainForm::PlacePicture() {
  const int h = Height();
  const CDisplayPositions positions(Width());
  picture->setPenWidth(4);
  const CDisplayPositions::Square place = positions.Picture(h, divider->Left());
  picture->setWidth(place.side);
  picture->setTop(place.top);
  picture->setLeft(place.left);
  LQuestion->SetBounds(picture->getLeft(), positions.QuestionTop(h, LQuestion->Height()), picture->getWidth(),
                       LQuestion->Height());
}

// Sets the lefts and widths for the current task and keeps the heights FormResize gave. The order
// matters: PlaceAids reads the places of the picture, the slot's frame and the tiles' frames, so
// it comes last.
void TZirwantelosMainForm::ApplyTaskLayout() {
  const CDisplayPositions positions(Width());
  PlacePicture();

  const CDisplayPositions::Span slotFrameSpan = positions.SlotFrame(divider->Left());
  slotFrame->SetBounds(slotFrameSpan.left, slotFrame->Top(), slotFrameSpan.width, slotFrame->Height());
  const CDisplayPositions::Span slotSpan = positions.Slot(divider->Left());
  answerSlot->SetBounds(slotSpan.left, answerSlot->Top(), slotSpan.width, answerSlot->Height());
  const CDisplayPositions::Span frameSpan = positions.TileFrame(divider->Left());
  const CDisplayPositions::Span tileSpan = positions.Tile(divider->Left());
  TShape* shapes[] = {Shape101, Shape102, Shape103, Shape104};
  PlaceTilesDown();
  for (int i = 0; i < 4; ++i) {
    tileFrames[i]->SetBounds(frameSpan.left, tileFrames[i]->Top(), frameSpan.width, tileFrames[i]->Height());
    wordTiles[i]->SetBounds(tileSpan.left, wordTiles[i]->Top(), tileSpan.width, wordTiles[i]->Height());
    shapes[i]->SetBounds(tileSpan.left, shapes[i]->Top(), tileSpan.width, shapes[i]->Height());
  }
  // Words are fitted after the boxes have their final widths, and before PlaceHint, which starts
  // from the slot's font size.
  FitWords(positions.margin);
  PlaceHint();
  PlaceAids();
}

void TZirwantelosMainForm::PlaceTilesDown() {
  // Four tiles stand 1.45 units apart below the picture's top; fewer keep their size and spread
  // over the same column, the first and the last where the first and the fourth would be.
  if (tileUnit_ <= 0) return;  // not yet sized
  // The lower bound of 2 also keeps words - 1 below from being zero.
  const int words = std::clamp(scenario_.Settings().m_iLiczbaSlow, 2, 4);
  TShape* shapes[] = {Shape101, Shape102, Shape103, Shape104};
  for (int i = 0; i < 4; ++i) {
    // Steps are 1, 2, 3, 4 for four words, 1, 2.5, 4 for three and 1, 4 for two. With tileTop_ 153
    // and tileUnit_ 64 the first frame's top is 245 and its tile's 252; step 4 puts the frame at
    // 524. The loop also moves tiles beyond the word count, further down; the board decides which
    // tiles show.
    const double step = words == 4 ? i + 1 : 1 + i * 3.0 / (words - 1);
    const double d = step * 1.45 * tileUnit_;
    wordTiles[i]->SetTop(static_cast<int>(tileTop_ + d + 7));
    tileFrames[i]->SetTop(static_cast<int>(tileTop_ + d));
    shapes[i]->SetTop(wordTiles[i]->Top());
  }
}

// Places the help button in the top right corner, the cue button below the tiles and the answer
// mark above the slot. At 1024 by 768 the help button is 64 pixels square with its left edge at
// 948.
void TZirwantelosMainForm::PlaceAids() {
  const int w = Width();
  const int u = Height() / 12;
  const int side = std::max(kHelpButtonMin, u);
  const int gap = std::max(8, w / 80);
  helpButton->SetBounds(w - side - gap, gap, side, side);
  helpButton->Font().SetSize(std::max(8, side / 2));
  // Under the tiles' column, as wide as a tile, in the room above the bar.
  const TShape* lastFrame = tileFrames[0];
  // The last tile stands at step 4 for two, three and four words, so the column's end does not
  // depend on their number. The 14 is what a frame is taller than its tile: 153 + 371 + 64 + 14
  // gives 602.
  const int columnEnd = tileTop_ + static_cast<int>(4 * 1.45 * tileUnit_) + tileUnit_ + 14;
  const int cueTop = columnEnd + u / 4;
  // Three quarters of a unit, or less where the bar is near, but at least 16. From a cueTop of 618
  // on a 768 pixel client height, 50 pixels are left, so the button gets its full 48.
  const int cueHeight = std::max(16, std::min(u * 3 / 4, ClientHeight() - ClientHeight() / 8 - cueTop - 4));
  cueButton->SetBounds(lastFrame->Left(), cueTop, lastFrame->Width(), cueHeight);
  cueButton->Font().SetSize(std::max(8, cueHeight / 2));
  const int left = w / 20;
  // The mark must fit between the left margin and the picture: with the picture at 160 and left at
  // 51 there is room for 101, so one and a half units, 96, are taken.
  const int mark = std::max(16, std::min(picture->getLeft() - left - 8, u * 3 / 2));
  answerMark->SetBounds(left, slotFrame->Top() - mark - 8, mark, mark);
}

void TZirwantelosMainForm::PlaceHint() {
  // In the left part below the slot, clear of the divider and the tiles.
  const int w = Width();
  const int top = slotFrame->Top() + slotFrame->Height() + 4;
  // What remains between the slot's frame and the bar: with the frame from 530 to 608 in a height
  // of 768, top is 612 and 60 pixels are left. On a small window this can fall to zero or below,
  // hence the minimum of 1 in the next line.
  const int height = ClientHeight() - ClientHeight() / 8 - top;
  hintLabel->SetBounds(w / 40, top, std::max(divider->Left() - w / 20, 1), std::max(height, 1));
  const std::string hint = hintLabel->Caption();
  TCanvas measure;
  TFont font = hintLabel->Font();
  // The measuring font is bold like the label's own; measured in the regular weight, a text could
  // be judged to fit and then be cut.
  font.SetStyle(TFontStyles() << fsBold);
  hintLabel->Font().SetStyle(TFontStyles() << fsBold);
  int size = std::max(answerSlot->Font().Size(), 8);
  // Goes down one size at a time until the hint fits both ways. Size 6 is taken unmeasured, so a
  // long hint may still be cut there.
  for (; size > 6; --size) {
    font.SetSize(size);
    measure.Font() = font;
    if (measure.TextWidth(hint) <= hintLabel->Width() && measure.TextHeight(hint) <= hintLabel->Height())
      break;
  }
  hintLabel->Font().SetSize(size);
  hintLabel->BringToFront();
}

// Passes the four tiles' words and, as the fifth, the task's name to the fitting, together with
// the model's dots and the room to keep free beside a word.
void TZirwantelosMainForm::FitWords(int margin) {
  const CThisCwiczenie& t = scenario_.Task();
  std::vector<std::string> words;
  for (int i = 0; i < 4; ++i) words.push_back(t.Word(i));
  words.push_back(t.Name());
  trv::FitTaskWords(wordTiles, *answerSlot, words, model_.Dots(), margin);
}

// ---- Drawing the model ----

void TZirwantelosMainForm::Apply(TaskChanges changes) {
  // Without a bar or a slot the changes are dropped whole, sounds and close request included.
  // Between sessions this keeps a late event from drawing on deleted controls.
  if (!controlBar || !answerSlot) return;
  // The old picture is freed before StartPicture, so that changes carrying both do not free the
  // new one.
  if (changes.pictureFreed) picture->Free();
  // A new task's picture first: it is decoded while the rest of the window is drawn.
  if (changes.taskPresented) StartPicture();
  // Changes to the bar are applied in the order the model listed them, so of two that touch the
  // same part the later one stands.
  for (const BarChange& change : changes.bar) ApplyBar(change);
  for (TaskSound sound : changes.sounds)
    scenario_.Archive().Play(SoundFile(sound), trv::sound::kAsync, false);
  if (!changes.cueRecording.empty())
    scenario_.Archive().Play(changes.cueRecording, trv::sound::kAsync, false);
  if (changes.summary) {
    summaryPanel->ShowSummary(*changes.summary, changes.summaryLimit);
    summaryPanel->BringToFront();
  }
  if (changes.summaryHidden) summaryPanel->Hide();
  // Stopping comes before starting: changes that ask for both leave the demonstration running at
  // the new interval. An interval of 0 means that no start is wanted.
  if (changes.demoStopped) TimerTics->SetEnabled(false);
  if (changes.demoInterval > 0) {
    TimerTics->SetInterval(changes.demoInterval);
    TimerTics->SetEnabled(true);
  }
  if (changes.keyDelay) TimerOpoznienie->SetEnabled(true);
  // Drawn before the layout below, because PlaceHint measures the caption that Draw has set, and
  // before the dialogs, so that the window behind them already shows the new state.
  Draw();
  if (changes.taskPresented) PresentPicture();
  if (changes.relayout) ApplyTaskLayout();
  if (changes.placeMessage) PlaceMessage();
  if (!changes.missingMaterial.empty()) MessageDlg(changes.missingMaterial, mtError, mbOK);
  // The tempo dialog answers with a value that the model turns into changes of its own; the nested
  // call draws those before this one goes on.
  if (changes.askTempo) {
    const int chosen = AskTempo(this, model_.Tempo());
    Apply(model_.SetTempo(chosen));
  }
  // Closing stays last, since FormClose deletes the controls that the steps above work on.
  if (changes.close) CloseSession();
}

// change.kind says which fields count: on for the answer buttons, the clock and the restore,
// fraction for the clock's state, row and text for an info line, text alone for a notice.
void TZirwantelosMainForm::ApplyBar(const BarChange& change) {
  switch (change.kind) {
    case BarChange::kFeedback:
      controlBar->ShowFeedback(change.feedback);
      break;
    case BarChange::kAnswerButtons:
      controlBar->SetAnswerButtonsVisible(change.on);
      break;
    case BarChange::kClock:
      if (change.on)
        controlBar->ShowClock();
      else
        controlBar->HideClock();
      break;
    case BarChange::kClockFraction:
      controlBar->SetClockFraction(change.fraction);
      break;
    case BarChange::kRestore:
      controlBar->RestoreControls(change.on);
      break;
    case BarChange::kInfoText:
      controlBar->SetInfoText(change.row, change.text);
      break;
    case BarChange::kNotice:
      controlBar->ShowNotice(change.text);
      break;
  }
}

// Copies the whole board to the controls each time, whatever changed, so the window cannot drift
// from the model. As it runs on clock ticks too, the costly steps (linking, placing the hint,
// fitting the help) are done just when their input has changed.
void TZirwantelosMainForm::Draw() {
  const TaskBoard& b = model_.Board();
  LQuestion->SetCaption(b.question);
  for (std::size_t i = 0; i < 4; ++i) {
    wordTiles[i]->SetCaption(b.tiles[i]);
    wordTiles[i]->SetVisible(b.tileShown[i]);
    tileFrames[i]->Pen().SetColor(kHighlight);
    tileFrames[i]->SetVisible(b.tileFrameShown[i]);
  }
  answerSlot->SetFullText(b.slotFullText);
  answerSlot->SetPattern(b.slotPattern);
  // Linking sets the caption from the pattern; the board's caption follows at once, so a link
  // that stays needs no new one (which would repaint the slot at every tick).
  TControl* linked = b.slotTile > 0 ? wordTiles[static_cast<std::size_t>(b.slotTile - 1)] : nullptr;
  if (answerSlot->Linked() != linked) answerSlot->Link(linked);
  answerSlot->SetCaption(b.slotCaption);
  answerSlot->SetVisible(b.slotShown);
  slotFrame->Pen().SetColor(FrameColour(b.slotFrameColour));
  slotFrame->SetVisible(b.slotFrameShown);
  divider->SetVisible(b.divider);
  infoLabel->SetCaption(b.message);
  // A new hint text needs a new font size; an unchanged one keeps its place and skips the
  // measuring.
  if (hintLabel->Caption() != b.hintText) {
    hintLabel->SetCaption(b.hintText);
    PlaceHint();
  }
  hintLabel->SetVisible(b.hint && b.slotShown);
  // Without a mark the kind is left as it was, since the control is hidden in that case.
  if (b.mark != TaskBoard::kNoMark)
    answerMark->SetKind(b.mark == TaskBoard::kRightMark ? TAnswerMark::kTick : TAnswerMark::kCross);
  answerMark->SetVisible(b.mark != TaskBoard::kNoMark);
  const CThisProperties& settings = scenario_.Settings();
  // The help button is meant for a pointer, so it needs the mouse or the touch screen switched on
  // in the settings, and a task area that shows its divider.
  helpButton->SetVisible(b.divider && (settings.m_bMysz || settings.m_bEkran));
  if (cueButton) cueButton->SetVisible(b.divider && b.cueButton);
  PCenter->SetVisible(b.area);
  if (b.help) {
    const bool cues = !settings.m_sPodpowiedzi.empty();
    // Fit wraps the text anew at several sizes, so it runs when the help opens or the client size
    // has changed, not at each tick while the help stays open. SetCuesShown comes first, because
    // Fit reads that flag.
    if (!helpScreen->Visible() || helpScreen->Width() != ClientWidth() ||
        helpScreen->Height() != ClientHeight()) {
      helpScreen->SetCuesShown(cues);
      helpScreen->Fit(ClientWidth(), ClientHeight());
    }
    helpScreen->Show();
    helpScreen->BringToFront();
  } else {
    helpScreen->Hide();
  }
}

// A new task's picture, in its place: begun before the rest of the window is drawn.
void TZirwantelosMainForm::StartPicture() {
  // Placed and sized first, so that the image is begun with the picture's final size already set.
  PlacePicture();
  const CCwZirwantelos& item = scenario_.Task().item;
  RESDATFILE& archive = scenario_.Archive();
  picture->StartJpgFromResDat(trv::ChoosePicture(archive, item.m_sPicture, item.m_sPicture2), archive);
}

// A new task on the board: the layout for it (its picture is begun already).
void TZirwantelosMainForm::PresentPicture() {
  // Clears what an earlier stage may have left in view, then lays the window out for the new
  // words, whose lengths decide the font sizes.
  LSecQuestion->Hide();
  readyButton->Hide();
  LInitDescr->Hide();
  LBackDescr->Hide();
  wordFrame->Hide();
  for (TCleverLabel* tile : wordTiles) tile->SetFrameState(0);
  ApplyTaskLayout();
}

void TZirwantelosMainForm::FormResize() {
  // A hidden window, or one without its session controls, has nothing to lay out. FormShow makes
  // the controls before it maximises the window, so the first real size is not missed.
  if (!Visible() || !slotFrame) return;
  if (materialUnusable_) {
    CloseSession();
    return;
  }
  const int w = Width();
  const int h = Height();
  const int cw = ClientWidth();
  const int ch = ClientHeight();
  // The unit of the layout is a twelfth of the height, 64 of 768 pixels. The slot and the tiles
  // are one unit high, their frames 14 pixels more.
  const int u = h / 12;

  PCenter->SetBounds(PCenter->Left(), PCenter->Top(), w, h);
  readyButton->Fit();
  if (controlBar) controlBar->SetBounds(controlBar->Left(), ch - ch / 8, cw, ch / 8);
  infoLabel->FitBand();
  picture->resize();
  Font().SetSize(readyButton->CaptionFontSize() + 4);

  // At height 768 the slot's top is 537 and its frame's 530, which leaves the frame 7 pixels
  // beyond the slot above and below.
  answerSlot->SetBounds(answerSlot->Left(), static_cast<int>(0.7 * h), answerSlot->Width(), u);
  slotFrame->SetBounds(slotFrame->Left(), static_cast<int>(0.7 * h - 7), slotFrame->Width(), u + 14);
  slotFrame->Pen().SetWidth(7);
  slotFrame->SendToBack();
  divider->SetBounds(CDisplayPositions(w).DividerLeft(), 0, 4, h);
  // Stored for PlaceTilesDown and PlaceAids, which also run without a resize. The picture is
  // resized before its top is read here.
  tileTop_ = picture->getTop();
  tileUnit_ = u;
  TShape* shapes[] = {Shape101, Shape102, Shape103, Shape104};
  for (int i = 0; i < 4; ++i) {
    // Left, top and width are provisional: PlaceTilesDown sets the tops just below,
    // ApplyTaskLayout the lefts and widths. The height u is what stays.
    wordTiles[i]->SetBounds(divider->Left() + 10, 0, w / 4, u);
    tileFrames[i]->SetBounds(divider->Left() + 10, 0, w / 4, u + 14);
    tileFrames[i]->Pen().SetWidth(7);
    // The frame is larger than its tile and would take the tile's clicks if it lay in front.
    tileFrames[i]->SendToBack();
    shapes[i]->SetBounds(wordTiles[i]->Left(), wordTiles[i]->Top(), wordTiles[i]->Width(),
                         wordTiles[i]->Height());
    shapes[i]->Brush().SetColor(PCenter->Color());
    shapes[i]->Pen().SetColor(PCenter->Color());
  }
  PlaceTilesDown();
  LQuestion->SetTop(5);
  // Comes last, so that a new layout the model asks for starts from the sizes set above.
  Apply(model_.Resized());
}

// ---- Events ----

bool TZirwantelosMainForm::NextTask() {
  Apply(model_.NextTask());
  return model_.Drawn();
}

void TZirwantelosMainForm::Confirm() { Apply(model_.Confirm()); }

void TZirwantelosMainForm::EndByUser() { Apply(model_.EndByUser()); }

void TZirwantelosMainForm::InsertWord() { Apply(model_.InsertWord()); }

void TZirwantelosMainForm::HighlightNext() { Apply(model_.HighlightNext()); }

// The key table writes the codes as numbers: they are the keyboard's codes.
static_assert(VK_UP == 38 && VK_DOWN == 40 && VK_LEFT == 37 && VK_RIGHT == 39 && VK_SPACE == 32 &&
              VK_TAB == 9 && VK_RETURN == 13 && VK_INSERT == 45 && VK_NUMPAD0 == 96 && VK_DELETE == 46 &&
              VK_BACK == 8 && VK_PAUSE == 19 && VK_ESCAPE == 27 && VK_MULTIPLY == 106 && VK_ADD == 107 &&
              VK_F1 == 112 && VK_F11 == 122);

// Both key handlers translate through here, so a press and its release with the same modifiers
// give the same TaskKey.
TaskKey KeyOf(unsigned short key, TShiftState shift) {
  return trv::TaskKeyOf(key, shift.Contains(ssCtrl), shift.Contains(ssShift), shift.Contains(ssAlt));
}

// key is read and left as it came, although the reference would allow changing it.
void TZirwantelosMainForm::FormKeyDown(unsigned short& key, TShiftState shift) {
  Apply(model_.KeyDown(KeyOf(key, shift)));
}

void TZirwantelosMainForm::FormKeyUp(unsigned short& key, TShiftState shift) {
  Apply(model_.KeyUp(KeyOf(key, shift)));
}
